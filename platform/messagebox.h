#pragma once
// The message-box service every program shares, whatever draws its boxes: the Windows
// programs show theirs with the system's box (showMessageBox below), the Linux window
// programs through Qt (qt/messages.h) and the opener through its box module, which
// stands on the same Qt code.
//
// Every message is also written to standard error ("caption: text"), so that it can be
// read in a terminal and in logs. Without a display the text goes there only and the
// program goes on as if the user had closed the box.
#include "platform/messageicon.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The system's message box (Windows): modal, right to left, one OK button, returns when
// closed.
void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon);

// A box holds a few screens of text at most: a text of megabytes (the path of a copy
// named after a huge title, say) would take minutes to lay out, so a longer one is cut,
// never inside a character, and ends with "…". Standard error gets it whole. The length
// counts UTF-16 units, as both window kits do:
//   "הספר לא נמצא!"                      -> "הספר לא נמצא!"
//   2,000 × "a"                            -> the same, whole
//   2,001 × "a"                            -> 2,000 × "a" + "…"
//   1,999 × "a" + "📖📖" (2 units each)    -> 1,999 × "a" + "…"
inline constexpr std::size_t MaxBoxTextLength = 2000;
std::string boxText(std::string_view textUtf8);

// "caption: text" and a line end on standard error, at once.
void echoToStandardError(std::string_view captionUtf8, std::string_view textUtf8);

// Whether a box can come up: on Linux, DISPLAY or WAYLAND_DISPLAY names a display and Qt
// is not told to draw offscreen (QT_QPA_PLATFORM offscreen or minimal); on Windows always.
bool displayNamed();

} // namespace platform
