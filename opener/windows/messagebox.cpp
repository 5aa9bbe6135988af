// The opener's boxes on Windows: the system's own message box, right to left.
#include "opener/core/messagebox.h"

#include "platform/messagebox.h"

#include <cstdio>
#include <string>

namespace opener {

bool displayNamed()
{
    return true;
}

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, platform::MessageIcon icon)
{
    // Also to standard error, where a console or a log has one.
    std::string line;
    line.append(captionUtf8).append(": ").append(textUtf8).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    platform::showMessageBox(captionUtf8, textUtf8,
                             icon == platform::MessageIcon::Stop ? platform::MessageIcon::Stop
                                                                 : platform::MessageIcon::None);
}

} // namespace opener
