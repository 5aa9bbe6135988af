#pragma once
// The opener's message boxes, through the service every program shares
// (platform/messagebox.h): the text also on standard error, the box only where a display
// is named. On Windows the system's own box shows it. On Linux, where the opener does
// not load Qt on its own, the box is shown by the embedded box module in a child
// process, which this process waits for; when the module cannot be loaded or the display
// not opened, standard error is all there is and the program goes on as if the box had
// been closed.
#include "platform/messageicon.h"

#include <string_view>

namespace opener {

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, platform::MessageIcon icon);

} // namespace opener
