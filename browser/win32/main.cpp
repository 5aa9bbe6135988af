// kelidor.exe: the catalogue browser on Windows.
#include "browser/win32/browserwindow.h"

#include "browser/core/datafile.h"
#include "platform/files.h"
#include "platform/windows/com.h"

#include <exception>

int main()
{
    // The thumbnail decoder, the dialogs and the shell's handlers want a single-threaded apartment.
    const platform::ComApartment com;
    const browser::win32::BrowserWindowServices services = browser::win32::systemServices();
    try {
        // data.txt lies beside the program.
        const std::string own = platform::ownExecutablePath();
        const std::string dataPath = own.substr(0, own.find_last_of('\\') + 1) + "data.txt";
        browser::DataFile dataFile(dataPath);
        browser::win32::BrowserWindow window(dataFile, services);
        window.showCentred();
        browser::win32::BrowserWindow::runMessageLoop(window.handle());
    } catch (const std::exception &error) {
        services.showMessage(nullptr, std::string(browser::kApplicationTitle), error.what(),
                             browser::MessageIcon::Stop);
    }
    return 0;
}
