#pragma once
// The flexible search: the reader's words against the catalogue's words, the best match
// first. Texts are Windows-1255; words are folded first (searchfold.h) and cut at spaces.
// Each typed word must be found in the title or the author of a book; the kinds of match,
// best first:
//
//   whole      the folded word is a word of the field        "שולחן ערוך"  finds  "שולחן ערוך"
//              an acronym typed with its mark spells the     "ש\"ך"        finds  "שפתי כהן"
//              beginnings of consecutive words (a word's      "אוה\"ח"      finds  "אור החיים"
//              article ה in or out, ו/י as written or not,    "נו\"כ"       finds  "נושאי כלים"
//              an honorific's ר or מהר first)                "רשב\"א"      finds  "שלמה בן אדרת"
//              typed words spell a title's acronym           "ששה סדרים"   finds  "ש\"ס"
//   start      the beginning of a word                       "שולח"        finds  "שולחן ערוך"
//   skeleton   the same word without its inner ו and י,     "שלחן"        finds  "שולחן"
//              whole words only; an acronym of up to four     "שך"          finds  "שפתי כהן"
//              letters typed without its mark
//   inside     inside a word (3 letters or more)             "חיים"        finds  "החיים"
//   prefix     without a prefix letter or pair (ה ו ב כ ל   "הכף החיים"   finds  "כף החיים"
//              מ ש, וה שב מה לה ...): whole or skeleton       "בנודע"       finds  "נודע ביהודה"
//   typo       one edit away (4 letters or more, only for    "שולחנ עריך"  finds  "שולחן ערוך"
//              a word that finds nothing better; the first
//              letter kept unless a sound-alike replaces it;
//              sound-alikes א/ע ת/ט כ/ח ס/ש ו/ב rank first;
//              never for acronyms)
//
// One- and two-letter words match only whole or at a word's start. Honorifics (ר', רבי,
// רבנו, הרב, מהר"ר ...) are optional. The rows: every word in the chosen field before
// words found in the other field (fewer such words first), then fewer typos, fewer
// prefix-stripped, inside, skeleton and start matches, in that order, a book found through
// another name after one found by the name typed, ties in catalogue order.
//
// A group of other names (the same book or person) widens a query: when its words hold
// one name of a group, it is also searched with each other name in its place.
#include "browser/core/catalogue.h"
#include "browser/core/othernames.h"
#include "browser/core/search.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// Names that mean the same book or person, each group as written (Windows-1255).
using NameGroups = std::vector<std::vector<std::string>>;

// The words of one catalogue, made once per catalogue so that every kind of match is a
// look-up: the sorted folded words with where each occurs, their skeletons, their
// suffixes, and the pairs of consecutive words' first letters for acronyms.
class SearchIndex {
public:
    explicit SearchIndex(const Catalogue &catalogue);

    int entryCount() const { return m_entryCount; }
    // What the index takes in memory.
    size_t bytes() const;

    // --- for the search (rankedsearch.cpp) ---
    int wordCount() const { return static_cast<int>(m_wordStarts.size()) - 1; }
    std::string_view word(int id) const
    {
        return std::string_view(m_words).substr(m_wordStarts[static_cast<size_t>(id)],
                                                m_wordStarts[static_cast<size_t>(id) + 1]
                                                    - m_wordStarts[static_cast<size_t>(id)]);
    }
    // The id of a folded word, -1 when the catalogue has no such word.
    int find(std::string_view folded) const;
    // The ids of the words that begin with folded (itself included), a range of ids.
    std::pair<int, int> wordsStartingWith(std::string_view folded) const;
    // The ids of the words whose skeleton is skeleton.
    std::vector<int> wordsWithSkeleton(std::string_view skeleton) const;
    // The ids of the words that hold folded after their first letter.
    std::vector<int> wordsHoldingInside(std::string_view folded) const;
    // A word written in the catalogue as an acronym (with its quote mark).
    bool isAcronym(int id) const { return m_acronym[static_cast<size_t>(id)]; }
    // Where a word occurs: entry * 2 + field (0 title, 1 author).
    struct Postings {
        const std::uint32_t *begin_, *end_;
        const std::uint32_t *begin() const { return begin_; }
        const std::uint32_t *end() const { return end_; }
    };
    Postings postings(int id) const
    {
        return {m_postings.data() + m_postingStarts[static_cast<size_t>(id)],
                m_postings.data() + m_postingStarts[static_cast<size_t>(id) + 1]};
    }
    // The word ids of an entry's field, in order.
    struct Words {
        const std::uint32_t *begin_, *end_;
        const std::uint32_t *begin() const { return begin_; }
        const std::uint32_t *end() const { return end_; }
        size_t size() const { return static_cast<size_t>(end_ - begin_); }
        std::uint32_t operator[](size_t i) const { return begin_[i]; }
    };
    Words fieldWords(int entry, int field) const;
    // Where a word whose first letter is first is followed by one whose first letter is
    // second: (entry << 9) | (field << 8) | position.
    Postings acronymStarts(unsigned char first, unsigned char second) const;

private:
    // The first word, in the index's order, that is not less than folded (wordCount() when none).
    int firstWordNotBefore(std::string_view folded) const;
    std::string_view skeleton(std::uint32_t id) const
    {
        return std::string_view(m_skeletons)
            .substr(m_skeletonStarts[id], m_skeletonStarts[id + 1] - m_skeletonStarts[id]);
    }

    int m_entryCount = 0;
    std::string m_words;                     // the sorted distinct folded words, one after another
    std::vector<std::uint32_t> m_wordStarts; // where each starts, and the end
    std::vector<bool> m_acronym;
    std::string m_skeletons;                     // each word's skeleton, one after another
    std::vector<std::uint32_t> m_skeletonStarts; // where each word's skeleton starts, and the end
    std::vector<std::uint32_t> m_bySkeleton;     // the word ids in the order of their skeletons
    std::vector<std::uint32_t> m_suffixes;       // id << 8 | offset, sorted by the suffix's text
    std::vector<std::uint32_t> m_postingStarts, m_postings;
    std::vector<std::uint32_t> m_fieldStarts, m_fieldWords; // entry * 2 + field -> its words
    std::vector<std::uint32_t> m_pairStarts, m_pairs;
};

// The entries for a flexible search of text (as the window read it, without its marks) in
// field, best first. otherNames may be null.
std::vector<std::int32_t> rankedSearch(const SearchIndex &index, std::string_view text, SearchField field,
                                       const NameGroups *otherNames = nullptr);

struct FlexibleSearchResult {
    std::vector<std::int32_t> rows; // best first
    // The text searched when the text as typed found nothing: the same keys on the
    // Hebrew keyboard (keyboardlayout.h), Windows-1255.
    std::optional<std::string> searchedInstead;
};

// The flexible search as the window runs it: the ranked search with the other names of
// otherNames (null: none); a text in Latin letters that finds nothing is searched again
// as the same keys on the Hebrew keyboard ("zuvr" -> "זוהר").
FlexibleSearchResult flexibleSearch(const SearchIndex &index, std::string_view text, SearchField field,
                                    const OtherNames *otherNames);

} // namespace browser
