/*
 * Gives the platform's path separators and resolves a path to the file it finally reaches.
 * realPath opens the path and asks the open handle for its final name, so links are followed.
 */
#include "platform/nativepath.h"

#include "handle.h"
#include "platform/winpath.h"
#include "wide.h"

#include <windows.h>

namespace platform {

char nativeSeparator()
{
    return '\\';
}

std::string_view nativeSeparators()
{
    return "\\/";
}

std::optional<std::string> realPath(const std::string &nativePath)
{
    // Access 0 with every kind of sharing only looks at the file and stops no other opener; backup
    // semantics lets folders open too.
    const KernelHandle handle(CreateFileW(widePath(nativePath).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return std::nullopt;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // A too-small buffer returns the length it needs, so the call is made once more with that
    // size.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (length == 0 || length >= buffer.size())
        return std::nullopt;
    buffer.resize(length);
    if (buffer.starts_with(LR"(\\?\)"))
        buffer.erase(0, 4);
    return asciiUpperCase(narrow(buffer));
}

} // namespace platform
