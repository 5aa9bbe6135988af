// Drive letters on Windows: the system's own. A Windows-form path is already native;
// only its text changes from Windows-1255 to UTF-8.
#include "platform/winpath.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "wide.h"

#include <windows.h>

namespace platform {
namespace fs = std::filesystem;

DriveTable::DriveTable(fs::path dosdevices) : m_dosdevices(std::move(dosdevices)) {}

bool drivesComeFromFolder()
{
    return false;
}

DriveTable DriveTable::fromEnvironment()
{
    return DriveTable(fs::path());
}

std::optional<fs::path> DriveTable::driveRoot(char letter) const
{
    letter = asciiUpper(letter);
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
        return std::nullopt;
    return fs::path(root);
}

std::optional<std::string> toNativePath(std::string_view windowsPath, const DriveTable &drives)
{
    if (hasDrivePrefix(windowsPath) && !drives.driveRoot(windowsPath[0]))
        return std::nullopt;
    return toNativeForm(windowsPath); // "\" is already this system's separator
}

} // namespace platform
