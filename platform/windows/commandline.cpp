/*
 * Passes the process's UTF-16 command line (empty if none) through commandLineTail and returns the
 * result in UTF-8.
 */
#include "platform/commandline.h"

#include "wide.h"

#include <windows.h>

namespace platform {

std::string processCommandLineTail()
{
    const wchar_t *line = GetCommandLineW();
    const std::wstring_view whole(line ? line : L"");
    const std::u16string text(whole.begin(), whole.end());
    return utf16ToUtf8(commandLineTail(text));
}

} // namespace platform
