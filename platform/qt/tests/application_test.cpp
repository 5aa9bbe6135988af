// The application object on a real X display (run under xvfb-run): window captions are
// exactly the windows' own, and the program is known to the desktop by its class and
// its desktop entry.
#include "platform/qt/application.h"

#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// What the window system knows: xdotool's answer for a window, or for a search.
QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionsAreTheWindowsOwnAndTheClassNamesTheProgram()
    {
        auto &application = static_cast<platform::qt::Application &>(*QCoreApplication::instance());
        application.setTitle(QStringLiteral("Ondarel"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("platform_qt_application_test"));

        for (const char *caption : {"פתיחת ספרים", "אודות", "Ondarel"}) {
            QWidget window;
            window.setWindowTitle(QString::fromUtf8(caption));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QString id = QString::number(window.winId());
            QTRY_COMPARE(xdotool({QStringLiteral("getwindowname"), id}), QString::fromUtf8(caption));
            QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^Ondarel$")})
                        .split(QLatin1Char('\n'))
                        .contains(id));
        }
    }
};

int main(int argc, char *argv[])
{
    platform::qt::Application application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
