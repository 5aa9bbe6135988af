#include "platform/writepermission.h"

#include "wide.h"

#include <windows.h>

namespace platform {

// On Windows a file the reader made read-only carries the read-only attribute; what the
// access lists allow is the write's own matter, which reports it.
bool writePermitted(const std::string &nativePath)
{
    const DWORD attributes = GetFileAttributesW(widePath(nativePath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true; // nothing there to protect
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace platform
