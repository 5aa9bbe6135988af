// Drive letters on Linux: the drive table of the Wine prefix.
#include "platform/winpath.h"

#include "platform/codec.h"
#include "platform/files.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

DriveTable::DriveTable(fs::path dosdevices) : m_dosdevices(std::move(dosdevices)) {}

bool drivesComeFromFolder()
{
    return true;
}

// WINEPREFIX names the prefix when it is set and not empty. Otherwise the prefix is .wine under
// HOME, or "/.wine" when HOME is unset or empty.
DriveTable DriveTable::fromEnvironment()
{
    if (const char *prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return DriveTable(fs::path(prefix) / "dosdevices");
    const char *home = std::getenv("HOME");
    return DriveTable(fs::path(home && *home ? home : "/") / ".wine" / "dosdevices");
}

std::optional<fs::path> DriveTable::driveRoot(char letter) const
{
    // The letter is lowered first, so 'C' and 'c' both look up the entry "c:". Anything outside
    // a..z has no drive.
    letter = asciiLower(letter);
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    const fs::path entry = m_dosdevices / std::string{letter, ':'};
    std::error_code error;
    // Because the link is followed, a missing entry, a dangling link or a link to a file all give
    // no root. An error counts as no root.
    if (!fs::is_directory(entry, error)) // follows the link
        return std::nullopt;
    if (fs::is_symlink(fs::symlink_status(entry, error))) {
        fs::path target = fs::read_symlink(entry, error);
        if (error)
            return std::nullopt;
        // A relative link target is taken from the dosdevices folder and then normalised: "c:"
        // pointing to "../drive_c" gives <prefix>/drive_c.
        if (target.is_relative())
            target = m_dosdevices / target;
        return target.lexically_normal();
    }
    return entry;
}

std::optional<std::string> toNativePath(std::string_view windowsPath, const DriveTable &drives)
{
    std::string native;
    if (hasDrivePrefix(windowsPath)) {
        const auto root = drives.driveRoot(windowsPath[0]);
        if (!root)
            return std::nullopt;
        native = root->string();
        windowsPath.remove_prefix(2);
        // "F:" alone and "F:name" both sit directly below the drive's root.
        if (windowsPath.empty() || windowsPath.front() != '\\')
            native += '/';
    }
    native += toNativeForm(windowsPath);
    return native;
}

} // namespace platform
