// "K הפעלה.exe" on Windows: opens the PDF of the book that a per-book stub stands for.
// Started as: "<folder>K הפעלה.exe" <path of the stub>. No window of its own; the only
// windows are its message boxes.
#include "opener/core/desktopsystem.h"
#include "opener/core/messagebox.h"
#include "opener/core/opener.h"

#include "platform/commandline.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/winpath.h"

#include <exception>
#include <string>

int main()
{
    std::string ownPath;
    try {
        ownPath = platform::ownExecutablePath();
    } catch (const std::exception &error) {
        opener::showMessageBox("K הפעלה", error.what(), platform::MessageIcon::Stop);
        return 0;
    }
    opener::DesktopSystem system(platform::DriveTable::fromEnvironment(), platform::programTitle(ownPath));
    opener::BookOpener bookOpener(system, opener::bookListPathBeside(ownPath));
    return bookOpener.run(platform::toWindowsPath(ownPath),
                          platform::toWindowsPath(platform::processCommandLineTail()));
}
