// kelidor: the catalogue browser.
#include "about/qt/aboutbox.h"
#include "browser/core/datafile.h"
#include "browser/qt/browserwindow.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/qt/application.h"
#include "platform/qt/messages.h"
#include "platform/qt/qtext.h"

// Starts the catalogue browser: it sets up the application, reads the data file found beside the
// executable, opens the main window with an about box wired to its about action, and runs the
// event loop. An exception thrown while loading the data or while the window runs ends the loop
// and is shown in a stop box under the application's title. The program returns 0 either way.
int main(int argc, char *argv[])
{
    platform::qt::Application application(argc, argv);
    application.setTitle(platform::qt::fromUtf8(browser::kApplicationTitle));
    // Made before the try block so that the catch handler can still report through it.
    platform::qt::DesktopMessenger messenger;
    try {
        // data.txt lies beside the program.
        browser::DataFile dataFile(platform::nativePathBeside(platform::ownExecutablePath(), "data.txt"));
        browser::qt::BrowserWindowServices services{messenger, {}};
        browser::qt::BrowserWindow window(dataFile, services);
        // The about box, created after the main window and hidden until asked for.
        about::qt::AboutBox aboutBox(&window);
        window.setAboutBox(
            [&aboutBox](const std::string &title, double version) { aboutBox.showAbout(title, version); });
        window.show();
        application.exec();
    } catch (const std::exception &error) {
        messenger.show(application.title(), QString::fromUtf8(error.what()), platform::MessageIcon::Stop);
    }
    return 0;
}
