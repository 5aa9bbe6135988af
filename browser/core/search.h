#pragma once
// Searching the catalogue: every piece of the search text must occur in the chosen field
// as an exact run of bytes. There are no word boundaries and no folding of letter case
// or of final letters. (The flexible search, rankedsearch.h, matches folded words.)
//
// The text is cut at spaces from the left, at most six times, so the seventh piece keeps
// the rest, spaces included. A final empty piece is dropped; other empty pieces stay and
// match anything:
//   "ab cd"            -> "ab", "cd"
//   "ab  cd"           -> "ab", "", "cd"
//   " ab"              -> "", "ab"
//   "ab "              -> "ab"
//   " "                -> ""            (every entry matches)
//   "a b c d e f g h"  -> "a", "b", "c", "d", "e", "f", "g h"
#include "browser/core/catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

inline constexpr int MaxSearchPieces = 7;

enum class SearchField { Titles, Authors };

// The pieces of a search text, as views into it.
std::vector<std::string_view> cutSearchText(std::string_view text);

// Whether every piece occurs in field (tested in order, stopping at the first that fails).
bool matchesAllPieces(std::string_view field, const std::vector<std::string_view> &pieces);

// The entries whose field holds every piece of text, in catalogue order: row i of the
// result list shows entry result[i].
std::vector<std::int32_t> findEntries(const Catalogue &catalogue, std::string_view text, SearchField field);

// A search text as the window read it, in Windows-1255: as typed, and without the Hebrew
// points and cantillation marks (U+0591..U+05C7), which the flexible search leaves out.
// A character the code page cannot hold stands as "?" in the text and marks it as one
// that finds nothing. A text given once is both.
struct SearchText {
    SearchText(std::string text) : typed(text), unmarked(std::move(text)) {}
    SearchText(const char *text) : SearchText(std::string(text)) {}
    SearchText(std::string typedText, std::string unmarkedText)
        : typed(std::move(typedText)), unmarked(std::move(unmarkedText))
    {
    }
    std::string typed;
    std::string unmarked;
    bool typedFindsNothing = false;    // typed holds a character Windows-1255 cannot hold
    bool unmarkedFindsNothing = false; // the same, without the marks
};

// The search text from what the reader typed (UTF-8, as both windows have it):
//   invisible marks are dropped        U+200B..U+200F (zero width, LRM, RLM), U+202A..U+202E,
//                                      U+2060..U+2064, U+2066..U+2069, U+061C, U+FEFF, U+00AD
//   other spaces are spaces            U+00A0, U+1680, U+2000..U+200A, U+202F, U+205F, U+3000
//   a character Windows-1255 cannot hold finds nothing (not a "?" that finds titles with one)
//   "\u200Fספר\u00A0תורה" -> "ספר תורה"      "ספר 中" -> finds nothing
//   "תּוֹרָה֑" -> typed finds nothing (the cantillation mark), unmarked "תורה"
SearchText searchTextFromUtf8(std::string_view utf8);

} // namespace browser
