// parvolin on Windows: installs the collection into the book folder of the host library.
#include "integrator/win32/installwindow.h"

#include "platform/messagebox.h"

#include <commctrl.h>
#include <windows.h>

#include <exception>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        // No title of its own: the program's name captions its message boxes.
        integrator::Win32InstallWindow window(instance, "parvolin");
        return window.run(showCommand);
    } catch (const std::exception &error) {
        platform::showMessageBox("parvolin", error.what(), platform::BoxKind::Error);
    }
    return 0;
}
