#include "opener/core/findbook.h"

#include "opener/core/booklist.h"
#include "opener/core/stubname.h"

#include <algorithm>
#include <limits>

namespace opener {

int findBook(const std::vector<std::string_view> &listLines, std::string_view name, std::vector<int> *probes)
{
    // The count is capped at the largest int so that indexes stay ints; an empty vector gives 0
    // books.
    const size_t lineCount = std::min<size_t>(listLines.size(), std::numeric_limits<int>::max());
    const int bookCount = lineCount == 0 ? 0 : static_cast<int>(lineCount - 1);
    const auto probe = [&](int index) {
        if (probes)
            probes->push_back(index);
        return bookNameOf(listLines[static_cast<size_t>(index) + 1]);
    };

    bool firstProbed = false;
    if (bookCount > 1) {
        int step = bookCount;
        int pos = 0;
        std::string_view last;
        do {
            // For 5 books the steps run 3, 2, 1.
            step = step / 2 + step % 2; // the half, raised to the next whole number
            pos += compareNames(name, last) > 0 ? step : -step;
            // The clamp keeps each probe inside 0 to bookCount - 1.
            pos = std::clamp(pos, 0, bookCount - 1);
            last = probe(pos);
            firstProbed = firstProbed || pos == 0;
            if (name == last)
                return pos;
        } while (step > 1);
    }
    // A list of one book skips the loop, and a search that only moved forward never probes index
    // 0, so index 0 gets its own check.
    if (bookCount > 0 && !firstProbed && probe(0) == name)
        return 0;
    return -1;
}

int findMarkedBook(const std::vector<std::string_view> &listLines, std::string_view stem)
{
    if (!isMarkedStem(stem))
        return -1;
    // The first book the stem leads to wins; line - 1 turns the line into a book index.
    for (size_t line = 1; line < listLines.size() && line - 1 < std::numeric_limits<int>::max(); ++line)
        if (markedStemLeadsTo(stem, bookNameOf(listLines[line])))
            return static_cast<int>(line - 1);
    return -1;
}

} // namespace opener
