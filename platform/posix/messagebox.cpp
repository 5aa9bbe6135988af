/*
 * Tells whether a graphical display is reachable, judged only from the environment.
 */
#include "platform/messagebox.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool environmentNames(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

bool displayNamed()
{
    // A Qt platform forced to draw nowhere means no display, whatever DISPLAY says.
    if (const char *platformName = std::getenv("QT_QPA_PLATFORM");
        platformName && (std::strcmp(platformName, "offscreen") == 0 || std::strcmp(platformName, "minimal") == 0))
        return false;
    return environmentNames("DISPLAY") || environmentNames("WAYLAND_DISPLAY");
}

} // namespace platform
