/*
 * Finds a book's index in the list's lines by its name, first by a halving-step probe over the
 * sorted names and then, failing that, by the marker of a marked stub stem. The MarkedBookIndex
 * sorts (hash, index) pairs once, so repeated marked lookups in the same lines avoid a full scan.
 */
#include "booklist/findbook.h"

#include "booklist/booklist.h"
#include "booklist/stubname.h"

#include "platform/namehash.h"

#include <algorithm>
#include <limits>

namespace booklist {

int findBook(const std::vector<std::string_view> &listLines, std::string_view name, std::vector<int> *probes)
{
    // Capping at int's maximum keeps every book index representable as the int that is returned.
    const size_t lineCount = std::min<size_t>(listLines.size(), std::numeric_limits<int>::max());
    const int bookCount = lineCount == 0 ? 0 : static_cast<int>(lineCount - 1);
    const auto probe = [&](int index) {
        if (probes)
            probes->push_back(index);
        // Book index k lives on line k + 1.
        return bookNameOf(listLines[static_cast<size_t>(index) + 1]);
    };

    bool firstProbed = false;
    if (bookCount > 1) {
        int step = bookCount;
        int pos = 0;
        std::string_view last;
        do {
            // With 4 books the steps are 2 then 1, giving positions 2 then 1 or 3, never 0. That
            // gap is why the first book is probed afterwards.
            step = step / 2 + step % 2; // the half, raised to the next whole number
            // Before the first probe, last is empty, so any non-empty name moves forward first.
            pos += std::is_gt(compareNames(name, last)) ? step : -step;
            pos = std::clamp(pos, 0, bookCount - 1);
            last = probe(pos);
            firstProbed = firstProbed || pos == 0;
            if (name == last)
                return pos;
        } while (step > 1);
    }
    // The extra probe of book 0 runs only when the loop never landed there, so no index is probed
    // twice.
    if (bookCount > 0 && !firstProbed && probe(0) == name)
        return 0;
    return -1;
}

MarkedBookIndex::MarkedBookIndex(const std::vector<std::string_view> &listLines)
{
    const std::size_t lineCount = std::min<std::size_t>(listLines.size(), std::numeric_limits<int>::max());
    // One entry per book line; the folder line is skipped, so the reserve is one larger than
    // needed.
    m_books.reserve(lineCount);
    for (std::size_t line = 1; line < lineCount; ++line)
        m_books.emplace_back(platform::nameHash(bookNameOf(listLines[line])), static_cast<int>(line - 1));
    std::sort(m_books.begin(), m_books.end());
}

std::vector<int> MarkedBookIndex::booksWithHash(const std::vector<std::uint32_t> &hashes) const
{
    std::vector<int> books;
    for (const std::uint32_t hash : hashes) {
        // Pairing the hash with int's minimum lands on the first entry of that hash, since entries
        // sort by hash and then index.
        auto at = std::lower_bound(m_books.begin(), m_books.end(), std::pair(hash, std::numeric_limits<int>::min()));
        for (; at != m_books.end() && at->first == hash; ++at)
            books.push_back(at->second);
    }
    // Sorting restores list order for findMarkedBook's first match, and unique drops a book
    // reached by both marker readings.
    std::sort(books.begin(), books.end());
    books.erase(std::unique(books.begin(), books.end()), books.end());
    return books;
}

int findMarkedBook(const std::vector<std::string_view> &listLines, std::string_view stem, const MarkedBookIndex *index)
{
    if (!isMarkedStem(stem))
        return -1;
    const auto leads = [&](std::size_t line) {
        return markedStemLeadsTo(stem, bookNameOf(listLines[line]), bookIdOf(listLines[line]));
    };
    if (index) {
        // The index may come from other lines, so each index is bounds-checked before its line is
        // read.
        for (const int book : index->booksWithHash(markerHashes(stem)))
            if (static_cast<std::size_t>(book) + 1 < listLines.size() && leads(static_cast<std::size_t>(book) + 1))
                return book;
        return -1;
    }
    for (size_t line = 1; line < listLines.size() && line - 1 < std::numeric_limits<int>::max(); ++line)
        if (leads(line))
            return static_cast<int>(line - 1);
    return -1;
}

int resolveBook(const std::vector<std::string_view> &listLines, std::string_view bookName, const MarkedBookIndex *index)
{
    // An exact name match wins; only a name absent from the list is tried as a marked stem.
    const int book = findBook(listLines, bookName);
    // The stub of a name that no file name can carry as it stands carries a marked one.
    return book >= 0 ? book : findMarkedBook(listLines, bookName, index);
}

} // namespace booklist
