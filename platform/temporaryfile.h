#pragma once
// The temporary file through which files.h writes and copies a file whole: made beside
// the target under a name of temporaryname.h, the leftovers of earlier, killed writes of
// the same file cleared first, and renamed over the target once it is written and
// flushed; removed again if it never is. Only making, locking and renaming the file
// differ per system; they are the steps below, in posix/files.cpp and windows/files.cpp.
// Internal to the platform library.
#include "platform/filehandle.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TemporaryFile {
public:
    // FileError naming target when no temporary file can be made beside it.
    explicit TemporaryFile(const std::string &target);
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile();

    const FileHandle &file() const { return m_file; }
    const std::string &path() const { return m_path; }
    // Flushed, closed and renamed over the target; a FileError naming the target when
    // any of it fails, and the temporary file is removed then.
    void commit();

private:
    std::string m_target;
    std::string m_path;
    FileHandle m_file;
    // Where the system needs one: a second handle that keeps the file locked until after
    // the rename, so that no other write takes it for a leftover meanwhile.
    FileHandle m_lock;
    bool m_committed = false;
};

// The steps each system takes its own way.
namespace temporaryfile {

unsigned long currentProcessId();

// The path of a file called name in the folder of target.
std::string besideTarget(const std::string &target, std::string_view name);
// The names in target's folder that start with prefix (any other may come too).
std::vector<std::string> namesBeside(const std::string &target, std::string_view prefix);
bool processRuns(unsigned long id);
// Removes a leftover (a native path) unless a program still holds it open or locked, or
// it is no regular file.
void removeUnlessInUse(const std::string &path);

struct Made {
    FileHandle file;
    FileHandle lock;        // where the system needs a handle of its own to keep the lock
    int error = 0;          // the system's error when none was made
    bool nameTaken = false; // the name is another file's (or went meanwhile): try another
};
// Makes a new file at path, never opening one that is there, locked for this write and
// with the permissions a copy of target should have.
Made makeLocked(const std::string &path, const std::string &target);
// Puts the file's bytes on the disk: the system's error, 0 when there was none.
int flush(const FileHandle &file);
// Renames the written file at from over target; a FileError naming target when it fails.
void renameOver(const std::string &from, const std::string &target);

} // namespace temporaryfile

} // namespace platform
