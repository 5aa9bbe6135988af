#include "platform/filehandle.h"

#include "platform/files.h"
#include "wide.h"

#include <utility>

#include <windows.h>

namespace platform {

FileHandle::Native FileHandle::none()
{
    return INVALID_HANDLE_VALUE;
}

void FileHandle::reset()
{
    if (m_native != none())
        CloseHandle(std::exchange(m_native, none()));
}

int FileHandle::closeChecked()
{
    if (m_native == none())
        return 0;
    return CloseHandle(std::exchange(m_native, none())) ? 0 : static_cast<int>(GetLastError());
}

FileHandle openRegularFile(const std::string &nativePath, std::uint64_t *size)
{
    // Others may read, replace or delete the file while it is open: the programs
    // replace a data file by renaming over it.
    FileHandle file(CreateFileW(widePath(nativePath).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throwFileError(kCannotOpenFile, nativePath, static_cast<int>(GetLastError()));
    // A console, a pipe or another device is no data file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throwFileError(kCannotReadFile, nativePath, ERROR_BAD_FILE_TYPE);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length))
        throwFileError(kCannotReadFile, nativePath, static_cast<int>(GetLastError()));
    if (size)
        *size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

std::size_t readSome(const FileHandle &file, char *buffer, std::size_t size, const std::string &pathForErrors)
{
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(file.get(), buffer, want, &n, nullptr))
        throwFileError(kCannotReadFile, pathForErrors, static_cast<int>(GetLastError()));
    return n;
}

std::size_t readSomeAt(const FileHandle &file, char *buffer, std::size_t size, std::uint64_t offset,
                       const std::string &pathForErrors)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(file.get(), buffer, want, &n, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        throwFileError(kCannotReadFile, pathForErrors, static_cast<int>(GetLastError()));
    }
    return n;
}

int fileTooLargeError()
{
    return ERROR_FILE_TOO_LARGE;
}

void writeAll(const FileHandle &file, std::string_view bytes, const std::string &pathForErrors)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr))
            throwFileError(kCannotWriteFile, pathForErrors, static_cast<int>(GetLastError()));
        bytes.remove_prefix(written);
    }
}

MappedFile::MappedFile(const std::string &nativePath)
{
    // Read, not mapped: Windows refuses to rename a new file over one whose mapped view
    // is open, and the opener writes its list back while it still holds what it read
    // (as does a second opener started at the same moment).
    m_copy = readWholeFile(nativePath);
}

MappedFile::~MappedFile() = default;

} // namespace platform
