#include "browser/core/datafile.h"

#include "browser/core/booksfolder.h"
#include "browser/core/desktopsystem.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace browser {

// m_catalogue is built from m_path, so m_path must stay declared before it.
DataFile::DataFile(std::string nativePath) : m_path(std::move(nativePath)), m_catalogue(platform::readWholeFile(m_path))
{
    if (!m_catalogue.hasLine0())
        throw platform::FileError("קובץ הנתונים ריק: " + platform::pathForMessage(m_path));
    loadOtherNames();
}

namespace {

// The keeper's file of other names, beside data.txt.
constexpr std::string_view kKeepersOtherNames = "othernames.txt";
// More than any table of names needs; a larger file is refused before it is read.
constexpr size_t kMaxOtherNamesBytes = size_t{4} * 1024 * 1024;
// The bad lines told one by one; the rest are counted.
constexpr size_t kLinesTold = 10;

} // namespace

void DataFile::loadOtherNames()
{
    m_otherNames = parseOtherNames(shippedOtherNames()).names;
    // This keeps the folder part with its separator. A path with no separator gives the bare file
    // name.
    const size_t slash = m_path.find_last_of("/\\");
    const std::string keeper =
        (slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1)) + std::string(kKeepersOtherNames);
    if (!platform::fileExists(keeper))
        return;
    std::string text;
    try {
        // A file larger than the limit is refused before reading and ends up in the message below.
        text = platform::readWholeFileUpTo(keeper, kMaxOtherNamesBytes);
    } catch (const platform::FileError &error) {
        m_otherNamesProblem = std::string("קובץ השמות האחרים לא נקרא, והחיפוש הגמיש פועל בלעדיו:\n") + error.what();
        return;
    }
    const OtherNamesLoad load = parseOtherNames(text);
    m_otherNames.merge(load.names);
    if (load.errors.empty())
        return;
    m_otherNamesProblem = "בקובץ השמות האחרים " + platform::pathForMessage(keeper) + " יש שורות שלא נקראו:";
    // Only the first kLinesTold lines are listed. With 13 bad lines, 10 are listed and "(3 more)"
    // follows. Each message is converted from Windows-1255 to UTF-8.
    for (size_t i = 0; i < load.errors.size() && i < kLinesTold; ++i)
        m_otherNamesProblem +=
            "\nשורה " + std::to_string(load.errors[i].line) + ": " + platform::win1255ToUtf8(load.errors[i].message);
    if (load.errors.size() > kLinesTold)
        m_otherNamesProblem += "\n(ועוד " + std::to_string(load.errors.size() - kLinesTold) + ")";
    m_otherNamesProblem += "\nשאר השורות נקראו.";
}

std::string DataFile::resolveBooksFolder(std::string_view folder)
{
    // A new system is made on each call, so the drive table is read from the environment at that
    // moment.
    DesktopSystem system;
    return resolveBooksFolder(folder, system);
}

std::string DataFile::resolveBooksFolder(std::string_view folder, BrowserSystem &system)
{
    BooksFolder found = browser::resolveBooksFolder(folder, [&system](std::string_view candidate) {
        // A candidate counts only when its drive maps to a native path and that folder exists
        // there.
        const auto native = system.nativePath(candidate);
        return native && system.folderExists(*native);
    });
    if (found.writeBack) {
        m_catalogue.replaceLine0(found.folder);
        try {
            system.replaceFile(m_path, m_catalogue.fileText());
        } catch (const platform::FileError &) {
            // A read-only collection medium: the corrected folder is still used.
        }
    }
    return found.folder;
}

} // namespace browser
