#include "opener/core/desktopsystem.h"

#include "booklist/booklist.h"
#include "opener/core/messagebox.h"

#include "platform/codec.h"
#include "platform/failurereason.h"
#include "platform/filehandle.h"
#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/process.h"

namespace opener {

DesktopSystem::DesktopSystem(platform::DriveTable drives, std::string title)
    : m_drives(std::move(drives)), m_title(std::move(title))
{
}

namespace {

// The list as mapped by the platform layer.
class MappedBytes final : public FileBytes {
public:
    explicit MappedBytes(const std::string &nativePath) : m_file(nativePath) {}
    std::string_view bytes() const override { return m_file.bytes(); }

private:
    platform::MappedFile m_file;
};

} // namespace

std::unique_ptr<FileBytes> DesktopSystem::readFile(const std::string &nativePath)
{
    return std::make_unique<MappedBytes>(nativePath);
}

void DesktopSystem::replaceFile(const std::string &nativePath, std::string_view bytes)
{
    platform::writeFileAtomically(nativePath, bytes);
}

bool DesktopSystem::folderExists(std::string_view windowsPath)
{
    return platform::windowsFolderExists(windowsPath, m_drives);
}

void DesktopSystem::openDocument(std::string_view windowsPath)
{
    const auto nativePath = platform::toNativePath(windowsPath, m_drives);
    if (!nativePath) // the drive went away since its folder was found
        platform::throwFileError(platform::kCannotOpenFile, platform::win1255ToUtf8(windowsPath),
                                 platform::noSuchDriveError());
    // The same words as the browser's, naming the book's file as the list does. On
    // Windows the shell has told the reader itself when it could not open the file.
    const std::string text =
        platform::bookOpenFailureText(platform::openWithShell(*nativePath), platform::win1255ToUtf8(windowsPath));
    if (!text.empty())
        throw platform::FileError(text);
}

void DesktopSystem::showMessage(std::string_view caption, std::string_view text)
{
    showMessageBox(platform::win1255ToUtf8(caption), platform::win1255ToUtf8(text), platform::MessageIcon::None);
}

void DesktopSystem::reportError(std::string_view text)
{
    showMessageBox(m_title, text, platform::MessageIcon::Stop);
}

std::string bookListPathBeside(std::string_view ownNativePath)
{
    return platform::nativePathBeside(ownNativePath, platform::win1255ToUtf8(booklist::bookListFileName));
}

} // namespace opener
