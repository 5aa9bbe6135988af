#include "platform/qt/accessibility.h"

#include "platform/codec.h"
#include "platform/qt/lineeditaccessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace platform::qt {
namespace {

constexpr char kRoleProperty[] = "kelidorAccessibleRole";

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// A line edit that the keys reach by Tab or an access key selects its text as the focus
// comes in, and tells a screen reader of its selection and caret before Qt tells of the
// focus: the reader takes the caret for its move to the field and the focus, told next,
// for nothing new, so the field's name is never said. The line edit is told of its focus
// once Qt has told the reader, a moment later; it looks the same.
class FocusBeforeCaret final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive() || watched == m_passing)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!edit
            || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
            return false;
        QMetaObject::invokeMethod(
            this,
            [this, edit = QPointer<QLineEdit>(edit), reason] {
                if (!edit || !edit->hasFocus())
                    return;
                m_passing = edit;
                QFocusEvent focusIn(QEvent::FocusIn, reason);
                QCoreApplication::sendEvent(edit, &focusIn);
                m_passing = nullptr;
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QPointer<QObject> m_passing;
};

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&lineEditAccessibleFactory);
        return true;
    }();
    (void)installed;
    // One filter per application object (a test may make several, one after another).
    static QPointer<QObject> filtered;
    if (QCoreApplication *application = QCoreApplication::instance(); application && filtered != application) {
        application->installEventFilter(new FocusBeforeCaret(application));
        filtered = application;
    }
}

void tellCurrentRow(QAbstractItemView &view)
{
    const QModelIndex current = view.currentIndex();
    if (!view.hasFocus() || !current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view);
    if (!list)
        return;
    QAccessibleInterface *row = nullptr;
    if (QAccessibleTableInterface *table = list->tableInterface())
        row = table->cellAt(current.row(), current.column());
    const int child = row ? list->indexOfChild(row) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(&view, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

SpokenStatus::SpokenStatus(QWidget &parent) : m_label(new QLabel(&parent))
{
    m_label->setObjectName(QStringLiteral("SpokenStatus"));
    setAccessibleRole(*m_label, QAccessible::Notification);
    // Nothing to see: no size, drawn under everything.
    m_label->setGeometry(0, 0, 0, 0);
    m_label->lower();
    m_label->hide();
}

void SpokenStatus::say(const QString &text)
{
    // A reader says a notification as it shows; the same text said twice is shown twice.
    m_label->hide();
    m_label->setText(text);
    m_label->setAccessibleName(text);
    m_label->show();
}

void setAccessibleRole(QWidget &widget, QAccessible::Role role)
{
    // Qt keeps one list of factories for the process; ours is added once.
    static const bool installed = [] {
        QAccessible::installFactory(&roleFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before (a label's text tells its change as it is set) is
    // dropped, so that the next question makes one in the new role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&widget); made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString spokenText(std::string_view utf8)
{
    const std::string text = withoutDirectionMarks(utf8);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform::qt
