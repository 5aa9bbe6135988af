// parvolin on Windows: installs the collection into the book folder of the host library.
#include "integrator/win32/installwindow.h"

#include "platform/messageicon.h"
#include "platform/win32/dialogs.h"
#include "platform/windows/messageloop.h"

#include <windows.h>

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    try {
        // No title of its own: the program's name captions its message boxes.
        integrator::InstallServices services;
        services.caption = "parvolin";
        integrator::win32::InstallWindow window(std::move(services), integrator::win32::systemServices());
        window.showCentred(showCommand);
        return platform::runWindowMessageLoop(window.handle());
    } catch (const std::exception &error) {
        platform::win32::showMessage(nullptr, "parvolin", error.what(), platform::MessageIcon::Stop);
    }
    return 0;
}
