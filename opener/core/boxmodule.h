#pragma once
// The message box module: the only part of the opener that uses Qt. The opener carries
// it inside its own executable and loads it only when it has a message to show, so a
// run that shows nothing never loads Qt.
#include "platform/messageicon.h"

namespace opener {

// The module's one entry, looked up by this name: shows a right-to-left box with one
// OK button and returns when it is closed; 0 when no box could be shown.
inline constexpr char showBoxEntryName[] = "kelidorShowBox";
using ShowBoxEntry = int (*)(const char *captionUtf8, const char *textUtf8, int icon);

// The icon as the entry passes it: 0 none, 1 the stop sign. These numbers are the
// interface between the program and its module and stay as they are; the opener's boxes
// have no other icon, and any other number shows none.
constexpr int boxIconValue(platform::MessageIcon icon)
{
    return icon == platform::MessageIcon::Stop ? 1 : 0;
}
constexpr platform::MessageIcon boxIconOf(int value)
{
    return value == 1 ? platform::MessageIcon::Stop : platform::MessageIcon::None;
}

} // namespace opener
