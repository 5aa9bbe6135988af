/*
 * Answers a screen reader's questions about a QLineEdit with one object that is at once its
 * widget, text and editable-text interface. Every unit question goes through textBoundaryAt, which
 * cuts the text with partStarts into sorted part starts running from 0 to the length and takes the
 * part around the offset; the before and after questions step one part back or forward from there.
 * Each call reads or writes the edit directly, so nothing is kept between questions. Unless the
 * echo mode is Normal, no answer holds the text's letters.
 */
#include "platform/qt/lineeditaccessibility.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace platform::qt {
namespace {

bool blank(QStringView part)
{
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c.isSpace(); });
}

// Where the parts of text begin, and its length last. Each step moves forward, so the
// walk ends however the finder answers at the end of the text.
std::vector<int> partStarts(const QString &text, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    // The list always opens with 0 and, below, closes with the length, so textBoundaryAt finds
    // every offset inside it.
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    // Line, paragraph and no boundary all give the single part from 0 to the length.
    default: // a line edit is one line and one paragraph
        starts.push_back(length);
        return starts;
    }
    QTextBoundaryFinder finder(finderType, text);
    // toNextBoundary gives -1 once no boundary is left, which fails the first test as surely as a
    // step back would; the length bound drops anything past the text.
    for (qsizetype at = finder.toNextBoundary(); at > starts.back() && at <= length; at = finder.toNextBoundary())
        starts.push_back(static_cast<int>(at));
    if (starts.back() != length)
        starts.push_back(length);
    if (type == QAccessible::WordBoundary) {
        // A word runs to the start of the next one: the blanks after it are its own.
        std::vector<int> words{0};
        // Each blank part is dropped, so it joins the word before it; the first part, from 0,
        // always opens a word. If the finder gives starts 0, 2, 4, 6 for "ab  cd", the words are
        // 0, 4, 6: "ab  " and "cd".
        for (std::size_t i = 1; i + 1 < starts.size(); ++i) {
            const QStringView part = QStringView(text).mid(starts[i], starts[i + 1] - starts[i]);
            if (!blank(part))
                words.push_back(starts[i]);
        }
        words.push_back(length);
        // Blanks at the very start stay a part of their own.
        if (starts.size() > 2 && blank(QStringView(text).mid(0, starts[1])))
            words.insert(words.begin() + 1, starts[1]);
        words.erase(std::unique(words.begin(), words.end()), words.end());
        return words;
    }
    return starts;
}

