#pragma once
// The opener's message boxes. The text is always written to standard error ("caption:
// text") as well. On Windows the system's own box shows it. On Linux, where the opener
// does not load Qt on its own, the box is shown by the embedded box module in a child
// process, which this process waits for, and only when a display is named; without one,
// or when the module cannot be loaded or the display not opened, standard error is all
// there is and the program goes on as if the box had been closed.
#include "platform/messageicon.h"

#include <string_view>

namespace opener {

// Shows None or Stop; any other icon shows none.
void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, platform::MessageIcon icon);

// DISPLAY or WAYLAND_DISPLAY names a display, and Qt is not told to draw offscreen.
bool displayNamed();

} // namespace opener
