/*
 * Turns the copy run's Windows-form paths into native ones through the drive table and carries out
 * its reads, writes, folder creation and copies through the platform layer. native() throws a
 * FileError when no drive maps a path, so each operation fails before touching a file.
 * openStubSource builds a NativeStubWriter that holds the opened stub source, the native target
 * folder (or nothing when its drive is missing) and the folder's shown form for messages; the
 * writer then copies the source once per stub. Every write first refuses a read-only target.
 */
#include "integrator/core/nativefiles.h"

#include "platform/codec.h"
#include "platform/copysource.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/writepermission.h"

#include <memory>
#include <optional>

namespace integrator {
namespace {

class NativeStubWriter final : public StubWriter {
public:
    NativeStubWriter(const std::string &sourceNative, std::optional<std::string> targetFolderNative,
                     std::string targetFolderShown)
        : m_source(sourceNative),
          m_targetFolder(std::move(targetFolderNative)),
          m_targetFolderShown(std::move(targetFolderShown))
    {
    }

    void writeStub(const std::string &relativePath) override
    {
        // A missing drive is reported only when a stub is written, so opening the stub source
        // still succeeds.
        if (!m_targetFolder)
            throw platform::FileError("הכונן של התיקיה אינו קיים: " + m_targetFolderShown);
        const std::string target = *m_targetFolder + platform::toNativeForm(relativePath);
        // A path without a separator lies directly in the target folder, so only a path with one
        // is checked for links.
        if (relativePath.find_first_of("\\/") != std::string::npos)
            checkFolderOf(target);
        platform::refuseReadOnlyFile(target);
        m_source.copyTo(target);
    }

    std::optional<std::string> storedName(const std::string &relativePath) override
    {
        if (!m_targetFolder)
            return std::nullopt;
        // The file's name as stored on disk, given back in the run's code page; nothing when the
        // drive or the stored name is missing.
        const auto stored = platform::storedFileName(*m_targetFolder + platform::toNativeForm(relativePath));
        if (!stored)
            return std::nullopt;
        return platform::utf8ToWin1255(*stored);
    }

private:
    // A stub in a sub-folder must not reach outside the target through a link. A
    // folder that does not exist is left to the copy, which tells that it is missing.
    void checkFolderOf(const std::string &target)
    {
        // Resolved once per writer and cached; while it cannot be resolved it stays empty, the
        // check is skipped, and the next stub tries again.
        if (!m_realTargetFolder) {
            m_realTargetFolder = platform::realPath(*m_targetFolder);
            if (!m_realTargetFolder)
                return;
        }
        // The stub's folder is the target up to its last native separator, so "…/t/a/b.pdf" gives
        // "…/t/a".
        const auto realFolder = platform::realPath(target.substr(0, target.find_last_of(platform::nativeSeparator())));
        if (realFolder && !platform::isInsideFolder(*realFolder, *m_realTargetFolder))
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
    platform::refuseReadOnlyFile(target);
    platform::writeLineFile(target, text);
}

bool NativeCopyRunFiles::forceDirectories(const std::string &folder)
{
    try {
        const std::string nativeFolder = native(folder);
        platform::forceDirectories(nativeFolder);
        // Success is judged by whether the folder exists afterwards; an unmapped drive gives false
        // instead of an exception.
        return platform::folderExists(nativeFolder);
    } catch (const platform::FileError &) {
        return false;
    }
}

void NativeCopyRunFiles::copyFile(const std::string &source, const std::string &target)
{
    const std::string nativeTarget = native(target);
    platform::refuseReadOnlyFile(nativeTarget);
    platform::copyFile(native(source), nativeTarget, platform::CopyMode::Atomically);
}

std::unique_ptr<StubWriter> NativeCopyRunFiles::openStubSource(const std::string &source,
                                                               const std::string &targetFolder)
{
    // toNativePath instead of native(), so a missing target drive does not throw here.
    return std::make_unique<NativeStubWriter>(native(source), platform::toNativePath(targetFolder, m_drives),
                                              shownPath(targetFolder));
}

std::string NativeCopyRunFiles::shownPath(const std::string &path)
{
    if (auto nativePath = platform::toNativePath(path, m_drives))
        return std::move(*nativePath);
    // With no drive to map the path, messages show the Windows form converted to UTF-8.
    return platform::win1255ToUtf8(path);
}

} // namespace integrator
