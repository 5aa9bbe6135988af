/*
 * Pumps the thread's messages until WM_QUIT, giving the window the dialog keys first while it
 * still exists.
 */
#include "platform/win32/messageloop.h"

namespace platform::win32 {

int runWindowMessageLoop(HWND window)
{
    MSG message;
    // GetMessageW gives -1 on error, which ends the loop as WM_QUIT does.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsWindow(window) && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace platform::win32
