#include "integrator/core/stubnames.h"

#include "booklist/booklist.h"
#include "booklist/bookname.h"
#include "booklist/stubname.h"
#include "platform/winpath.h"

namespace integrator {

StubNames::StubNames(const std::vector<std::string_view> &listLines, std::string_view stubPrefix,
                     std::string_view targetFolder, StoredNameOf storedNameOf)
    : m_lines(listLines),
      m_prefix(stubPrefix),
      m_folderUnits(booklist::hostFolderUnits(targetFolder)),
      m_storedNameOf(std::move(storedNameOf)),
      m_index(listLines)
{
}

std::string_view StubNames::refusal(const std::string &fileName, std::string_view bookName) const
{
    // Free, or already this book's (the same name twice is one file, written twice).
    const auto taken = m_taken.find(platform::asciiLowerCase(fileName));
    if (taken != m_taken.end() && taken->second != bookName)
        return kStubNameTaken;
    // The opener must not read it back as another book (a name of the list, a hash
    // alike). (A plain name that it does not find at all stands in a list out of order,
    // where it never opened: it keeps the name it always had.)
    const int book = booklist::resolveBook(m_lines, booklist::bookNameFromPath(fileName), &m_index);
    if (book >= 0 && booklist::bookNameOf(m_lines[static_cast<std::size_t>(book) + 1]) != bookName)
        return kStubNameTaken;
    // A short name of another file (the opener's, the list's, another stub's) would write
    // over that file.
    if (m_storedNameOf)
        if (const auto stored = m_storedNameOf(fileName);
            stored && !platform::equalsIgnoringAsciiCase(*stored, fileName))
            return kStubNameReachesAnotherFile;
    return {};
}

std::optional<std::string> StubNames::place(std::size_t bookIndex, std::string &reason)
{
    const std::string_view line = m_lines.at(bookIndex + 1);
    const std::string_view bookName = booklist::bookNameOf(line);
    // The stem of the name rule, then the marked stem, then the marked stem with the id.
    const std::optional<std::string> stems[] = {
        booklist::stubStem(bookName, m_prefix, m_folderUnits),
        booklist::markedStubStem(bookName, m_folderUnits),
        booklist::markedStubStem(bookName, m_folderUnits, booklist::bookIdOf(line)),
    };
    reason = kStubPathTooLong;
    for (const auto &stem : stems) {
        if (!stem)
            continue;
        std::string fileName = m_prefix + *stem + std::string(booklist::kStubExtension);
        if (const std::string_view refused = refusal(fileName, bookName); !refused.empty()) {
            reason = refused;
            continue;
        }
        m_taken.emplace(platform::asciiLowerCase(fileName), bookName);
        return fileName;
    }
    return std::nullopt;
}

} // namespace integrator
