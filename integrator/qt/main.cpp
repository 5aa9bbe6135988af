// parvolin: installs the collection into the book folder of the host library.
#include "integrator/qt/installwindow.h"

#include "about/qt/aboutbox.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/qt/application.h"
#include "platform/qt/messages.h"

#include <exception>

int main(int argc, char *argv[])
{
    try {
        platform::qt::Application application(argc, argv);
        // No title of its own: the program's name captions its message boxes.
        application.setTitle(QString::fromUtf8(platform::programTitle(platform::ownExecutablePath())));

        // The main window comes first, the about box after it.
        about::qt::AboutBox *aboutBox = nullptr;
        integrator::qt::InstallWindowServices services;
        services.showAbout = [&aboutBox](const std::string &title, double version) {
            if (aboutBox)
                aboutBox->showAbout(title, version);
        };
        integrator::qt::InstallWindow window(std::move(services));
        about::qt::AboutBox box(&window);
        aboutBox = &box;

        window.show();
        application.exec();
    } catch (const std::exception &error) {
        platform::qt::showStandaloneMessage(QStringLiteral("parvolin"), QString::fromUtf8(error.what()),
                                            platform::MessageIcon::Stop);
    }
    return 0;
}
