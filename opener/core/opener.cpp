#include "opener/core/opener.h"

#include "booklist/booklist.h"
#include "booklist/bookname.h"
#include "booklist/collection.h"
#include "booklist/findbook.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"

#include <algorithm>
#include <exception>

namespace opener {

using booklist::BookLine;
using booklist::bookNameFromPath;
using booklist::resolveBook;
using booklist::splitBookLine;

namespace {
// The drive letters tried, in this order, when the books folder is not where line 0 says.
constexpr std::string_view fallbackDrives = "EFGH";
} // namespace

// The texts are converted to Windows-1255 because showMessage takes the program's texts in that
// encoding.
std::string errorCaption()
{
    return platform::utf8ToWin1255("שגיאה");
}

std::string booksNotFoundText()
{
    return platform::utf8ToWin1255("הספרים לא נמצאו");
}

std::string bookNotFoundText(std::string_view bookName)
{
    return platform::utf8ToWin1255("הספר לא נמצא!\nשם הספר: ").append(bookName);
}

BookOpener::BookOpener(OpenerSystem &system, std::string listPath) : m_system(system), m_listPath(std::move(listPath))
{
}

int BookOpener::run(std::string_view ownPath, std::string_view tail)
{
    // Any std::exception goes to reportError and gives exit code 0; only the opener's own two
    // messages give 1.
    try {
        if (!loadBookList())
            return 1;
        // An empty tail means the opener was started under a book's name, so its own path supplies
        // the name.
        const std::string bookName = bookNameFromPath(tail.empty() ? ownPath : tail);
        const int bookIndex = findBook(bookName);
        if (bookIndex < 0) {
            m_system.showMessage(errorCaption(), bookNotFoundText(bookName));
            return 1;
        }
        openBook(bookIndex);
        return 0;
    } catch (const std::exception &error) {
        m_system.reportError(error.what());
        return 0;
    }
}

bool BookOpener::loadBookList()
{
    // m_listFile must outlive m_lines, because every line is a view into its bytes.
    m_listFile = m_system.readFile(m_listPath);
    auto text = platform::splitLineViews(m_listFile->bytes());
    m_lines = std::move(text.lines);
    m_afterEnd = text.afterEnd;
    if (m_lines.empty())
        throw platform::FileError("לא ניתן לקרוא את רשימת הספרים: " + m_listPath + "\nהקובץ ריק");

    // An empty line 0 has no letter to replace; it stays a folder that is not found.
    const std::string_view written = m_lines.front();
    const booklist::FallbackFolder found =
        booklist::findBooksFolder(written, written.empty() ? std::string_view{} : fallbackDrives,
                                  [this](std::string_view candidate) { return m_system.folderExists(candidate); });
    if (!found.found) {
        m_system.showMessage(errorCaption(), booksNotFoundText());
        return false;
    }
    m_booksFolder = found.folder;
    if (m_booksFolder != written) {
        std::vector<std::string_view> corrected = m_lines;
        corrected.front() = m_booksFolder;
        m_system.replaceFile(m_listPath, platform::joinLines(corrected, m_afterEnd));
    }
    m_bookCount = static_cast<int>(std::min<size_t>(m_lines.size() - 1, 0x7FFFFFFF));
    return true;
}

int BookOpener::findBook(std::string_view bookName) const
{
    if (m_bookCount == 0)
        return -1;
    return resolveBook(m_lines, bookName);
}

void BookOpener::openBook(int bookIndex)
{
    // at() throws std::out_of_range for an index outside the list, and run reports it like any
    // system failure.
    const BookLine book = splitBookLine(m_lines.at(static_cast<size_t>(bookIndex) + 1));
    m_system.openDocument(booklist::bookPdfPath(m_booksFolder, book.subfolder, book.id));
}

} // namespace opener
