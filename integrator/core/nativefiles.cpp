#include "integrator/core/nativefiles.h"

#include "platform/codec.h"
#include "platform/copysource.h"
#include "platform/files.h"
#include "platform/writepermission.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#ifdef _WIN32
#include "platform/windows/wide.h"
#include <windows.h>
#endif

namespace integrator {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;

// A native folder's real form, junctions and links resolved; nothing when it does not exist.
std::optional<std::string> realPathOf(const std::string &nativePath)
{
    const HANDLE handle = CreateFileW(platform::widePath(nativePath).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    CloseHandle(handle);
    if (length == 0 || length >= buffer.size())
        return std::nullopt;
    buffer.resize(length);
    if (buffer.starts_with(LR"(\\?\)"))
        buffer.erase(0, 4);
    std::string text = platform::narrow(buffer);
    for (char &c : text) // the drive letter and ASCII names in one case: Windows does not tell them apart
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
#else
constexpr char kSeparator = '/';
constexpr int kAccessDenied = EACCES;

// A native path's real form, symbolic links resolved; nothing when it does not exist.
std::optional<std::string> realPathOf(const std::string &nativePath)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(nativePath.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}
#endif

bool isInside(const std::string &realPath, const std::string &realFolder)
{
    if (realFolder == "/" || (realFolder.size() == 3 && realFolder[1] == ':'))
        return true;
    return realPath == realFolder
        || (realPath.size() > realFolder.size() && realPath.compare(0, realFolder.size(), realFolder) == 0
            && realPath[realFolder.size()] == kSeparator);
}

// "\" becomes the native separator; the bytes become UTF-8.
std::string nativeTail(std::string_view windowsTail)
{
    std::string tail = platform::win1255ToUtf8(windowsTail);
    for (char &c : tail)
        if (c == '\\')
            c = kSeparator;
    return tail;
}

// A file the user made read-only stays as it is: replacing it through a new file and a
// rename (or an unlink) would need only the folder's permission.
void refuseReadOnly(const std::string &nativeTarget)
{
    if (!platform::writePermitted(nativeTarget))
        platform::throwFileError("לא ניתן לכתוב את הקובץ", nativeTarget, kAccessDenied);
}

class NativeStubWriter final : public StubWriter {
public:
    NativeStubWriter(const std::string &sourceNative, std::optional<std::string> targetFolderNative,
                     std::string targetFolderShown)
        : m_source(sourceNative)
        , m_targetFolder(std::move(targetFolderNative))
        , m_targetFolderShown(std::move(targetFolderShown))
    {
    }

    void writeStub(const std::string &relativePath) override
    {
        if (!m_targetFolder)
            throw platform::FileError("הכונן של התיקיה אינו קיים: " + m_targetFolderShown);
        const std::string target = *m_targetFolder + nativeTail(relativePath);
        if (relativePath.find_first_of("\\/") != std::string::npos)
            checkFolderOf(target);
        refuseReadOnly(target);
        m_source.copyTo(target);
    }

    std::optional<std::string> storedName(const std::string &relativePath) override
    {
        if (!m_targetFolder)
            return std::nullopt;
        const auto stored = platform::storedFileName(*m_targetFolder + nativeTail(relativePath));
        if (!stored)
            return std::nullopt;
        return platform::utf8ToWin1255(*stored);
    }

private:
    // A stub in a sub-folder must not reach outside the target through a link. A
    // folder that does not exist is left to the copy, which tells that it is missing.
    void checkFolderOf(const std::string &target)
    {
        if (!m_realTargetFolder) {
            m_realTargetFolder = realPathOf(*m_targetFolder);
            if (!m_realTargetFolder)
                return;
        }
        const auto realFolder = realPathOf(target.substr(0, target.find_last_of(kSeparator)));
        if (realFolder && !isInside(*realFolder, *m_realTargetFolder))
            throw platform::FileError("התיקיה " + *realFolder + " נמצאת מחוץ לתיקיה " + m_targetFolderShown);
    }

    platform::CopySource m_source;
    std::optional<std::string> m_targetFolder;
    std::string m_targetFolderShown;
    std::optional<std::string> m_realTargetFolder;
};

} // namespace

NativeCopyRunFiles::NativeCopyRunFiles(platform::DriveTable drives) : m_drives(std::move(drives)) {}

std::string NativeCopyRunFiles::native(const std::string &path) const
{
    if (auto nativePath = platform::toNativePath(path, m_drives))
        return std::move(*nativePath);
    throw platform::FileError("הכונן אינו קיים: " + platform::win1255ToUtf8(path));
}

platform::LineText NativeCopyRunFiles::readLines(const std::string &path)
{
    return platform::readLineFile(native(path));
}

void NativeCopyRunFiles::writeLines(const std::string &path, const platform::LineText &text)
{
    const std::string target = native(path);
    refuseReadOnly(target);
    platform::writeLineFile(target, text);
}

bool NativeCopyRunFiles::forceDirectories(const std::string &folder)
{
    try {
        const std::string nativeFolder = native(folder);
        platform::forceDirectories(nativeFolder);
        return platform::folderExists(nativeFolder);
    } catch (const platform::FileError &) {
        return false;
    }
}

void NativeCopyRunFiles::copyFile(const std::string &source, const std::string &target)
{
    const std::string nativeTarget = native(target);
    refuseReadOnly(nativeTarget);
    platform::copyFile(native(source), nativeTarget, platform::CopyMode::Atomically);
}

std::unique_ptr<StubWriter> NativeCopyRunFiles::openStubSource(const std::string &source, const std::string &targetFolder)
{
    return std::make_unique<NativeStubWriter>(native(source), platform::toNativePath(targetFolder, m_drives),
                                              shownPath(targetFolder));
}

std::string NativeCopyRunFiles::shownPath(const std::string &path)
{
    if (auto nativePath = platform::toNativePath(path, m_drives))
        return std::move(*nativePath);
    return platform::win1255ToUtf8(path);
}

} // namespace integrator
