#pragma once
// The message loop of a program's main window: Tab, Shift+Tab, Space and Enter move and
// press as in a dialog (IsDialogMessage); a modal box or dialog runs its own loop.
#include <windows.h>

namespace platform::win32 {

// Runs until WM_QUIT; returns the exit code to give back from the program.
int runWindowMessageLoop(HWND window);

} // namespace platform::win32
