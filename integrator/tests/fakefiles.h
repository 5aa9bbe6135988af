#pragma once
// An in-memory file system and a recording observer for copy run tests: files by
// Windows-form path, failures on demand, and a log of every write in order.
#include "integrator/core/copyrun.h"

#include "platform/codec.h"
#include "platform/files.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace integrator::testing {

class FakeFiles final : public CopyRunFiles {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> unwritable; // targets whose write or copy fails
    std::set<std::string> uncreatableFolders;
    std::vector<std::string> log;                       // "folder X", "copy S > T", "write T", "stub T"
    std::function<void(const std::string &)> afterStub; // called with each stub's path
    // Other names that reach a file, as Windows' 8.3 short names do: alias path -> the
    // file's own path. A write through an alias lands on that file.
    std::map<std::string, std::string> aliases;

    platform::LineText readLines(const std::string &path) override { return platform::splitLines(bytesOf(path)); }
    void writeLines(const std::string &path, const platform::LineText &text) override
    {
        failIfUnwritable(path);
        files[path] = platform::joinLines(text);
        log.push_back("write " + path);
    }
    bool forceDirectories(const std::string &folder) override
    {
        if (uncreatableFolders.count(folder))
            return false;
        folders.insert(folder);
        log.push_back("folder " + folder);
        return true;
    }
    void copyFile(const std::string &source, const std::string &target) override
    {
        const std::string bytes = bytesOf(source);
        failIfUnwritable(target);
        files[target] = bytes;
        log.push_back("copy " + source + " > " + target);
    }
    std::unique_ptr<StubWriter> openStubSource(const std::string &source, const std::string &targetFolder) override
    {
        return std::make_unique<Writer>(*this, bytesOf(source), targetFolder);
    }
    std::string shownPath(const std::string &path) override { return platform::win1255ToUtf8(path); }

private:
    class Writer final : public StubWriter {
    public:
        Writer(FakeFiles &files, std::string bytes, std::string folder)
            : m_files(files), m_bytes(std::move(bytes)), m_folder(std::move(folder))
        {
        }
        void writeStub(const std::string &relativePath) override
        {
            const std::string path = m_files.reached(m_folder + relativePath);
            m_files.failIfUnwritable(path);
            m_files.files[path] = m_bytes;
            m_files.log.push_back("stub " + path);
            if (m_files.afterStub)
                m_files.afterStub(path);
        }

        std::optional<std::string> storedName(const std::string &relativePath) override
        {
            const std::string path = m_files.reached(m_folder + relativePath);
            if (!m_files.files.count(path))
                return std::nullopt;
            return path.substr(path.find_last_of('\\') + 1);
        }

    private:
        FakeFiles &m_files;
        std::string m_bytes;
        std::string m_folder;
    };

    std::string reached(const std::string &path) const
    {
        const auto alias = aliases.find(path);
        return alias == aliases.end() ? path : alias->second;
    }
    std::string bytesOf(const std::string &path) const
    {
        const auto found = files.find(path);
        if (found == files.end())
            throw platform::FileError("missing: " + path);
        return found->second;
    }
    void failIfUnwritable(const std::string &path) const
    {
        if (unwritable.count(path))
            throw platform::FileError("cannot write: " + path);
    }
};

class RecordingObserver final : public CopyRunObserver {
public:
    std::vector<std::string> messages;
    std::vector<std::size_t> starts;
    std::vector<std::string> shownNames;
    std::vector<std::string> handled; // every book as its stub is begun
    std::vector<std::size_t> writtenCounts;

    void showMessage(const std::string &text) override { messages.push_back(text); }
    void stubsStarting(std::size_t count) override { starts.push_back(count); }
    void handlingStub(std::string_view shownName) override { handled.emplace_back(shownName); }
    void stubWritten(std::string_view shownName, std::size_t written, std::size_t count) override
    {
        shownNames.emplace_back(shownName);
        writtenCounts.push_back(written);
        lastCount = count;
    }
    bool cancelRequested() override { return checks++ >= stopAtCheck; }
    std::size_t lastCount = 0;
    std::size_t checks = 0;                                 // cancel checks so far
    std::size_t stopAtCheck = static_cast<std::size_t>(-1); // the check that cancels
};

} // namespace integrator::testing
