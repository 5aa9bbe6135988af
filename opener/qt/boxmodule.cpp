// The message box module (a shared object of its own, carried inside the opener).
#include "opener/core/boxmodule.h"
#include "opener/qt/boxdialog.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int kelidorShowBox(const char *captionUtf8, const char *textUtf8,
                                                                     int icon)
{
    int argc = 1;
    char name[] = "book";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        return 0;
    opener::qt::prepareBoxApplication(application);
    const auto box =
        opener::qt::makeBox(QString::fromUtf8(captionUtf8), QString::fromUtf8(textUtf8), opener::boxIconOf(icon));
    box->exec();
    return 1;
}