class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    // Controlling signals make any object connected to textChanged or returnPressed be reported as
    // controlled by this edit.
    explicit LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Each cast hands out this same object seen as the requested base, so Qt finds the text and
    // editing interfaces on the widget's own interface.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        // Normal gives the text, the other echo modes but NoEcho a star per unit (three for
        // "G:\"), NoEcho nothing, so a reader cannot even count its length.
        if (type == QAccessible::Value) {
            if (edit()->echoMode() == QLineEdit::Normal)
                return edit()->text();
            if (edit()->echoMode() != QLineEdit::NoEcho)
                return QString(edit()->text().size(), QLatin1Char('*'));
            return {};
        }
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
            return;
        }
        // The validator may change the copy it checks; only an Acceptable answer, with the cursor
        // taken as 0, reaches the edit, and an Intermediate one leaves the text as it was.
        QString accepted = text;
        if (const QValidator *validator = edit()->validator()) {
            int at = 0;
            if (validator->validate(accepted, at) != QValidator::Acceptable)
                return;
        }
        edit()->setText(accepted);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        // Any echo mode but Normal, NoEcho included, is told as a password field.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // --- the text ---
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    // The offset is not needed: the one run answers for every offset, the length included, as for
    // "all.pdf" at 0 to 7.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // A line edit has one look for all its text: one run over the whole of it.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    // Lays out the displayed text (stars for a password) in one line as wide as the edit's text
    // area, in the edit's direction, and measures from the caret x before the character to the one
    // after it.
    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        QTextLayout layout(shown, edit()->font());
        QTextOption option;
        option.setTextDirection(edit()->layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        const QRect area = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        line.setLineWidth(area.width());
        layout.endLayout();
        // In right-to-left text the caret after a character stands left of the one before it,
        // hence min and abs below; a zero gap still gives a rect one pixel wide.
        const auto from = static_cast<int>(line.cursorToX(offset));
        const auto to = static_cast<int>(line.cursorToX(offset + 1));
        const QRect character(area.left() + std::min(from, to), area.top(), std::max(1, std::abs(to - from)),
                              static_cast<int>(line.height()));
        return QRect(edit()->mapToGlobal(character.topLeft()), character.size());
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    // Both offsets are zeroed first, so an index other than 0, or no selection, reads as an empty
    // range at 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = static_cast<int>(edit()->selectionStart());
        *endOffset = static_cast<int>(edit()->selectionEnd());
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length; an end before the start gives a negative length,
        // which it selects backwards from start.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // mid clips a range that runs past the text, so 5 to 99 on "all.pdf" gives "df".
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    // Putting the caret at the end first and then at the start makes the edit scroll the end into
    // view and then the start, and leaves the caret at the start.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return textUnit(offset, type, 0, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        return textUnit(offset, type, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        return textUnit(offset, type, +1, startOffset, endOffset);
    }

    // --- editing ---
    void deleteText(int startOffset, int endOffset) override
    {
        // Every edit rebuilds the whole text through setText, so textChanged fires as for a typed
        // change.
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The unit of type (character, word, line...) that holds offset (-2: the cursor), or
    // with step -1 or +1 the one before or after it: nothing at either end of the text.
    QString textUnit(int offset, QAccessible::TextBoundaryType type, int step, int *startOffset, int *endOffset) const
    {
        // A password field answers every unit question with an empty text and -1 for both offsets.
        if (!readable(startOffset, endOffset))
            return {};
        const QString all = edit()->text();
        int start = 0;
        int end = 0;
        textBoundaryAt(all, offset == -2 ? cursorPosition() : offset, type, &start, &end);
        if (step < 0 && start == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        if (step > 0 && end >= all.size()) {
            *startOffset = *endOffset = static_cast<int>(all.size());
            return {};
        }
        // The neighbour is the part holding start-1 or end: for "ab  cd", after offset 0 the unit
        // 0 to 4 leads to offset 4 and so to "cd"; before offset 5 the unit 4 to 6 leads to offset
        // 3 and so to "ab  ".
        if (step != 0)
            textBoundaryAt(all, step < 0 ? start - 1 : end, type, &start, &end);
        *startOffset = start;
        *endOffset = end;
        return all.mid(start, end - start);
    }

    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // A password's text is never handed out.
    bool readable(int *startOffset, int *endOffset) const
    {
        if (edit()->echoMode() == QLineEdit::Normal)
            return true;
        *startOffset = *endOffset = -1;
        return false;
    }
};

} // namespace

// Clamping first means -2, -1 and anything past the text all land inside it before the cut list is
// built.
void textBoundaryAt(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end)
{
    const int length = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, length);
    // An empty text, or a character question at the end, gives the empty range at the offset:
    // nothing follows the last character.
    if (length == 0 || (type == QAccessible::CharBoundary && offset == length)) {
        *start = *end = offset;
        return;
    }
    // Every other question at the end is asked of the last unit: on "ספר" a word at 3 looks at 2
    // and gives the whole word.
    offset = std::min(offset, length - 1); // at the end: the last part
    const std::vector<int> starts = partStarts(text, type);
    // upper_bound finds the first start past the offset, and the start before it opens the part;
    // with word starts 0, 5, 9, 11, 14, offset 4 gives 0 to 5 and offset 13 gives 11 to 14.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    *end = after == starts.end() ? length : *after;
    *start = after == starts.begin() ? 0 : *(after - 1);
}

// Qt asks its factories by class name; only the name QLineEdit, on an object that really is one,
// gets this interface, and a null answer leaves the question to the next factory or to Qt.
QAccessibleInterface *lineEditAccessibleFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto *edit = qobject_cast<QLineEdit *>(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

} // namespace platform::qt
