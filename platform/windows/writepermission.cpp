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

NameFacts nameFacts(const std::string &nativePath)
{
    const DWORD attributes = GetFileAttributesW(widePath(nativePath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        return {NameFacts::Other, false, false, static_cast<int>(error)};
    }
    NameFacts facts;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        facts.kind = NameFacts::Link; // a symbolic link or a junction
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        facts.kind = NameFacts::Folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE)
        facts.kind = NameFacts::Other;
    else
        facts.kind = NameFacts::RegularFile;
    facts.ownerMayWrite = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return facts;
}

} // namespace platform
