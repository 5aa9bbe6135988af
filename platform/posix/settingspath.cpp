// Where the reader's settings file lies on Linux: the XDG configuration folder.
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::optional<std::string> userSettingsPath()
{
    std::string folder;
    // Only an absolute path counts: a relative one would depend on the working folder.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        folder = config;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd *user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return std::nullopt;
        folder = std::string(home) + "/.config";
    }
    return folder + "/kelidor/kelidor.ini";
}

} // namespace platform
