#include "platform/copysource.h"

#include "platform/files.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The kernel copy is refused by these file system pairings; the buffer then serves.
bool kernelCopyUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace

CopySource::CopySource(const std::string &nativePath) : m_path(nativePath)
{
    m_file = openRegularFile(nativePath, &m_size);
    struct stat info {};
    if (::fstat(m_file.get(), &info) != 0)
        throwFileError(kCannotReadFile, nativePath, errno);
    // Like cp: the source's permission bits (a stub stays executable), writable by its
    // owner so that the next install can replace it; the umask applies on creation.
    m_mode = static_cast<std::uint32_t>((info.st_mode & 0777) | 0200);
}

FileHandle CopySource::createTarget(const std::string &targetNative) const
{
    // A name that cannot be unlinked (a folder, a folder without write access) gives
    // the clearer reason of the two.
    const int removeError = removeFile(targetNative);
    int fd;
    do
        fd = ::open(targetNative.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(m_mode));
    while (fd < 0 && errno == EINTR);
    FileHandle target(fd);
    if (!target)
        throwFileError(kCannotCreateFile, targetNative, removeError ? removeError : errno);
    return target;
}

void CopySource::copyBytes(const FileHandle &target, const std::string &targetNative)
{
    if (m_kernelCopy) {
        loff_t offset = 0; // the source's own position never moves
        while (static_cast<std::uint64_t>(offset) < m_size) {
            const ssize_t n = ::copy_file_range(m_file.get(), &offset, target.get(), nullptr,
                                                static_cast<size_t>(m_size - static_cast<std::uint64_t>(offset)), 0);
            if (n > 0)
                continue;
            if (n == 0)
                return; // the source shrank since it was opened
            if (errno == EINTR)
                continue;
            if (offset != 0 || !kernelCopyUnsupported(errno))
                throwFileError(kCannotWriteFile, targetNative, errno);
            m_kernelCopy = false;
            break;
        }
        if (m_kernelCopy)
            return;
    }
    readBytes();
    writeAll(target, m_bytes, targetNative);
}

} // namespace platform
