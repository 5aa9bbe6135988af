// kelidor.exe: the catalogue browser on Windows.
#include "browser/win32/browserwindow.h"

#include "browser/core/datafile.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/windows/com.h"

#include <exception>

int main()
{
    // The thumbnail decoder, the dialogs and the shell's handlers want a single-threaded apartment.
    const platform::ComApartment com;
    const browser::win32::BrowserWindowServices services = browser::win32::systemServices();
    try {
        // data.txt lies beside the program.
        browser::DataFile dataFile(platform::nativePathBeside(platform::ownExecutablePath(), "data.txt"));
        browser::win32::BrowserWindow window(dataFile, services);
        window.showCentred();
        browser::win32::BrowserWindow::runMessageLoop(window.handle());
    } catch (const std::exception &error) {
        services.showMessage(nullptr, std::string(browser::kApplicationTitle), error.what(),
                             browser::MessageIcon::Stop);
    }
    return 0;
}
