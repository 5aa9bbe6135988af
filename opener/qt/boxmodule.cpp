// The message box module (a shared object of its own, carried inside the opener): the
// box every Linux program of ours shows (platform/qt/messages.h).
#include "opener/core/boxmodule.h"

#include "platform/qt/messages.h"

extern "C" __attribute__((visibility("default"))) int kelidorShowBox(const char *captionUtf8, const char *textUtf8,
                                                                     int icon)
{
    return platform::qt::showBoxInOwnApplication("book", QString::fromUtf8(captionUtf8), QString::fromUtf8(textUtf8),
                                                 opener::boxIconOf(icon))
        ? 1
        : 0;
}
