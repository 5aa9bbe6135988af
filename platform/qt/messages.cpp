/*
 * Shows a message on standard error and, where a display and a widget application allow it, in a
 * modal box built by makeMessageBox. The three ways in differ only in which application object
 * carries the box: the one running, or a short-lived one made for the box alone.
 */
#include "platform/qt/messages.h"

#include "platform/messagebox.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>

#include <string>

namespace platform::qt {
namespace {

// The text goes through UTF-8 so it is cut by the same byte-string cut as every box of ours, then
// comes back as a QString.
QString shownText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return QString::fromStdString(boxText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

void echo(const QString &caption, const QString &text)
{
    const QByteArray captionBytes = caption.toUtf8();
    const QByteArray textBytes = text.toUtf8();
    echoToStandardError(std::string_view(captionBytes.constData(), static_cast<size_t>(captionBytes.size())),
                        std::string_view(textBytes.constData(), static_cast<size_t>(textBytes.size())));
}

// These platforms draw nothing, so a box there would wait in exec for a click that cannot come.
bool drawsNowhere(const QString &platformName)
{
    return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    // None, like any value outside the cases, falls out of the switch to no icon.
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// A running GUI application answers by its platform; without one, the platform layer's
// displayNamed decides.
bool displayAvailable()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return !drawsNowhere(QGuiApplication::platformName());
    return displayNamed();
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, const QString &caption, const QString &text,
                                            MessageIcon icon)
{
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), caption, shownText(text), QMessageBox::Ok, parent);
    box->setLayoutDirection(Qt::RightToLeft);
    // Plain text: a path or title holding < or & is shown as written.
    box->setTextFormat(Qt::PlainText);
    // The marks that set a path apart are for the drawing: a screen reader reads the text
    // by the label's name, without them.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(spokenText(box->text().toStdString()));
    return box;
}

void DesktopMessenger::show(const QString &caption, const QString &text, MessageIcon icon)
{
    echo(caption, text);
    // A QMessageBox is a widget and needs a QApplication; under a plain QGuiApplication the text
    // goes to standard error only.
    if (displayAvailable() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        makeMessageBox(m_parent, caption, text, icon)->exec();
}

bool showBoxInOwnApplication(const char *programName, const QString &caption, const QString &text, MessageIcon icon)
{
    // Qt keeps these for the application object's life.
    std::string name(programName);
    int argc = 1;
    char *argv[] = {name.data(), nullptr};
    // Only one application object may exist at once, which is why showStandaloneMessage calls this
    // only when none is running.
    QApplication application(argc, argv);
    // The application object is destroyed on either return, so nothing of it outlives the box.
    if (drawsNowhere(QGuiApplication::platformName()))
        return false;
    installQtHebrewTranslation(application);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    makeMessageBox(nullptr, caption, text, icon)->exec();
    return true;
}

void showStandaloneMessage(const QString &caption, const QString &text, MessageIcon icon)
{
    echo(caption, text);
    if (!displayAvailable())
        return;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        makeMessageBox(nullptr, caption, text, icon)->exec();
        return;
    }
    if (QCoreApplication::instance())
        return; // a non-widget application object is running: standard error it is
    // Whether a box was shown does not matter here: the text already went to standard error.
    showBoxInOwnApplication("kelidor", caption, text, icon);
}

} // namespace platform::qt
