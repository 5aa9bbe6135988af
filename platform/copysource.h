#pragma once
// A file opened once and copied to many targets: the per-book stubs of an install
// are tens of thousands of full copies of one small program.
//
// Every target is a fresh, independent file: whatever stood at its name before (a
// file, a hard link, a symbolic link, a program that is running) is unlinked first
// and a new file is created exclusively. So a copy never writes through a link into
// some other file, and a target that happens to be the source's own name cannot
// empty the source (the source stays open and readable under its old inode).
//
// The bytes go through the kernel (copy_file_range) where the file systems offer
// it, else through a buffer read once from the source (on Windows always the buffer).
#include "filehandle.h"

#include <cstdint>
#include <string>

namespace platform {

class CopySource {
public:
    // Opens a regular file for reading (FileError when it cannot be opened).
    explicit CopySource(const std::string &nativePath);
    ~CopySource() = default;
    CopySource(const CopySource &) = delete;
    CopySource &operator=(const CopySource &) = delete;

    // Writes a full copy of the source, from its first byte, to targetNative, with the
    // source's permission bits (writable by the owner, less the umask). On failure the
    // partial target is removed and a FileError names the target and the reason.
    void copyTo(const std::string &targetNative);

    std::uint64_t size() const { return m_size; }

private:
    // Clears the name and creates the target exclusively (FileError when it cannot).
    FileHandle createTarget(const std::string &targetNative) const;
    void copyBytes(const FileHandle &target, const std::string &targetNative);
    void readBytes();

    std::string m_path;
    FileHandle m_file;
    std::uint64_t m_size = 0;
    std::uint32_t m_mode = 0; // permission bits of the copies (where the system has them)
    bool m_kernelCopy = true;
    std::string m_bytes; // the source's content, once the kernel copy is not available
};

} // namespace platform
