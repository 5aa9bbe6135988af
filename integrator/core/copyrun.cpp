/*
 * Runs the install in a fixed order: read the book names, make the target folder, copy the support
 * files, write the book list, then write one stub per book, asking the observer about cancelling
 * before each file. loadBookNames keeps the whole list in m_bookList as well as the names, and
 * copyBookStubs builds its StubNames from those kept lines, so loadBookNames must run before
 * copyBookStubs. Messages to the user are built here in UTF-8, with book names converted from
 * Windows-1255 only where they are quoted.
 */
#include "integrator/core/copyrun.h"

#include "booklist/booklist.h"
#include "booklist/bookname.h"
#include "booklist/stubname.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/winpath.h"

namespace integrator {
namespace {

std::string quotedBook(std::string_view bookName)
{
    // Book names are Windows-1255 bytes, so they are converted before joining the UTF-8 message
    // text.
    return "\"" + platform::win1255ToUtf8(bookName) + "\"";
}

std::string stubFailure(std::string_view bookName, const std::string &reason)
{
    return "אין אפשרות ליצור את הקובץ של הספר " + quotedBook(bookName) + "\n" + reason;
}

// The run stopped at a book: how many of all the books are left without a stub.
std::string stoppedText(std::size_t left, std::size_t count)
{
    // Only a count of exactly one takes the singular wording; any other count takes the plural.
    if (left == 1)
        return "ההעתקה נעצרה: ספר אחד מתוך " + std::to_string(count) + " נשאר בלי קובץ.";
    return "ההעתקה נעצרה: " + std::to_string(left) + " ספרים מתוך " + std::to_string(count) + " נשארו בלי קובץ.";
}

// The books left without a stub, each with its reason; a long list is cut short.
std::string unplacedText(const std::vector<std::pair<std::string_view, std::string>> &unplaced)
{
    // With 13 unplaced books, ten lines are shown, followed by a line saying three more books.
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
    // The separator is appended without looking at the last character, so a folder that already
    // ends in one gets a second.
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

bool CopyRun::run(const CopyRunSettings &settings)
{
    // Source names are appended directly to this folder path, with no separator added here.
    const std::string toolFolder(platform::extractFilePath(settings.ownExecutable));
    const std::string bookList = toolFolder + std::string(booklist::bookListFileName);
    // An empty list throws here and ends the run before anything is created or copied.
    loadBookNames(bookList);

    const std::string targetFolder = targetFolderOf(settings.chosenFolder, settings.intoSubFolder);
    // A folder that cannot be made is only told; the run goes on, and later steps report or throw
    // on their own when they cannot write there.
    if (settings.intoSubFolder && !m_files.forceDirectories(targetFolder))
        m_observer.showMessage(std::string(kCannotCreateFolder));

    for (const auto name : kSupportFiles) {
        if (m_observer.cancelRequested())
            return false;
        copySupportFile(toolFolder + std::string(name), targetFolder + std::string(name));
    }

    if (m_observer.cancelRequested())
        return false;
    // The source list is read again here rather than reusing m_bookList.
    writeBookList(bookList, targetFolder + std::string(booklist::bookListFileName), settings.collectionDrive);

    m_observer.stubsStarting(m_bookNames.size());
    // When addStubPrefix is false, an empty prefix is passed, so the stubs carry no prefix.
    return copyBookStubs(toolFolder + std::string(kStubSourceName), targetFolder,
                         settings.addStubPrefix ? kStubPrefix : std::string_view());
}

void CopyRun::loadBookNames(const std::string &bookListPath)
{
    platform::LineText list = m_files.readLines(bookListPath);
    if (list.lines.empty())
        throw CopyRunError("קובץ רשימת הספרים ריק: " + platform::pathForMessage(m_files.shownPath(bookListPath)));
    m_bookNames.clear();
    m_bookNames.reserve(list.lines.size() - 1);
    for (size_t i = 1; i < list.lines.size(); ++i)
        m_bookNames.emplace_back(booklist::bookNameOf(list.lines[i]));
    // The lines are kept after the names are taken, because copyBookStubs builds its StubNames
    // from them.
    m_bookList = std::move(list);
}

void CopyRun::copySupportFile(const std::string &source, const std::string &target)
{
    try {
        // Only a FileError is caught and told; any other exception leaves the run.
        m_files.copyFile(source, target);
    } catch (const platform::FileError &) {
        m_observer.showMessage("אין אפשרות להעתיק את " + platform::pathForMessage(m_files.shownPath(source))
                               + "\nהעתק אותו ידנית");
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
    // The stub source is opened once and serves every stub of the run.
    const auto writer = m_files.openStubSource(stubSource, targetFolder);
    // These views point into m_bookList and stay valid only while it is not changed during the
    // loop.
    const std::vector<std::string_view> lines(m_bookList.lines.begin(), m_bookList.lines.end());
    StubNames stubNames(lines, stubPrefix, targetFolder,
                        [&writer](const std::string &fileName) { return writer->storedName(fileName); });
    const size_t count = m_bookNames.size();
    size_t written = 0;
    // The views point into m_bookNames, which the loop does not change.
    std::vector<std::pair<std::string_view, std::string>> unplaced; // book, reason
    for (size_t i = 0; i < count; ++i) {
        if (m_observer.cancelRequested())
            return false;
        const std::string &bookName = m_bookNames[i];
        m_observer.handlingStub(platform::extractFileName(bookName));
        std::string reason;
        // When no name is returned, the reason has been filled in; the book is recorded and the
        // loop goes on to the next.
        const auto fileName = stubNames.place(i, reason);
        if (!fileName) {
            unplaced.emplace_back(bookName, std::move(reason));
            continue;
        }
        try {
            writer->writeStub(*fileName);
        } catch (const platform::FileError &error) {
            std::string text = stubFailure(bookName, error.what());
            // Books left counts everything not written. With 100 books, 40 written and a failure
            // on the next, the message says 60 are left, including any that were skipped.
            text += "\n\n" + stoppedText(count - written, count);
            if (!unplaced.empty())
                text += "\n\n" + unplacedText(unplaced);
            // Throwing ends the run; every stub already written stays in place.
            throw CopyRunError(text);
        }
        // Skipped books are not counted, so the progress count can end below count.
        m_observer.stubWritten(platform::extractFileName(bookName), ++written, count);
    }
    // All the skipped books are told in a single message after the loop.
    if (!unplaced.empty())
        m_observer.showMessage(unplacedText(unplaced));
    return true;
}

} // namespace integrator
