#pragma once
// What the browser's presenter needs of the system, passed in so that its tests can
// pass their own: files, folders, the drive letters and the shell's "open". Paths are in
// Windows form (Windows-1255 bytes, "\" as separator) or native (UTF-8), as each call
// says. Every call may come from the save run's thread as well as the window's.
#include "platform/process.h"

#include <optional>
#include <string>
#include <string_view>

namespace browser {

class BrowserSystem {
public:
    virtual ~BrowserSystem() = default;

    // The native path of a Windows-form path; nothing when its drive is not there.
    virtual std::optional<std::string> nativePath(std::string_view windowsPath) const = 0;
    // The Windows form of a native path.
    virtual std::string windowsPath(std::string_view nativePath) const = 0;

    virtual bool folderExists(const std::string &nativePath) const = 0;

    // Hands a native file to the shell's "open"; what became of it.
    virtual platform::ShellOpen openWithShell(const std::string &nativePath) = 0;

    // Replaces a file's bytes safely (never torn); platform::FileError on failure.
    virtual void replaceFile(const std::string &nativePath, std::string_view bytes) = 0;
    // Copies a file whole or not at all: the target appears only once every byte is
    // written. platform::FileError, naming the file, on failure.
    virtual void copyFile(const std::string &sourceNative, const std::string &targetNative) = 0;
};

} // namespace browser
