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

FileHandle CopySource::createTarget(const std::string &targetNative) const
{
    // A name that reaches a file of another name (by its 8.3 short name) would remove
    // that file: it is refused before anything is touched.
    refuseTooLongName(targetNative, kCannotCreateFile);
    refuseAnotherFilesName(targetNative, kCannotWriteFile);
    // Whatever stood at the name goes first, so the copy is a file of its own. A
    // read-only leftover of an earlier install is made writable to be removed.
    const std::wstring target = widePath(targetNative);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    const int removeError = removeFile(targetNative);
    FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throwFileError(kCannotCreateFile, targetNative, removeError ? removeError : static_cast<int>(GetLastError()));
    return file;
}

void CopySource::copyBytes(const FileHandle &target, const std::string &targetNative)
{
    readBytes();
    writeAll(target, m_bytes, targetNative);
}

} // namespace platform
