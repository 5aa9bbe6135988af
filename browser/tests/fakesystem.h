#pragma once
// An in-memory system for the browser's presenter: files by path, drives by letter, the
// shell's "open" logged. A native path is the Windows-form path as UTF-8, so that tests
// read the same on Linux and under Wine. Safe to use from the save run's thread; a copy
// can be held at its start until the test lets it go on.
#include "browser/core/browsersystem.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace browser::testing {

class FakeSystem final : public BrowserSystem {
public:
    // --- set up by the test (before anything runs on another thread) ---
    std::set<char> drives{'C'};
    // What the shell answers for a file that is there (one that is not is FileMissing, as
    // on Linux, and nothing is started).
    platform::ShellOpen shellAnswer = platform::ShellOpen::Started;

    void addFile(const std::string &path, std::string bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_files[path] = std::move(bytes);
    }
    void removeFile(const std::string &path)
    {
        const std::lock_guard lock(m_mutex);
        m_files.erase(path);
    }
    std::optional<std::string> file(const std::string &path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_files.find(path);
        return found == m_files.end() ? std::nullopt : std::optional(found->second);
    }
    // The names of the files directly in folder (with its trailing "\"), sorted.
    std::vector<std::string> filesIn(const std::string &folder) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<std::string> names;
        for (const auto &[path, bytes] : m_files)
            if (path.starts_with(folder) && path.find('\\', folder.size()) == std::string::npos)
                names.push_back(path.substr(folder.size()));
        return names;
    }
    std::vector<std::string> opened() const
    {
        const std::lock_guard lock(m_mutex);
        return m_opened;
    }

    // The n-th copy from now (from 1) waits at its start until releaseCopy().
    void holdCopy(int n)
    {
        const std::lock_guard lock(m_mutex);
        m_holdAt = m_copies + n;
        m_held = false;
        m_released = false;
    }
    // Waits until the held copy has started; false after ten seconds.
    bool waitForHeldCopy()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held; });
    }
    void releaseCopy()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    // --- BrowserSystem ---
    std::optional<std::string> nativePath(std::string_view windowsPath) const override
    {
        if (platform::hasDrivePrefix(windowsPath) && !drives.count(upper(windowsPath[0])))
            return std::nullopt;
        return platform::win1255ToUtf8(windowsPath);
    }
    std::string windowsPath(std::string_view nativePath) const override { return platform::utf8ToWin1255(nativePath); }
    bool fileExists(const std::string &nativePath) const { return file(nativePath).has_value(); }
    bool folderExists(const std::string &nativePath) const override
    {
        std::string folder = nativePath;
        if (!folder.ends_with('\\'))
            folder += '\\';
        const std::lock_guard lock(m_mutex);
        for (const auto &[path, bytes] : m_files)
            if (path.starts_with(folder))
                return true;
        return m_folders.count(folder) > 0;
    }
    platform::ShellOpen openWithShell(const std::string &nativePath) override
    {
        if (!fileExists(nativePath))
            return platform::ShellOpen::FileMissing;
        const std::lock_guard lock(m_mutex);
        m_opened.push_back(nativePath);
        return shellAnswer;
    }
    void replaceFile(const std::string &nativePath, std::string_view bytes) override
    {
        addFile(nativePath, std::string(bytes));
    }
    void copyFile(const std::string &sourceNative, const std::string &targetNative) override
    {
        std::unique_lock lock(m_mutex);
        if (++m_copies == m_holdAt) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        }
        const auto source = m_files.find(sourceNative);
        if (source == m_files.end())
            throw platform::FileError("לא ניתן לפתוח את הקובץ: " + sourceNative);
        m_files[targetNative] = source->second;
    }

    // A folder that exists without files in it (with its trailing "\").
    void addFolder(const std::string &folder)
    {
        const std::lock_guard lock(m_mutex);
        m_folders.insert(folder);
    }

private:
    static char upper(char letter)
    {
        return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_folders;
    std::vector<std::string> m_opened;
    int m_copies = 0;
    int m_holdAt = 0;
    bool m_held = false;
    bool m_released = false;
};

} // namespace browser::testing
