#pragma once
// What the Qt windows add so that a screen reader hears them as they are: a role for a
// widget that Qt would call a plain pane, names without direction marks, line edits that
// answer every question at once, item views that speak of their current row while the
// keys are in them (and as the keys come in), and a status a reader hears when it changes.
#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <string_view>

class QLabel;
class QWidget;

namespace platform::qt {

// Once per process, before any window is built: every line edit answers a screen reader
// through our own interface (lineeditaccessibility.h), and a line edit that Tab reaches
// tells of its caret only after Qt told of its focus (a reader hears a caret move before
// the focus as nothing new, and the field's name would be lost).
void installAccessibility();

// Tells a screen reader that the view's current row has the focus, as Qt does when the
// current row moves in a focused view. Nothing when the view has no focus or no row.
void tellCurrentRow(QAbstractItemView &view);

// A status a screen reader says when it changes, without being drawn: an outcome (a
// count found, a run ended) that no focus move would tell. Qt 6.4 has no announcement:
// the label is a notification shown again with each new text, which a reader says.
class SpokenStatus {
public:
    explicit SpokenStatus(QWidget &parent);
    void say(const QString &text);
    const QLabel &label() const { return *m_label; }

private:
    QLabel *m_label;
};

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

    // Entering the view tells its current row too, after Qt told that the view has the
    // keys: a reader hears the row it is on, not just the list.
    void focusInEvent(QFocusEvent *event) override
    {
        View::focusInEvent(event);
        QMetaObject::invokeMethod(
            this,
            [view = QPointer<QAbstractItemView>(this)] {
                if (view)
                    tellCurrentRow(*view);
            },
            Qt::QueuedConnection);
    }
};

} // namespace platform::qt
