/*
 * Implements the Linux half of the file handle. Descriptors use -1 for none; opening refuses
 * anything but a regular file; reads and writes retry after EINTR, and every other failure becomes
 * a FileError naming the path. closeChecked differs from reset only in returning close's error.
 * MappedFile opens through openRegularFile and falls back to readWholeFile when nothing is mapped.
 */
#include "platform/filehandle.h"

#include "platform/files.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileHandle::Native FileHandle::none()
{
    return -1;
}

void FileHandle::reset()
{
    if (m_native >= 0)
        ::close(std::exchange(m_native, none()));
}

int FileHandle::closeChecked()
{
    if (m_native < 0)
        return 0;
    return ::close(std::exchange(m_native, none())) == 0 ? 0 : errno;
}

FileHandle openRegularFile(const std::string &nativePath, std::uint64_t *size)
{
    int fd;
    do
        fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    FileHandle file(fd);
    if (!file)
        throwFileError(kCannotOpenFile, nativePath, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throwFileError(kCannotReadFile, nativePath, errno);
    if (!S_ISREG(info.st_mode))
        throwFileError(kCannotReadFile, nativePath, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    if (size)
        *size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

std::size_t readSome(const FileHandle &file, char *buffer, std::size_t size, const std::string &pathForErrors)
{
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throwFileError(kCannotReadFile, pathForErrors, errno);
    }
}

std::size_t readSomeAt(const FileHandle &file, char *buffer, std::size_t size, std::uint64_t offset,
                       const std::string &pathForErrors)
{
    for (;;) {
        const ssize_t n = ::pread(file.get(), buffer, size, static_cast<off_t>(offset));
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throwFileError(kCannotReadFile, pathForErrors, errno);
    }
}

int fileTooLargeError()
{
    return EFBIG;
}

void writeAll(const FileHandle &file, std::string_view bytes, const std::string &pathForErrors)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(kCannotWriteFile, pathForErrors, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

MappedFile::MappedFile(const std::string &nativePath)
{
    std::uint64_t size = 0;
    // The descriptor closes when the constructor returns, and the mapping stays valid without it.
    const FileHandle file = openRegularFile(nativePath, &size);
    if (size > 0) {
        void *address = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, file.get(), 0);
        if (address != MAP_FAILED) {
            m_address = address;
            m_size = static_cast<size_t>(size);
            return;
        }
    }
    m_copy = readWholeFile(nativePath);
}

MappedFile::~MappedFile()
{
    if (m_address)
        ::munmap(m_address, m_size);
}

} // namespace platform
