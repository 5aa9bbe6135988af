#pragma once
// The system's message box on Windows, right to left, one OK button, returning when
// closed: owned by a window, or, without an owner, above every window of the program.
// The text is cut and echoed to standard error as every box of ours (platform/messagebox.h).
#include "platform/messageicon.h"

#include <windows.h>

#include <string_view>

namespace platform {

void showMessageBox(HWND owner, std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon);

} // namespace platform
