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

// The icon as the entry passes it: 0 none, 1 the stop sign, 2 information, 3 warning.
// These numbers are the interface between the program and its module and stay as they
// are; any other number shows none.
constexpr int boxIconValue(platform::MessageIcon icon)
{
    switch (icon) {
    case platform::MessageIcon::Stop:
        return 1;
    case platform::MessageIcon::Information:
        return 2;
    case platform::MessageIcon::Warning:
        return 3;
    case platform::MessageIcon::None:
        break;
    }
    return 0;
}
constexpr platform::MessageIcon boxIconOf(int value)
{
    switch (value) {
    case 1:
        return platform::MessageIcon::Stop;
    case 2:
        return platform::MessageIcon::Information;
    case 3:
        return platform::MessageIcon::Warning;
    default:
        return platform::MessageIcon::None;
    }
}

} // namespace opener
