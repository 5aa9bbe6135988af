/*
 * Enter clicks a push button through an event filter parented to the button, so the filter goes
 * when the button does and sees each key press before the button.
 */
#include "platform/qt/buttonkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace platform::qt {
namespace {

class EnterPresses final : public QObject {
public:
    explicit EnterPresses(QAbstractButton &button) : QObject(&button), m_button(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_button && event->type() == QEvent::KeyPress) {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && m_button.isEnabled()) {
                // A held key repeats: only the first press clicks, yet every repeat is swallowed
                // so the button never sees Enter; a disabled button lets the key through.
                if (!key.isAutoRepeat())
                    m_button.click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton &m_button;
};

} // namespace

void pressOnEnter(QAbstractButton &button)
{
    button.installEventFilter(new EnterPresses(button)); // owned by the button
}

} // namespace platform::qt
