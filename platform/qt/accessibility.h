#pragma once
// What the Qt windows add so that a screen reader hears them as they are: a role for a
// widget that Qt would call a plain pane, names without direction marks, and item views
// that speak of their current row only while the keys are in them.
#include <QAbstractItemView>
#include <QAccessible>
#include <QString>

#include <string_view>

class QWidget;

namespace platform::qt {

// The widget is heard in role (a picture, a link) instead of as a plain pane. Set before
// anything asks the widget's accessibility.
void setAccessibleRole(QWidget &widget, QAccessible::Role role);

// A name or description as a screen reader is handed it: UTF-8 without direction marks.
QString spokenText(std::string_view utf8);

// An item view that tells a screen reader of its new current row only while it has the
// keyboard focus. Qt tells it as a move of the focus whatever has the keys, so a reader
// typing in a search box would hear that the focus went to the list.
template <class View> class FocusedCurrentRow : public View {
public:
    using View::View;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        if (this->hasFocus())
            View::currentChanged(current, previous);
        else
            // Past the view's own, which is what tells the screen reader.
            this->QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    }
};

} // namespace platform::qt
