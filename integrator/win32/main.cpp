// parvolin on Windows: installs the collection into the book folder of the host library.
#include "integrator/win32/installwindow.h"

#include "platform/files.h"
#include "platform/messageicon.h"
#include "platform/nativepath.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/messageloop.h"

#include <windows.h>

#include <exception>

namespace {

// No title of its own: the program's name captions its message boxes.
std::string programName()
{
    try {
        return platform::programTitle(platform::ownExecutablePath());
    } catch (const std::exception &) {
        return "parvolin";
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    const std::string caption = programName();
    try {
        integrator::InstallServices services;
        services.caption = caption;
        integrator::win32::InstallWindow window(std::move(services), integrator::win32::systemServices());
        window.showCentred(showCommand);
        return platform::win32::runWindowMessageLoop(window.handle());
    } catch (const std::exception &error) {
        platform::win32::showMessage(nullptr, caption, error.what(), platform::MessageIcon::Stop);
    }
    return 0;
}
