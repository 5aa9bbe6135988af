#include "integrator/core/copyrun.h"

#include "opener/core/booklist.h"
#include "opener/core/bookname.h"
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

// The books left without a stub, each with its reason; a long list is cut short.
std::string unplacedText(const std::vector<std::pair<std::string_view, std::string>> &unplaced)
{
    constexpr std::size_t kShown = 10;
    std::string text = "לספרים האלה לא נוצר קובץ:";
    // Each line right to left, also when the name is Latin: a right-to-left mark first.
    for (std::size_t i = 0; i < unplaced.size() && i < kShown; ++i)
        text += "\n\u200F" + quotedBook(unplaced[i].first) + ": " + unplaced[i].second;
    if (unplaced.size() > kShown)
        text += "\nועוד " + std::to_string(unplaced.size() - kShown) + " ספרים";
    return text;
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

StubNames::StubNames(const std::vector<std::string> &bookNames, std::string_view stubPrefix,
                     std::string_view targetFolder)
    : m_prefix(stubPrefix)
    , m_folderUnits(opener::hostFolderUnits(targetFolder))
    , m_bookNames(bookNames.begin(), bookNames.end())
{
}

std::optional<std::string> StubNames::place(std::string_view bookName, std::string &reason)
{
    const auto fileNameOf = [&](const std::string &stem) { return m_prefix + stem + std::string(opener::kStubExtension); };
    // Free, or already this book's (the same name twice is one file, written twice).
    const auto takenByOther = [&](const std::string &fileName) {
        const auto found = m_taken.find(platform::asciiLowerCase(fileName));
        return found != m_taken.end() && found->second != bookName;
    };

    std::optional<std::string> stem = opener::stubStem(bookName, m_prefix, m_folderUnits);
    if (stem && takenByOther(fileNameOf(*stem)))
        stem = opener::markedStubStem(bookName, m_folderUnits);
    if (!stem) {
        reason = kStubPathTooLong;
        return std::nullopt;
    }
    std::string fileName = fileNameOf(*stem);
    // A marked name that is another book's own name would open that book.
    const std::string read = opener::bookNameFromPath(fileName);
    if (takenByOther(fileName) || (read != bookName && m_bookNames.contains(read))) {
        reason = kStubNameTaken;
        return std::nullopt;
    }
    m_taken.emplace(platform::asciiLowerCase(fileName), bookName);
    return fileName;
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
    StubNames stubNames(m_bookNames, stubPrefix, targetFolder);
    const size_t count = m_bookNames.size();
    size_t written = 0;
    std::vector<std::pair<std::string_view, std::string>> unplaced; // book, reason
    for (size_t i = 0; i < count; ++i) {
        if (m_observer.cancelRequested())
            return false;
        const std::string &bookName = m_bookNames[i];
        std::string reason;
        const auto fileName = stubNames.place(bookName, reason);
        if (!fileName) {
            unplaced.emplace_back(bookName, std::move(reason));
            continue;
        }
        try {
            writer->writeStub(*fileName);
        } catch (const platform::FileError &error) {
            throw CopyRunError(stubFailure(bookName, error.what()));
        }
        m_observer.stubWritten(platform::extractFileName(bookName), ++written, count);
    }
    if (!unplaced.empty())
        m_observer.showMessage(unplacedText(unplaced));
    return true;
}

} // namespace integrator
