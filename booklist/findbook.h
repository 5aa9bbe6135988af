#pragma once
// Looking a book up by name in the lines of a sorted book list (line 0 is the books
// folder, book index k is line k + 1).
//
// The lookup probes with a halving step: the step starts at the book count and becomes
// its half, raised to the next whole number, before every probe; each probe moves
// forward when the name sorts after the last probed name (the empty name before the
// first probe), backward otherwise, clamped to the list. It stops at an equal name or
// after the probe made with step 1. With 10 books the probes for the last one are at
// 5, 8 and 9.
//
// That sequence never reaches the first book for some list sizes (1, 2, 3, 4, 7, 8,
// 15, 16, ... books), so when it ends without a match and has not probed the first
// book, the first book is probed too: every book of a sorted list is found.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace booklist {

// The book index of the name, -1 when it is not in the list. The indexes probed are
// appended to probes when given.
int findBook(const std::vector<std::string_view> &listLines, std::string_view name, std::vector<int> *probes = nullptr);

// The book lines by the hashes of their names, for many marked lookups in one list
// (the copy run checks every stub it names); built from the lines it is used with.
class MarkedBookIndex {
public:
    explicit MarkedBookIndex(const std::vector<std::string_view> &listLines);
    // The book indexes whose names have one of these hashes, in list order.
    std::vector<int> booksWithHash(const std::vector<std::uint32_t> &hashes) const;

private:
    std::vector<std::pair<std::uint32_t, int>> m_books; // by hash, then book index
};

// The book index of the book that a marked stub stem (booklist/stubname.h) stands for, -1
// when none: the first line, in list order, whose name and id the marker stands for,
// since a marked stem is no key of the order. Without an index every line is looked at.
int findMarkedBook(const std::vector<std::string_view> &listLines, std::string_view stem,
                   const MarkedBookIndex *index = nullptr);

// The book that the book name read from a stub's path leads to, as the opener opens it:
// the name itself by the list's order, else a marked stem by its marker; -1 when none.
// The copy run asks the same of every stub name it makes.
int resolveBook(const std::vector<std::string_view> &listLines, std::string_view bookName,
                const MarkedBookIndex *index = nullptr);

} // namespace booklist
