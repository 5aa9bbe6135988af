// The INI text of the settings file and its reading and writing: the same on every system.
#include "platform/settings.h"

#include "platform/failurereason.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/winpath.h"
#include "platform/writepermission.h"

#include <vector>

namespace platform {
namespace {

// A settings file is a few lines: anything much larger is not one.
constexpr size_t kMaxSettingsBytes = size_t{64} * 1024;

// The first words of every refused write.
constexpr std::string_view kSettingNotKept = "ההגדרה לא נשמרה בקובץ ההגדרות";

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text's lines without their line ends (CR LF or LF), a UTF-8 byte order mark left out.
std::vector<std::string_view> linesOf(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// What a line of the file is.
struct IniLine {
    enum Kind { Other, Section, Setting } kind = Other;
    std::string_view name;  // the section's or the key's
    std::string_view value; // the setting's
};

IniLine readLine(std::string_view line)
{
    line = trimmed(line);
    if (line.starts_with('[') && line.ends_with(']'))
        return {IniLine::Section, trimmed(line.substr(1, line.size() - 2)), {}};
    if (line.empty() || line.starts_with(';') || line.starts_with('#'))
        return {};
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {IniLine::Setting, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// Settings with no place for a file: nothing read, every write refused.
class NoSettingsFile final : public Settings {
public:
    std::optional<bool> flag(std::string_view, std::string_view) const override { return std::nullopt; }
    void setFlag(std::string_view, std::string_view, bool) override
    {
        throw FileError("לא נמצאה תיקיה לקובץ ההגדרות: משתני הסביבה אינם מציינים תיקיית בית");
    }
};

// A FileError saying that the setting was not kept in the file, and why.
[[noreturn]] void refuseSettingsWrite(const std::string &path, std::string_view why)
{
    throw FileError(std::string(kSettingNotKept) + ": " + pathForMessage(path) + "\n" + std::string(why));
}

// The text of the settings file about to be rewritten: empty when there is none yet.
// Only a regular file the user owns and may write is rewritten, never what a link
// leads to, a folder, a device or another user's file; and never one whose lines could
// not be read (too large, unreadable, UTF-16 or not text at all), which the write would
// drop. Each is a FileError saying why.
std::string textToRewrite(const std::string &path)
{
    const NameFacts facts = nameFacts(path);
    switch (facts.kind) {
    case NameFacts::Nothing:
        return {};
    case NameFacts::Link:
        refuseSettingsWrite(path, "במקום קובץ ההגדרות נמצא קישור לקובץ אחר, וההגדרות אינן נכתבות דרכו.");
    case NameFacts::Folder:
        refuseSettingsWrite(path, "במקום קובץ ההגדרות נמצאת תיקיה.");
    case NameFacts::Other:
        if (facts.error != 0)
            refuseSettingsWrite(path, systemFailureText(facts.error));
        refuseSettingsWrite(path, "במקום קובץ ההגדרות נמצא קובץ מיוחד (התקן או צינור), שאינו קובץ רגיל.");
    case NameFacts::RegularFile:
        break;
    }
    if (!facts.ownedByUser)
        refuseSettingsWrite(path, "קובץ ההגדרות שייך למשתמש אחר.");
    if (!facts.ownerMayWrite)
        refuseSettingsWrite(path, "קובץ ההגדרות מוגדר לקריאה בלבד.");
    std::string text;
    try {
        text = readWholeFileUpTo(path, kMaxSettingsBytes);
    } catch (const FileError &error) {
        // Its second line is the system's reason.
        const std::string_view what = error.what();
        const size_t reason = what.find('\n');
        refuseSettingsWrite(
            path,
            "הקובץ לא נקרא"
                + (reason == std::string_view::npos ? std::string() : " (" + std::string(what.substr(reason + 1)) + ")")
                + ", ושורותיו היו נמחקות בכתיבה.");
    }
    // UTF-16 (Windows' "Unicode") and binary files hold NUL bytes; UTF-8 text never does.
    if (text.find('\0') != std::string::npos)
        refuseSettingsWrite(path,
                            "הקובץ אינו טקסט בקידוד UTF-8 (אולי UTF-16), ושורותיו היו נמחקות בכתיבה. יש "
                            "לשמור אותו בקידוד UTF-8.");
    return text;
}

} // namespace

std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (const std::string_view line : linesOf(text)) {
        const IniLine read = readLine(line);
        if (read.kind == IniLine::Section)
            inSection = equalsIgnoringAsciiCase(read.name, section);
        else if (inSection && read.kind == IniLine::Setting && equalsIgnoringAsciiCase(read.name, key))
            return std::string(read.value);
    }
    return std::nullopt;
}

std::string iniWithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                         std::string_view newline)
{
    std::vector<std::string> lines;
    for (const std::string_view line : linesOf(text))
        lines.emplace_back(line);
    const std::string setting = std::string(key) + "=" + std::string(value);

    bool inSection = false;
    bool sectionFound = false;
    size_t insertAt = lines.size(); // after the section's last setting
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        const IniLine read = readLine(lines[i]);
        if (read.kind == IniLine::Section) {
            if (inSection)
                break; // the section ended without the key
            inSection = equalsIgnoringAsciiCase(read.name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inSection && read.kind == IniLine::Setting) {
            if (equalsIgnoringAsciiCase(read.name, key)) {
                lines[i] = setting;
                done = true;
            } else {
                insertAt = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), setting);
        } else {
            if (!lines.empty() && !trimmed(lines.back()).empty())
                lines.emplace_back();
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(setting);
        }
    }
    std::string written;
    for (const std::string &line : lines)
        written += line + std::string(newline);
    return written;
}

std::optional<bool> SettingsFile::flag(std::string_view section, std::string_view key) const
{
    std::optional<std::string> value;
    try {
        value = iniValue(readWholeFileUpTo(m_path, kMaxSettingsBytes), section, key);
    } catch (const FileError &) {
        return std::nullopt; // missing or unreadable: no value
    }
    if (!value)
        return std::nullopt;
    if (equalsIgnoringAsciiCase(*value, "true") || *value == "1")
        return true;
    if (equalsIgnoringAsciiCase(*value, "false") || *value == "0")
        return false;
    return std::nullopt;
}

void SettingsFile::setFlag(std::string_view section, std::string_view key, bool value)
{
    const std::string text = textToRewrite(m_path);
#ifdef _WIN32
    constexpr std::string_view newline = "\r\n";
#else
    constexpr std::string_view newline = "\n";
#endif
    // A Linux name may hold a backslash.
    const size_t cut = m_path.find_last_of(nativeSeparators());
    if (cut != std::string::npos && cut > 0)
        forceDirectories(m_path.substr(0, cut));
    writeFileAtomically(m_path, iniWithValue(text, section, key, value ? "true" : "false", newline));
}

std::unique_ptr<Settings> userSettings()
{
    if (auto path = userSettingsPath())
        return std::make_unique<SettingsFile>(std::move(*path));
    return std::make_unique<NoSettingsFile>();
}

} // namespace platform
