#include "platform/copysource.h"

#include "platform/files.h"
#include "wide.h"

#include <windows.h>

namespace platform {

CopySource::CopySource(const std::string &nativePath) : m_path(nativePath)
{
    m_file = openRegularFile(nativePath, &m_size);
    m_kernelCopy = false;
}

void CopySource::copyTo(const std::string &targetNative)
{
    // A name that reaches a file of another name (by its 8.3 short name) would remove
    // that file: it is refused before anything is touched.
    refuseTooLongName(targetNative, "לא ניתן ליצור את הקובץ");
    refuseAnotherFilesName(targetNative, "לא ניתן לכתוב את הקובץ");
    // Whatever stood at the name goes first, so the copy is a file of its own. A
    // read-only leftover of an earlier install is made writable to be removed.
    const std::wstring target = widePath(targetNative);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    DWORD deleteError = 0;
    if (!DeleteFileW(target.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        deleteError = GetLastError();
    FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throwFileError("לא ניתן ליצור את הקובץ", targetNative,
                       static_cast<int>(deleteError ? deleteError : GetLastError()));
    try {
        copyBytes(file, targetNative);
    } catch (...) {
        file.reset();
        DeleteFileW(target.c_str());
        throw;
    }
    if (const int error = file.closeChecked()) {
        DeleteFileW(target.c_str());
        throwFileError("לא ניתן לכתוב את הקובץ", targetNative, error);
    }
}

void CopySource::copyBytes(const FileHandle &target, const std::string &targetNative)
{
    readBytes();
    writeAll(target, m_bytes, targetNative);
}

void CopySource::readBytes()
{
    if (m_bytes.size() == m_size)
        return;
    m_bytes.resize(static_cast<size_t>(m_size));
    size_t filled = 0;
    while (filled < m_bytes.size()) {
        // From the start, whatever the handle's position: the bytes are read once.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(filled);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(filled) >> 32);
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(m_bytes.size() - filled, 1u << 30));
        if (!ReadFile(m_file.get(), m_bytes.data() + filled, want, &n, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            throwFileError("לא ניתן לקרוא את הקובץ", m_path, static_cast<int>(GetLastError()));
        }
        if (n == 0)
            break;
        filled += n;
    }
    m_bytes.resize(filled);
    m_size = filled;
}

} // namespace platform
