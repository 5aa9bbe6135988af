// Search and piece cutting over small catalogues.
#include "browser/core/locate.h"
#include "browser/core/search.h"
#include "browser/core/searchfold.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace browser;

namespace {

// A catalogue of (title, author) pairs; entry k has id 100 + k.
std::string dataText(const std::vector<std::pair<std::string, std::string>> &books)
{
    // The catalogue text opens with a line of its own. Then each entry takes one CRLF-ended line:
    // id, title, the literal "sub" field and the author, split by tabs.
    std::string bytes = "\\books\\\r\n";
    for (size_t k = 0; k < books.size(); ++k)
        bytes += std::to_string(100 + k) + '\t' + books[k].first + "\tsub\t" + books[k].second + "\r\n";
    return bytes;
}

} // namespace

TEST(CutSearchText, CutsAtSpacesAtMostSixTimes)
{
    struct Case {
        std::string text;
        std::vector<std::string_view> pieces;
    };
    // Each single 0x20 ends a piece, so two spaces leave an empty piece between them. One trailing
    // space adds nothing, but two trailing spaces leave one empty piece. After six cuts, the rest
    // of the text, spaces included, is the seventh piece, as "g h" and "g " show.
    const Case cases[] = {
        {"ab", {"ab"}},
        {"ab cd", {"ab", "cd"}},
        {"ab  cd", {"ab", "", "cd"}},
        {" ab", {"", "ab"}},
        {"ab ", {"ab"}},
        {"ab  ", {"ab", ""}},
        {" ", {""}},
        {"a b c d e f g", {"a", "b", "c", "d", "e", "f", "g"}},
        {"a b c d e f g h", {"a", "b", "c", "d", "e", "f", "g h"}},
        {"a b c d e f ", {"a", "b", "c", "d", "e", "f"}},
        {"a b c d e f g ", {"a", "b", "c", "d", "e", "f", "g "}},
        {"\xF1\xF4\xF8\t\xE0 x", {"\xF1\xF4\xF8\t\xE0", "x"}}, // only 0x20 cuts
    };
    // The text is printed in quotes so that leading and trailing spaces show in a failure.
    for (const Case &c : cases)
        EXPECT_EQ(cutSearchText(c.text), c.pieces) << '"' << c.text << '"';
}

