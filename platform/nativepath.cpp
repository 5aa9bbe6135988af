// What native paths have in common on every system, over its separators.
#include "nativepath.h"

namespace platform {

std::string_view nativeFileName(std::string_view nativePath)
{
    const auto cut = nativePath.find_last_of(nativeSeparators());
    return cut == std::string_view::npos ? nativePath : nativePath.substr(cut + 1);
}

bool isInsideFolder(std::string_view realPath, std::string_view realFolder)
{
    if (realFolder == "/" || (realFolder.size() == 3 && realFolder[1] == ':'))
        return true;
    return realPath == realFolder
        || (realPath.size() > realFolder.size() && realPath.starts_with(realFolder)
            && realPath[realFolder.size()] == nativeSeparator());
}

} // namespace platform
