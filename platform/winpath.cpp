#include "winpath.h"

#include "codec.h"
#include "files.h"

namespace platform {

std::string_view extractFilePath(std::string_view path)
{
    const auto cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
}

std::string_view extractFileName(std::string_view path)
{
    const auto cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool hasDrivePrefix(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::optional<std::string> toNativePath(std::string_view windowsPath)
{
    return toNativePath(windowsPath, DriveTable::fromEnvironment());
}

std::string toWindowsPath(std::string_view nativePath)
{
    std::string windows = utf8ToWin1255(nativePath);
    for (char &c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

bool windowsFolderExists(std::string_view windowsPath, const DriveTable &drives)
{
    const auto native = toNativePath(windowsPath, drives);
    return native && folderExists(*native);
}

bool windowsFolderExists(std::string_view windowsPath)
{
    return windowsFolderExists(windowsPath, DriveTable::fromEnvironment());
}

} // namespace platform