TEST(FindEntries, EveryPieceIsAnExactByteSubstringOfTheChosenField)
{
    const std::string bytes = dataText({
        {"\xF1\xF4\xF8 \xE1\xF8\xE0\xF9\xE9\xFA", "\xEE\xF9\xE4"},         // 0: ספר בראשית / משה
        {"\xE1\xF8\xE0\xF9\xE9\xFA \xF8\xE1\xE4", "\xE0\xE1\xF8\xE4\xED"}, // 1: בראשית רבה / אברהם
        {"Vol.2 History", "Smith"},                                        // 2
        {"history of vol.2", "\xEE\xF9\xE4 \xF1\xF4\xF8"},                 // 3: author משה ספר
        {"", ""},                                                          // 4: an empty line's entry
        {"\xF1\xF4\xF8\xE9\xED", "Vol"},                                   // 5: ספרים
        {"a b c d e f g h", "x"},                                          // 6
        {"a b c d e f gh", "x"},                                           // 7
    });
    // Result rows are entry indices from 0, not ids; an entry's id is 100 plus its index.
    const Catalogue catalogue(bytes);
    struct Case {
        const char *name;
        std::string text;
        SearchField field;
        std::vector<std::int32_t> rows;
    };
    // A lone space cuts to one empty piece, which every field contains, including entry 4's empty
    // title. With eight words the seventh piece is "g h": it matches entry 6, but not entry 7,
    // whose title has "gh".
    const Case cases[] = {
        {"part of a longer word", "\xF8\xE0\xF9", SearchField::Titles, {0, 1}},
        {"word inside a word", "\xF1\xF4\xF8", SearchField::Titles, {0, 5}},
        {"both words, either order", "\xF8\xE1\xE4 \xE1\xF8\xE0", SearchField::Titles, {1}},
        {"both words, other order", "\xE1\xF8\xE0 \xF8\xE1\xE4", SearchField::Titles, {1}},
        {"one word missing", "\xF1\xF4\xF8 \xF8\xE1\xE4", SearchField::Titles, {}},
        {"Latin letters keep their case", "History", SearchField::Titles, {2}},
        {"lower case", "history", SearchField::Titles, {3}},
        {"a single space lists every entry", " ", SearchField::Titles, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"trailing space ignored", "Vol.2 ", SearchField::Titles, {2}},
        {"doubled space like one", "vol.2  history", SearchField::Titles, {3}},
        {"eight words: the last two are one piece", "a b c d e f g h", SearchField::Titles, {6}},
        {"seven words match both", "a b c d e f g", SearchField::Titles, {6, 7}},
        {"authors searched, not titles", "\xEE\xF9\xE4", SearchField::Authors, {0, 3}},
        {"a word only in authors is not in titles", "Smith", SearchField::Titles, {}},
        {"a word only in titles is not in authors", "History", SearchField::Authors, {}},
        {"author with two words", "\xF1\xF4\xF8 \xEE\xF9\xE4", SearchField::Authors, {3}},
        {"longer than every field", "Vol.2 History and more", SearchField::Titles, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findEntries(catalogue, c.text, c.field), c.rows) << c.name;
}

TEST(FindEntries, ResultRowsNameEntriesInCatalogueOrder)
{
    // Row i of the result shows entry result[i]: the entry's title and id belong together.
    const Catalogue catalogue(dataText({{"zz", "a"}, {"match 1", "b"}, {"yy", "c"}, {"match 2", "d"}}));
    const auto rows = findEntries(catalogue, "match", SearchField::Titles);
    // Entries 1 and 3 match, so rows[1] is entry 3, whose id is 100 + 3 = 103.
    ASSERT_EQ(rows, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(catalogue.title(rows[1]), "match 2");
    EXPECT_EQ(catalogue.id(rows[1]), 103);
    EXPECT_EQ(catalogue.author(rows[0]), "b");
}

namespace {

// Hebrew written readably here, Windows-1255 in the catalogue.
std::string cp1255(std::string_view utf8)
{
    return platform::utf8ToWin1255(utf8);
}

} // namespace

TEST(FoldForSearch, EveryRule)
{
    // Each case is written in UTF-8, converted to the code page, folded, then converted back. So
    // the fold is checked on code page bytes, as the catalogue holds them.
    struct Case {
        const char *name;
        std::string text, folded; // UTF-8
    };
    // clang-format off
    const Case cases[] = {
        {"final forms", "ךםןףץ כמנפצ", "כמנפצ כמנפצ"},
        {"vowel points", "תְּהִלִּים", "תהלימ"},
        {"points on final letters", "לְךָ שָׁלוֹם", "לכ שלומ"},
        {"shin and sin dots, rafe", "שׁשׂבֿ", "ששב"},
        {"ASCII quote marks and punctuation", "a\"'`-.,:;!?()[]{}<>/\\|*_+b", "ab"},
        {"an abbreviation and a title in angle brackets", "רמב\"ם <משנה תורה>", "רמבמ משנה תורה"},
        {"geresh, gershayim and the ASCII quote are one", "כ״ץ כ\"ץ כץ ג׳", "כצ כצ כצ ג"},
        {"maqaf and hyphen", "בן־גוריון בן-גוריון", "בנגוריונ בנגוריונ"},
        {"paseq and sof pasuq", "א׀ב׃", "אב"},
        {"typographic quotes and dashes", "“א”–‘ב’—ג", "אבג"},
        {"Yiddish ligatures", "װ ױ ײ", "ו וי י"},
        {"a doubled vav or yod is one", "מצווה ייחוס וווו", "מצוה יחוס ו"},
        {"doubled across a dropped mark", "וּו י-י", "ו י"},
        {"vav and yod side by side stay", "ויו", "ויו"},
        {"ASCII letters in lower case", "Studies in Hebrew Grammar vol.1", "studies in hebrew grammar vol1"},
        {"Hebrew and Latin mixed", "Vol.2 ספרים (A-Z)", "vol2 ספרימ az"},
        {"spaces stay", "  א  ב ", "  א  ב "},
        {"a piece of marks alone folds to nothing", "״-.", ""},
        {"empty", "", ""},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(platform::win1255ToUtf8(foldForSearch(cp1255(c.text))), c.folded) << c.name;
}

TEST(FoldForSearch, EveryByteNotNamedPassesUnchanged)
{
    // The set holds every byte some rule changes: the listed code page bytes, the range 0xC0 to
    // 0xCD, upper-case ASCII, and the ASCII punctuation the fold drops.
    std::set<unsigned char> named = {0xEA, 0xED, 0xEF, 0xF3, 0xF5, 0xCF, 0xD1, 0xD2, 0xD7, 0xD8, 0xCE,
                                     0xD0, 0xD3, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97, 0xD4, 0xD5, 0xD6};
    for (int c = 0xC0; c <= 0xCD; ++c)
        named.insert(static_cast<unsigned char>(c));
    for (int c = 'A'; c <= 'Z'; ++c)
        named.insert(static_cast<unsigned char>(c));
    for (const char c : std::string_view("\"'`-.,:;!?()[]{}<>/\\|*_+"))
        named.insert(static_cast<unsigned char>(c));
    for (int c = 0; c < 256; ++c) {
        if (named.count(static_cast<unsigned char>(c)))
            continue;
        // Twice over, so that only ו and י would join.
        const std::string twice(2, static_cast<char>(c));
        // 0xE5 and 0xE9 are the only bytes whose doubles fold to a single byte.
        const bool joins = c == 0xE5 || c == 0xE9;
        EXPECT_EQ(foldForSearch(twice), joins ? twice.substr(1) : twice) << "byte " << c;
    }
}

TEST(FindEntries, TheExactSearchFoldsNothing)
{
    const Catalogue catalogue(dataText({
        {cp1255("רמב\"ם <משנה תורה>"), cp1255("משה בן מימון")},
        {cp1255("תְּהִלִּים"), cp1255("דוד")},
        {cp1255("שו\"ת חתם סופר"), cp1255("משה סופר")},
        {"Studies in Hebrew Grammar vol.1", "Smith"},
    }));
    // findEntries compares bytes exactly. A query already stripped of points, quotes or capitals
    // therefore finds none of these titles, which still carry them.
    for (const char *text : {"תהלים", "רמבם", "שות", "studies"})
        EXPECT_TRUE(findEntries(catalogue, cp1255(text), SearchField::Titles).empty()) << text;
}

TEST(SearchTextFromUtf8, DropsInvisibleMarksSpacesOtherSpacesAndFindsNothingForWhatTheCodePageCannotHold)
{
    struct Case {
        const char *name;
        std::string typed;           // UTF-8, as the window has it
        std::string exact, flexible; // UTF-8 of the Windows-1255 texts searched
        bool exactFindsNothing, flexibleFindsNothing;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", "ספר תורה", "ספר תורה", "ספר תורה", false, false},
        {"right-to-left and left-to-right marks", "\u200Fספר\u200E תורה\u200F", "ספר תורה", "ספר תורה", false, false},
        {"embeddings, isolates, zero width, byte order mark", "\u202Bס\u202Cפ\u2067ר\u2069\u200B\uFEFF", "ספר", "ספר", false, false},
        {"no-break and other spaces", "ספר\u00A0תורה\u2003x\u202Fy", "ספר תורה x y", "ספר תורה x y", false, false},
        {"points stay in the exact text, out of the flexible", "תּוֹרָה", "תּוֹרָה", "תורה", false, false},
        {"a cantillation mark: nothing exact, the flexible without it", "תו\u0591רה", "תו?רה", "תורה", true, false},
        {"a character outside the code page finds nothing", "ספר \u4E2D", "ספר ?", "ספר ?", true, true},
        {"outside the basic plane", "a\U0001F600", "a?", "a?", true, true},
        {"a question mark typed is one", "מה?", "מה?", "מה?", false, false},
        {"undefined bytes travel as private-use characters", "\uF7FF", "\uF7FF", "\uF7FF", false, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        // typed is the exact search text and unmarked is the flexible one. A character the code
        // page lacks becomes '?' and sets the matching flag, so a '?' the reader typed is not
        // mistaken for one. A cantillation mark makes the exact text find nothing, but the
        // flexible text drops the mark first and still matches.
        const SearchText text = searchTextFromUtf8(c.typed);
        EXPECT_EQ(platform::win1255ToUtf8(text.typed), c.exact) << c.name;
        EXPECT_EQ(platform::win1255ToUtf8(text.unmarked), c.flexible) << c.name;
        EXPECT_EQ(text.typedFindsNothing, c.exactFindsNothing) << c.name;
        EXPECT_EQ(text.unmarkedFindsNothing, c.flexibleFindsNothing) << c.name;
    }
}
