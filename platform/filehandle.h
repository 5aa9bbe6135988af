#pragma once
// Open files, owned: the one place that holds the operating system's file handles.
// Everything that reads or writes a file by hand goes through these.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class FileHandle {
public:
#ifdef _WIN32
    using Native = void *; // a HANDLE
#else
    using Native = int; // a file descriptor
#endif
    // The value that holds no file (-1 on both systems: INVALID_HANDLE_VALUE, no descriptor).
    static Native none();

    FileHandle() = default;
    explicit FileHandle(Native native) : m_native(native) {}
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    FileHandle(FileHandle &&other) noexcept : m_native(other.release()) {}
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_native = other.release();
        }
        return *this;
    }
    ~FileHandle()
    {
        reset();
    }

    Native get() const
    {
        return m_native;
    }
    // Gives up the file without closing it.
    Native release() noexcept
    {
        const Native native = m_native;
        m_native = none();
        return native;
    }
    explicit operator bool() const
    {
        return m_native != none();
    }
    void reset();
    // Closes the file and gives the system's error of the close, 0 when there was none
    // (a network file system may report a failed write only here).
    int closeChecked();

private:
    Native m_native = none();
};

// Opens a regular file for reading. A folder, a device or a FIFO in its place is a
// FileError at once, without waiting for a writer (a FIFO could block forever, a device
// never end). size, when given, receives the file's size.
FileHandle openRegularFile(const std::string &nativePath, std::uint64_t *size = nullptr);

// Writes every byte or throws a FileError that names pathForErrors.
void writeAll(const FileHandle &file, std::string_view bytes, const std::string &pathForErrors);

// Reads at most size bytes at the file's position; 0 at its end. A failure is a FileError
// that names pathForErrors.
std::size_t readSome(const FileHandle &file, char *buffer, std::size_t size, const std::string &pathForErrors);

// Copies the rest of from, from its position on, to to's position, through a buffer. A
// failure is a FileError that names sourceForErrors or targetForErrors.
void copyRest(const FileHandle &from, const FileHandle &to, const std::string &sourceForErrors,
              const std::string &targetForErrors);

// Reads at most size bytes from offset on, whatever the file's position; 0 at its end. A
// failure is a FileError that names pathForErrors.
std::size_t readSomeAt(const FileHandle &file, char *buffer, std::size_t size, std::uint64_t offset,
                       const std::string &pathForErrors);

// This system's error number for a file larger than a reader takes (EFBIG,
// ERROR_FILE_TOO_LARGE).
int fileTooLargeError();

// A whole regular file, read-only. On Linux it is mapped: its pages come from the file
// cache without copying, and since the programs replace their data files by renaming a
// new file over the old one, never by cutting one in place, the mapped bytes stay as
// they were read (an empty file, or one that cannot be mapped, is read). On Windows it
// is read, because a file with an open view cannot be renamed over.
class MappedFile {
public:
    explicit MappedFile(const std::string &nativePath); // FileError when it cannot be read
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile();
    std::string_view bytes() const
    {
        return m_address ? std::string_view(static_cast<const char *>(m_address), m_size) : std::string_view(m_copy);
    }

private:
    void *m_address = nullptr;
    std::size_t m_size = 0;
    std::string m_copy;
};

} // namespace platform
