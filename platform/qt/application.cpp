#include "platform/qt/application.h"

#include "platform/nativepath.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/messages.h"
#include "platform/qt/translations.h"

#include <QFile>

#include <exception>

namespace platform::qt {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setLayoutDirection(Qt::RightToLeft);
    installAccessibility();
    // The desktop knows the program by its entry, named after the program file.
    setDesktopFileName(QString::fromStdString(programTitle(QFile::encodeName(applicationFilePath()).toStdString())));
    // Without the translation Qt's dialogs stay English; the program works all the same.
    installQtHebrewTranslation(*this);
}

Application::~Application() = default;

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError(QStringLiteral("שגיאה לא ידועה"));
    }
    return false;
}

void Application::setTitle(const QString &title)
{
    // The name, not the display name: Qt would append a display name to every window
    // caption. The name gives the windows their class, which the desktop entries match.
    m_title = title;
    setApplicationName(title);
}

void Application::reportError(const QString &text)
{
    if (m_errorMessenger) {
        m_errorMessenger->show(m_title, text, MessageIcon::Stop);
        return;
    }
    DesktopMessenger(activeWindow()).show(m_title, text, MessageIcon::Stop);
}

} // namespace platform::qt
