// What native paths have in common on every system, over its separators.
#include "nativepath.h"

namespace platform {

std::string_view nativeFileName(std::string_view nativePath)
{
    const auto cut = nativePath.find_last_of(nativeSeparators());
    return cut == std::string_view::npos ? nativePath : nativePath.substr(cut + 1);
}

std::string nativePathBeside(std::string_view nativePath, std::string_view name)
{
    const auto cut = nativePath.find_last_of(nativeSeparators());
    // The cut drops the separator itself, and one is appended back. With no separator the folder
    // is ".", so "data.txt" beside "kelidor" gives "./data.txt".
    std::string path(cut == std::string_view::npos ? std::string_view(".") : nativePath.substr(0, cut));
    return path.append(1, nativeSeparator()).append(name);
}

std::string programTitle(std::string_view nativePath)
{
    std::string_view name = nativeFileName(nativePath);
    // dot > 0 keeps a name whose only dot is its first: ".profile" stays whole, while "a.b.exe"
    // loses only ".exe".
    if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

bool isInsideFolder(std::string_view realPath, std::string_view realFolder)
{
    // A root holds every path: "/", or any three-character text with ':' second, such as "C:\".
    if (realFolder == "/" || (realFolder.size() == 3 && realFolder[1] == ':'))
        return true;
    // The character after the prefix must be the separator, so "/a/bc" is not inside "/a/b".
    return realPath == realFolder
        || (realPath.size() > realFolder.size() && realPath.starts_with(realFolder)
            && realPath[realFolder.size()] == nativeSeparator());
}

} // namespace platform
