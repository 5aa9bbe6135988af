// The search: the text cut into at most seven pieces at spaces, each piece matched as a
// run of bytes, over a catalogue made from the rest of the input. Checked against the
// same rule written out plainly; foldForSearch's output is checked to be folded through
// and through. The ranked search over the index of the
// catalogue's words: each entry at most once, and every entry whose field holds each
// folded word of the text as a word of its own among its rows.
#include "check.h"

#include "browser/core/catalogue.h"
#include "browser/core/rankedsearch.h"
#include "browser/core/search.h"
#include "browser/core/searchfold.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool referenceMatch(std::string_view field, const std::vector<std::string_view> &pieces)
{
    for (const std::string_view piece : pieces)
        if (field.find(piece) == std::string_view::npos) // an empty piece is found anywhere
            return false;
    return true;
}

void checkPieces(std::string_view text, const std::vector<std::string_view> &pieces)
{
    FUZZ_CHECK(!pieces.empty() && pieces.size() <= static_cast<size_t>(browser::MaxSearchPieces));
    // Views into the text, in order, one space apart: together they are the text, less a
    // final space that ended the cutting.
    std::string joined;
    const char *expectedStart = text.data();
    for (size_t i = 0; i < pieces.size(); ++i) {
        FUZZ_CHECK(pieces[i].data() == expectedStart || (text.empty() && pieces[i].empty()));
        expectedStart = pieces[i].data() + pieces[i].size() + 1;
        if (i > 0)
            joined += ' ';
        joined += pieces[i];
        // Only the seventh piece keeps its spaces.
        if (i + 1 < static_cast<size_t>(browser::MaxSearchPieces))
            FUZZ_CHECK(pieces[i].find(' ') == std::string_view::npos);
    }
    FUZZ_CHECK(joined == text || joined + ' ' == text);
}

// Nothing that folding drops, changes or joins is left in a folded text.
void checkFolded(std::string_view original, std::string_view folded)
{
    FUZZ_CHECK(folded.size() <= 2 * original.size());
    const std::string_view dropped("\"'`-.,:;!?()[]{}<>/\\|*_+"
                                   "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                                   "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\x91\x92\x93\x94\x96\x97"
                                   "\xEA\xED\xEF\xF3\xF5");
    for (size_t i = 0; i < folded.size(); ++i) {
        const char c = folded[i];
        FUZZ_CHECK(dropped.find(c) == std::string_view::npos);
        FUZZ_CHECK(c < 'A' || c > 'Z');
        if (i > 0 && (c == '\xE5' || c == '\xE9'))
            FUZZ_CHECK(folded[i - 1] != c);
    }
    // Folding what is folded changes nothing.
    FUZZ_CHECK(browser::foldForSearch(folded) == folded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Options: bit 0 searches the authors. First text: the search text; the rest: data.txt.
    const FuzzInput input = cutFuzzInput(data, size);
    const bool authors = (input.options & 1) != 0;
    const std::string_view text = input.first;
    const browser::Catalogue catalogue{std::string(input.rest)};

    const std::vector<std::string_view> pieces = browser::cutSearchText(text);
    checkPieces(text, pieces);

    const std::vector<std::int32_t> found =
        browser::findEntries(catalogue, text, authors ? browser::SearchField::Authors : browser::SearchField::Titles);
    size_t next = 0;
    for (int k = 0; k < catalogue.entryCount(); ++k) {
        const std::string_view field = authors ? catalogue.author(k) : catalogue.title(k);
        const bool matches = referenceMatch(field, pieces);
        FUZZ_CHECK(browser::matchesAllPieces(field, pieces) == matches);
        // The results: exactly the matching entries, in catalogue order.
        if (matches) {
            FUZZ_CHECK(next < found.size() && found[next] == k);
            ++next;
        }
    }
    FUZZ_CHECK(next == found.size());

    // Folding: the pieces and the fields folded through and through.
    for (const std::string_view piece : pieces)
        checkFolded(piece, browser::foldForSearch(piece));
    for (int k = 0; k < catalogue.entryCount(); ++k) {
        const std::string_view field = authors ? catalogue.author(k) : catalogue.title(k);
        checkFolded(field, browser::foldForSearch(field));
    }

    // The ranked search.
    const browser::SearchIndex index(catalogue);
    const auto field = authors ? browser::SearchField::Authors : browser::SearchField::Titles;
    const browser::NameGroups groups = {{std::string(text.substr(0, text.size() / 2)), "\xE0 \xE1"}};
    std::vector<std::int32_t> ranked = browser::rankedSearch(index, text, field, &groups);
    auto wordsOf = [](std::string_view s) {
        std::set<std::string> words;
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find_first_of(" \t", start);
            if (end == std::string_view::npos)
                end = s.size();
            std::string word = browser::foldForSearch(s.substr(start, end - start));
            if (!word.empty())
                words.insert(std::move(word));
            start = end + 1;
        }
        return words;
    };
    const std::set<std::string> typed = wordsOf(text);
    std::sort(ranked.begin(), ranked.end());
    FUZZ_CHECK(std::adjacent_find(ranked.begin(), ranked.end()) == ranked.end());
    for (int k = 0; k < catalogue.entryCount(); ++k) {
        const std::set<std::string> held = wordsOf(authors ? catalogue.author(k) : catalogue.title(k));
        if (std::includes(held.begin(), held.end(), typed.begin(), typed.end()))
            FUZZ_CHECK(std::binary_search(ranked.begin(), ranked.end(), k));
    }
    for (const std::int32_t row : ranked)
        FUZZ_CHECK(row >= 0 && row < catalogue.entryCount());
    // Searched again on the Hebrew keys only when the text found nothing, and then found.
    const browser::FlexibleSearchResult flexible = browser::flexibleSearch(index, text, field, nullptr);
    FUZZ_CHECK(!flexible.searchedInstead
               || (browser::rankedSearch(index, text, field).empty() && !flexible.rows.empty()));
    for (const std::int32_t row : flexible.rows)
        FUZZ_CHECK(row >= 0 && row < catalogue.entryCount());
    return 0;
}
