#pragma once
// A native message box: modal, right to left, one OK button, returns when closed. The
// Windows programs show their messages with it; the Linux programs show theirs
// through Qt (messages.h) and the opener through its box module.
#include "platform/messageicon.h"

#include <cstddef>
#include <string_view>

namespace platform {

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon);

// A box holds a few screens of text at most: a text of megabytes would take minutes
// to lay out, so a longer one is cut and ends with "…".
inline constexpr std::size_t MaxNativeBoxTextLength = 2000;

} // namespace platform
