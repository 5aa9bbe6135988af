#include "fakedrives.h"

#include "platform/files.h"

#include <cstdlib>
#include <system_error>
#include <thread>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

fs::path entryOf(const fs::path &dosdevices, char letter)
{
    // The letter is lowered: 'F' gives the entry "f:".
    return dosdevices / std::string{platform::asciiLower(letter), ':'};
}

} // namespace

FakeDrives::FakeDrives(fs::path folder) : m_prefix(std::move(folder))
{
    fs::create_directories(dosdevices());
}

void FakeDrives::map(char letter, const fs::path &target) const
{
    // The old entry is removed first, because creating a symlink over an existing one fails. A
    // relative target is created under dosdevices, where the link resolves it, and the link itself
    // stays relative.
    unmap(letter);
    fs::create_directories(target.is_absolute() ? target : dosdevices() / target);
    fs::create_directory_symlink(target, entryOf(dosdevices(), letter));
}

void FakeDrives::unmap(char letter) const
{
    // Removing the link leaves its target folder untouched. A letter that was never mapped is not
    // an error.
    fs::remove(entryOf(dosdevices(), letter));
}

void FakeDrives::unmapAll() const
{
    // remove_all deletes the links without following them, so the mapped folders survive.
    fs::remove_all(dosdevices());
    fs::create_directories(dosdevices());
}

RecordingOpener::RecordingOpener(fs::path folder) : m_folder(std::move(folder))
{
    fs::create_directories(m_folder);
    const fs::path script = m_folder / "xdg-open";
    // "$*" joins all arguments with spaces into one line of the record. The record's path is
    // single-quoted in the script.
    platform::writeFileAtomically(script.string(),
                                  "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + (m_folder / "opened").string() + "'\n");
    // owner_all replaces the permissions with read, write and execute for the owner alone.
    fs::permissions(script, fs::perms::owner_all);
}

std::string RecordingOpener::pathEntry() const
{
    // The fake opener's folder comes first, so its xdg-open is found before any system one.
    return "PATH=" + m_folder.string() + ":/usr/bin:/bin";
}

std::string RecordingOpener::record() const
{
    const fs::path file = m_folder / "opened";
    std::error_code error;
    return fs::is_regular_file(file, error) ? platform::readWholeFile(file.string()) : std::string();
}

std::vector<std::string> RecordingOpener::opened() const
{
    std::vector<std::string> lines;
    const std::string text = record();
    // Splits on '\n'. A last part with no newline is not returned: "a\nb" gives only "a".
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> RecordingOpener::waitForOpened(std::size_t count, std::chrono::milliseconds settle,
                                                        std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 20 ms until count lines are present or the limit passes. settle is then always
    // waited, so opens that arrive late also show up.
    while (opened().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(settle);
    return opened();
}

void RecordingOpener::clear() const
{
    std::error_code ignored;
    fs::remove(m_folder / "opened", ignored);
}

std::vector<std::string> desktopEnvironment(const FakeDrives &drives, const RecordingOpener &opener,
                                            const fs::path &home)
{
    return {"WINEPREFIX=" + drives.prefix().string(), "HOME=" + home.string(), opener.pathEntry(), "LANG=C.UTF-8"};
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string> &value) : m_name(std::move(name))
{
    // An unset variable leaves m_old empty, so the destructor removes it again.
    if (const char *old = std::getenv(m_name.c_str()))
        m_old = old;
    set(value);
}

ScopedVariable::~ScopedVariable()
{
    set(m_old);
}

void ScopedVariable::set(const std::optional<std::string> &value) const
{
#ifdef _WIN32
    // _putenv_s with an empty value removes the variable.
    _putenv_s(m_name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        ::setenv(m_name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
#endif
}

} // namespace testsupport
