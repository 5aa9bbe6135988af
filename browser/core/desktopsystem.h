#pragma once
// The browser's system on the desktop: files and folders through the platform layer,
// drive letters through the drive table (Wine's on Linux, the system's own on Windows),
// books to the shell's "open" (xdg-open, ShellExecuteExW).
#include "browser/core/browsersystem.h"

#include "platform/winpath.h"

#include <optional>

namespace browser {

class DesktopSystem final : public BrowserSystem {
public:
    // The drive table as the environment names it at each call.
    DesktopSystem() = default;
    explicit DesktopSystem(platform::DriveTable drives) : m_drives(std::move(drives)) {}

    std::optional<std::string> nativePath(std::string_view windowsPath) const override;
    std::string windowsPath(std::string_view nativePath) const override;
    bool folderExists(const std::string &nativePath) const override;
    platform::ShellOpen openWithShell(const std::string &nativePath) override;
    void replaceFile(const std::string &nativePath, std::string_view bytes) override;
    void copyFile(const std::string &sourceNative, const std::string &targetNative) override;

private:
    platform::DriveTable drives() const;

    std::optional<platform::DriveTable> m_drives;
};

} // namespace browser
