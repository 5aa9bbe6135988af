/*
 * Forwards each BrowserSystem call to the platform layer. Windows-form paths are mapped through a
 * drive table: either the one given at construction, or a fresh one read from the environment on
 * every call, so drives named later are seen.
 */
#include "browser/core/desktopsystem.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/writepermission.h"

namespace browser {

platform::DriveTable DesktopSystem::drives() const
{
    // Returns a copy of the fixed table when one was given. Otherwise it rebuilds the table from
    // the environment.
    return m_drives ? *m_drives : platform::DriveTable::fromEnvironment();
}

std::optional<std::string> DesktopSystem::nativePath(std::string_view windowsPath) const
{
    return platform::toNativePath(windowsPath, drives());
}

std::string DesktopSystem::windowsPath(std::string_view nativePath) const
{
    return platform::toWindowsPath(nativePath);
}

bool DesktopSystem::folderExists(const std::string &nativePath) const
{
    return platform::folderExists(nativePath);
}

platform::ShellOpen DesktopSystem::openWithShell(const std::string &nativePath)
{
    return platform::openWithShell(nativePath);
}

void DesktopSystem::replaceFile(const std::string &nativePath, std::string_view bytes)
{
    // Written atomically, so a reader sees either the old bytes or the new ones.
    platform::writeFileAtomically(nativePath, bytes);
}

void DesktopSystem::copyFile(const std::string &sourceNative, const std::string &targetNative)
{
    // A copy the reader made read-only is kept: the rename that replaces a file needs only
    // the folder's permission.
    platform::refuseReadOnlyFile(targetNative);
    // The Atomically mode makes the target appear only once the copy is whole.
    platform::copyFile(sourceNative, targetNative, platform::CopyMode::Atomically);
}

} // namespace browser
