#pragma once
// A Wine prefix of a test's own: its drive table (the folder dosdevices) in a folder of
// the test's, each drive letter a link to a folder of the test's choosing; and a stand-in
// for xdg-open that writes down every file handed to it. Together they are the desktop a
// program under test runs on, in this process or as a child.
#include "platform/winpath.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeDrives {
public:
    // The prefix in folder (made when missing), with an empty drive table.
    explicit FakeDrives(std::filesystem::path folder);

    // What WINEPREFIX names.
    const std::filesystem::path &prefix() const { return m_prefix; }
    std::filesystem::path dosdevices() const { return m_prefix / "dosdevices"; }
    platform::DriveTable table() const { return platform::DriveTable(dosdevices()); }

    // Drive letter (either case) leads to target, made when missing: an absolute folder,
    // or one relative to the drive table as Wine writes its own ("../drive_c"). A drive
    // of that letter already there is replaced.
    void map(char letter, const std::filesystem::path &target) const;
    void unmap(char letter) const;
    // No drive at all.
    void unmapAll() const;

private:
    std::filesystem::path m_prefix;
};

class RecordingOpener {
public:
    // The stand-in folder/xdg-open, and its record beside it.
    explicit RecordingOpener(std::filesystem::path folder);

    // The folder to put first on PATH.
    const std::filesystem::path &folder() const { return m_folder; }
    // "PATH=" for a child: the stand-in first, then the system's own programs.
    std::string pathEntry() const;

    // One line per call: its arguments, separated by blanks.
    std::vector<std::string> opened() const;
    // The record's text as written, a line per call.
    std::string record() const;
    // The stand-in runs on its own: waits until count calls are recorded (at most limit),
    // then for settle, so that a call too many shows too; the calls.
    std::vector<std::string> waitForOpened(std::size_t count,
                                           std::chrono::milliseconds settle = std::chrono::milliseconds(0),
                                           std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    void clear() const;

private:
    std::filesystem::path m_folder;
};

// The environment of a program started the way a reader's desktop starts it: the fake
// prefix, home, the stand-in first on PATH, UTF-8 text.
std::vector<std::string> desktopEnvironment(const FakeDrives &drives, const RecordingOpener &opener,
                                            const std::filesystem::path &home);

// An environment variable of this process set (or, with nothing, removed) for as long as
// the object lives, then put back as it was.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string> &value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

    void set(const std::optional<std::string> &value) const;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace testsupport
