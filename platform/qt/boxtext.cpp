/*
 * A text over 2000 units is cut there, one unit sooner rather than split a surrogate pair, and
 * ends with an ellipsis.
 */
#include "platform/qt/boxtext.h"

namespace platform::qt {

QString boxText(const QString &text)
{
    if (text.size() <= MaxBoxTextLength)
        return text;
    qsizetype cut = MaxBoxTextLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut; // not inside a character
    return text.left(cut) + QChar(0x2026);
}

} // namespace platform::qt
