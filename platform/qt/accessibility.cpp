#include "platform/qt/accessibility.h"

#include "platform/codec.h"

#include <QAccessibleWidget>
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

} // namespace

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
