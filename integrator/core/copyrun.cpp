#include "integrator/core/copyrun.h"

#include "opener/core/booklist.h"
#include "opener/core/stubname.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/winpath.h"

namespace integrator {
namespace {

std::string quotedBook(std::string_view bookName)
{
    return "\"" + platform::win1255ToUtf8(bookName) + "\"";
}

std::string stubFailure(std::string_view bookName, const std::string &reason)
{
    return "אין אפשרות ליצור את הקובץ של הספר " + quotedBook(bookName) + "\n" + reason;
}

} // namespace

std::string targetFolderOf(std::string_view chosenFolder, bool intoSubFolder)
{
    std::string folder(chosenFolder);
    folder += '\\';
    if (intoSubFolder)
        folder += kSubFolderName;
    return folder;
}

std::string booksFolderLine(std::string_view driveText)
{
    std::string line(driveText);
    line += kBooksFolderTail;
    return line;
}

std::string stubPathOf(std::string_view stubPrefix, std::string_view bookName)
{
    // Only the last part is a file name; a "\" in the name leads into a sub-folder.
    const auto cut = bookName.find_last_of('\\');
    const std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    std::string path;
    path.reserve(stubPrefix.size() + bookName.size() + 4);
    path.append(stubPrefix).append(bookName.substr(0, nameStart));
    path.append(opener::stubStem(bookName.substr(nameStart))).append(".exe");
    return path;
}

bool staysInsideFolder(std::string_view relativePath)
{
    while (true) {
        const auto cut = relativePath.find_first_of("\\/");
        if (relativePath.substr(0, cut) == "..")
            return false;
        if (cut == std::string_view::npos)
            return true;
        relativePath.remove_prefix(cut + 1);
    }
}

bool CopyRun::run(const CopyRunSettings &settings)
{
    const std::string toolFolder(platform::extractFilePath(settings.ownExecutable));
    const std::string bookList = toolFolder + std::string(opener::bookListFileName);
    loadBookNames(bookList);

    const std::string targetFolder = targetFolderOf(settings.chosenFolder, settings.intoSubFolder);
    if (settings.intoSubFolder && !m_files.forceDirectories(targetFolder))
        m_observer.showMessage(std::string(kCannotCreateFolder));

    for (const auto name : kSupportFiles) {
        if (m_observer.cancelRequested())
            return false;
        copySupportFile(toolFolder + std::string(name), targetFolder + std::string(name));
    }

    if (m_observer.cancelRequested())
        return false;
    writeBookList(bookList, targetFolder + std::string(opener::bookListFileName), settings.collectionDrive);

    m_observer.stubsStarting(m_bookNames.size());
    return copyBookStubs(toolFolder + std::string(kStubSourceName), targetFolder,
                         settings.addStubPrefix ? kStubPrefix : std::string_view());
}

void CopyRun::loadBookNames(const std::string &bookListPath)
{
    const platform::LineText list = m_files.readLines(bookListPath);
    if (list.lines.empty())
        throw CopyRunError("קובץ רשימת הספרים ריק: " + platform::pathForMessage(m_files.shownPath(bookListPath)));
    m_bookNames.clear();
    m_bookNames.reserve(list.lines.size() - 1);
    for (size_t i = 1; i < list.lines.size(); ++i)
        m_bookNames.emplace_back(opener::bookNameOf(list.lines[i]));
}

void CopyRun::copySupportFile(const std::string &source, const std::string &target)
{
    try {
        m_files.copyFile(source, target);
    } catch (const platform::FileError &) {
        m_observer.showMessage("אין אפשרות להעתיק את " + platform::pathForMessage(m_files.shownPath(source)) + "\nהעתק אותו ידנית");
    }
}

void CopyRun::writeBookList(const std::string &source, const std::string &target, std::string_view collectionDrive)
{
    platform::LineText list = m_files.readLines(source);
    if (list.lines.empty())
        throw CopyRunError("קובץ רשימת הספרים ריק: " + platform::pathForMessage(m_files.shownPath(source)));
    list.lines[0] = booksFolderLine(collectionDrive);
    m_files.writeLines(target, list);
}

bool CopyRun::copyBookStubs(const std::string &stubSource, const std::string &targetFolder, std::string_view stubPrefix)
{
    const auto writer = m_files.openStubSource(stubSource, targetFolder);
    const size_t count = m_bookNames.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_observer.cancelRequested())
            return false;
        const std::string &bookName = m_bookNames[i];
        const std::string relativePath = stubPathOf(stubPrefix, bookName);
        if (!staysInsideFolder(relativePath))
            throw CopyRunError(stubFailure(bookName, "השם מוביל אל מחוץ לתיקיה " + platform::pathForMessage(m_files.shownPath(targetFolder))));
        try {
            writer->writeStub(relativePath);
        } catch (const platform::FileError &error) {
            throw CopyRunError(stubFailure(bookName, error.what()));
        }
        m_observer.stubWritten(platform::extractFileName(bookName), i + 1, count);
    }
    return true;
}

} // namespace integrator
