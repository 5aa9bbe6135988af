// The opener's boxes on Windows: the system's own message box, right to left.
#include "opener/core/messagebox.h"

#include "platform/messagebox.h"

namespace opener {

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, platform::MessageIcon icon)
{
    platform::showMessageBox(captionUtf8, textUtf8, icon);
}

} // namespace opener
