#pragma once
// The reader's own settings: a small INI file of the suite's, one per user.
//
//   Linux:    $XDG_CONFIG_HOME/kelidor/kelidor.ini (~/.config/kelidor/kelidor.ini without it)
//   Windows:  %APPDATA%\Kelidor\kelidor.ini
//
//   [search]
//   flexible=true
//
// Sections and keys compare without the case of ASCII letters; blanks around them, empty
// lines and lines starting with ";" or "#" count for nothing. A flag is "true" or "1",
// "false" or "0". Reading never fails: a missing, unreadable or malformed file, section,
// key or value is simply no value. Writing replaces the file through a temporary file and
// a rename, and keeps every other line as it was; so it writes only a regular file the
// user owns and may write, whose every line it could read: a link, a folder, a device,
// another user's or a read-only file, and a file too large, unreadable or not UTF-8 text
// (UTF-16, binary) stay as they are, and the write is a FileError saying why.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The settings a program keeps, behind a seam that tests fill in.
class Settings {
public:
    virtual ~Settings() = default;
    virtual std::optional<bool> flag(std::string_view section, std::string_view key) const = 0;
    // FileError, naming the file, when the setting cannot be kept.
    virtual void setFlag(std::string_view section, std::string_view key, bool value) = 0;
};

// The settings in one INI file (a native path).
class SettingsFile final : public Settings {
public:
    explicit SettingsFile(std::string nativePath) : m_path(std::move(nativePath)) {}
    const std::string &path() const { return m_path; }

    std::optional<bool> flag(std::string_view section, std::string_view key) const override;
    void setFlag(std::string_view section, std::string_view key, bool value) override;

private:
    std::string m_path;
};

// The native path of the reader's own settings file, as the environment names it now:
// nothing when it names no folder for it.
std::optional<std::string> userSettingsPath();

// The reader's own settings file; when there is no place for one, settings whose every
// write is a FileError.
std::unique_ptr<Settings> userSettings();

// The INI text's value of key in section, blanks around it removed.
std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key);
// The INI text with key in section set to value: the key's line replaced, or a new line
// after the section's last setting, or a new section at the end. Lines end with newline.
std::string iniWithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                         std::string_view newline);

} // namespace platform
