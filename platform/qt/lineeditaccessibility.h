#pragma once
// What a screen reader is told of a line edit, answered by our own accessible interface
// instead of Qt's. Qt 6.4's answer to "which word (or sentence) is at this offset" loops
// for ever at the end of the text, and a reader asks exactly that on Ctrl+Left and
// Ctrl+Right: the program hangs. Its attribute runs have no length, and a reader cuts the
// spoken line to them, losing the last character. Here every boundary question is
// answered by a bounded walk over the text, and the one attribute run covers it all.
#include <QAccessible>
#include <QString>

class QObject;

namespace platform::qt {

// The part of text that holds offset, for a boundary of the given type: a character (a
// whole grapheme), a word with the blanks after it, a sentence, or the whole text (line,
// paragraph, none). At the end of the text the last part is given; a character at the
// end is empty. start and end are set; the part is text.mid(start, end - start).
void textBoundaryAt(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end);

// The factory Qt asks for an accessible interface: ours for every QLineEdit, null else.
QAccessibleInterface *lineEditAccessibleFactory(const QString &className, QObject *object);

} // namespace platform::qt
