#include "platform/files.h"

#include "errortext.h"
#include "handle.h"
#include "platform/filehandle.h"
#include "platform/nativepath.h"
#include "platform/temporaryfile.h"
#include "wide.h"

#include <filesystem>
#include <vector>

#include <windows.h>

namespace platform {
namespace {

constexpr std::string_view kReachesAnotherFile = "השם מוביל לקובץ אחר שכבר נמצא בתיקיה: ";
// A name's UTF-16 units in every file system Windows writes; a whole "\\?\" path's.
constexpr std::size_t kMaxNameUnits = 255;
constexpr std::size_t kMaxPathUnits = 32767;

int lastError()
{
    return static_cast<int>(GetLastError());
}

std::string folderOf(const std::string &path)
{
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return ".\\";
    return path.substr(0, cut + 1);
}

std::string fileNameOf(const std::string &path)
{
    return std::string(nativeFileName(path));
}

DWORD attributesOf(const std::string &nativePath)
{
    return nativePath.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(widePath(nativePath).c_str());
}

// A read-only file is the reader's wish that it stays as it is: it is reported, never
// replaced (Wine's MoveFileExW would replace it).
void refuseReadOnly(const std::string &target)
{
    const DWORD attributes = attributesOf(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throwFileError(kCannotWriteFile, target, ERROR_ACCESS_DENIED);
}

} // namespace

namespace temporaryfile {

unsigned long currentProcessId()
{
    return GetCurrentProcessId();
}

std::string besideTarget(const std::string &target, std::string_view name)
{
    return folderOf(target).append(name);
}

std::vector<std::string> namesBeside(const std::string &target, std::string_view prefix)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW(widePath(folderOf(target) + std::string(prefix) + "*.tmp").c_str(), &found));
    if (!search)
        return names;
    do
        names.push_back(narrow(found.cFileName));
    while (FindNextFileW(search.get(), &found));
    return names;
}

bool processRuns(unsigned long id)
{
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id)));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // denied: it runs, as someone else
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void removeUnlessInUse(const std::string &path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES
        || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return;
    // Opened for deletion without sharing, which Windows refuses while another handle is
    // open; deleted as this handle closes, at the end of the turn.
    const KernelHandle leftover(CreateFileW(widePath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

Made makeLocked(const std::string &path, const std::string &)
{
    // Held open without sharing until it is closed right before the rename: no other
    // write opens it for deletion meanwhile.
    Made made;
    made.file = FileHandle(
        CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!made.file) {
        made.error = lastError();
        made.nameTaken = made.error == ERROR_FILE_EXISTS;
    }
    return made;
}

int flush(const FileHandle &file)
{
    return FlushFileBuffers(file.get()) ? 0 : lastError();
}

void renameOver(const std::string &from, const std::string &target)
{
    // A reader (another opener, a virus scanner, a backup) holding the old file open
    // without sharing its deletion refuses the rename for that moment: the rename is
    // tried again for about two seconds before it counts as failed.
    const std::wstring wideFrom = widePath(from);
    const std::wstring wideTarget = widePath(target);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(wideFrom.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        const DWORD error = GetLastError();
        // A folder in the file's place is refused at once, never waited for.
        if (error == ERROR_ACCESS_DENIED && folderExists(target))
            throwFileError(kCannotWriteFile, target, static_cast<int>(kErrorDirectoryNotSupported));
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
            || attempt == 200)
            throwFileError(kCannotWriteFile, target, static_cast<int>(error));
        Sleep(10);
    }
}

} // namespace temporaryfile

int removeFile(const std::string &nativePath)
{
    return DeleteFileW(widePath(nativePath).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : lastError();
}

bool folderExists(const std::string &nativePath)
{
    const DWORD attributes = attributesOf(nativePath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const std::string &nativePath)
{
    const DWORD attributes = attributesOf(nativePath);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_DEVICE);
}

std::optional<std::string> storedFileName(const std::string &nativePath)
{
    const std::wstring path = widePath(nativePath);
    if (nativePath.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    std::wstring longPath(MAX_PATH, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (length >= longPath.size()) {
        longPath.resize(length + 1);
        length = GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    }
    if (length > 0 && length < longPath.size()) {
        longPath.resize(length);
        while (longPath.size() > 1 && (longPath.back() == L'\\' || longPath.back() == L'/'))
            longPath.pop_back();
        return narrow(std::wstring_view(longPath).substr(longPath.find_last_of(L"\\/") + 1));
    }
    // The folder's entry itself, where the long form cannot be had.
    WIN32_FIND_DATAW found;
    if (!FindHandle(FindFirstFileW(path.c_str(), &found)))
        return fileNameOf(nativePath);
    return narrow(found.cFileName);
}

void refuseAnotherFilesName(const std::string &nativePath, std::string_view what)
{
    const auto stored = storedFileName(nativePath);
    if (!stored)
        return;
    const std::wstring meant = widen(fileNameOf(nativePath));
    const std::wstring kept = widen(*stored);
    // Compared as the file system compares names: every letter case alike.
    if (CompareStringOrdinal(meant.c_str(), static_cast<int>(meant.size()), kept.c_str(), static_cast<int>(kept.size()),
                             TRUE)
        == CSTR_EQUAL)
        return;
    throw FileError(std::string(what) + ": " + pathForMessage(nativePath) + "\n" + std::string(kReachesAnotherFile)
                    + pathForMessage(*stored));
}

void refuseTooLongName(const std::string &nativePath, std::string_view what)
{
    if (widen(fileNameOf(nativePath)).size() > kMaxNameUnits || widePath(nativePath).size() > kMaxPathUnits)
        throwFileError(what, nativePath, ERROR_FILENAME_EXCED_RANGE);
}

void writeFileAtomically(const std::string &nativePath, std::string_view bytes)
{
    refuseTooLongName(nativePath, kCannotWriteFile);
    refuseAnotherFilesName(nativePath, kCannotWriteFile);
    refuseReadOnly(nativePath);
    TemporaryFile temporary(nativePath);
    writeAll(temporary.file(), bytes, nativePath);
    temporary.commit();
}

void copyFile(const std::string &sourceNative, const std::string &targetNative, CopyMode mode)
{
    const FileHandle source = openRegularFile(sourceNative);
    refuseTooLongName(targetNative, kCannotCreateFile);
    refuseAnotherFilesName(targetNative, kCannotWriteFile);
    if (mode == CopyMode::Atomically) {
        refuseReadOnly(targetNative);
        TemporaryFile temporary(targetNative);
        copyRest(source, temporary.file(), sourceNative, targetNative);
        temporary.commit();
        return;
    }
    FileHandle target(CreateFileW(widePath(targetNative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target)
        throwFileError(kCannotCreateFile, targetNative, lastError());
    copyRest(source, target, sourceNative, targetNative);
    if (const int closeError = target.closeChecked())
        throwFileError(kCannotWriteFile, targetNative, closeError);
}

void forceDirectories(const std::string &nativePath)
{
    // Each missing folder from the top down, through the long-path form: no cut at
    // 248 characters, which the C runtime's mkdir has.
    std::string path = nativePath;
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    std::vector<std::string> missing;
    while (!path.empty() && !folderExists(path)) {
        missing.push_back(path);
        const auto cut = path.find_last_of("\\/");
        if (cut == std::string::npos || cut < 2)
            break;
        path.resize(cut == 2 ? 3 : cut); // "C:\" stays a root
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        if (!CreateDirectoryW(widePath(*folder).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            throwFileError(kCannotCreateFolder, nativePath, lastError());
    if (!folderExists(nativePath))
        throwFileError(kCannotCreateFolder, nativePath, ERROR_CANNOT_MAKE);
}

std::string ownExecutablePath()
{
    // The buffer grows until the whole path fits: no cut at 260 characters.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            throwFileError("לא נמצא קובץ התוכנית עצמה", "", lastError());
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        if (buffer.size() >= 32768 * 2)
            throwFileError("לא נמצא קובץ התוכנית עצמה", "", ERROR_INSUFFICIENT_BUFFER);
        buffer.resize(buffer.size() * 2);
    }
}

std::string currentFolder()
{
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0)
        return ".";
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed)
        return ".";
    buffer.resize(length);
    return narrow(buffer);
}

} // namespace platform
