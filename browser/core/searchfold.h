#pragma once
// Folding for the flexible search: a Windows-1255 text as a reader may type it, whatever
// the catalogue's spelling. The folded text of a field and of a search piece compare as
// bytes, as the exact search does.
//
//   final forms are ordinary letters       ך ם ן ף ץ -> כ מ נ פ צ
//   points are dropped                      0xC0..0xCD, 0xCF, 0xD1, 0xD2
//   quote marks and punctuation dropped     " ' ` - . , : ; ! ? ( ) [ ] { } < > / \ | * _ +,
//                                           geresh, gershayim, maqaf, paseq, sof pasuq,
//                                           typographic quotes and dashes (0x91..0x94, 0x96, 0x97)
//   Yiddish ligatures as their two letters  װ -> וו, ױ -> וי, ײ -> יי
//   then a run of ו, or of י, is one letter  מצווה -> מצוה, ייחוס -> יחוס
//   ASCII letters in lower case             "Vol.1" -> "vol1"
//
// Spaces and every other byte stay as they are:
//   "רמב\"ם <משנה תורה>"  -> "רמבמ משנה תורה"
//   "בן-גוריון"           -> "בנגוריונ"
//   "תְּהִלִּים"             -> "תהלימ"
#include "browser/core/catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

std::string foldForSearch(std::string_view win1255);
// The same, appended to out; a run of ו or י is never joined with what out held before.
void appendFolded(std::string &out, std::string_view win1255);

// The folded titles and authors of one catalogue, made once and kept beside it: two
// blocks of text and where each entry's field ends in them (std::length_error when a
// block would pass 4 GiB).
class FoldedCatalogue {
public:
    explicit FoldedCatalogue(const Catalogue &catalogue);

    int entryCount() const { return static_cast<int>(m_titleEnds.size()); }
    std::string_view title(int k) const { return field(m_titles, m_titleEnds, k); }
    std::string_view author(int k) const { return field(m_authors, m_authorEnds, k); }
    // What the folded copies take: their text and their tables of ends.
    size_t bytes() const;

private:
    static std::string_view field(const std::string &text, const std::vector<std::uint32_t> &ends, int k)
    {
        const size_t end = ends[static_cast<size_t>(k)];
        const size_t start = k == 0 ? 0 : ends[static_cast<size_t>(k) - 1];
        return std::string_view(text).substr(start, end - start);
    }

    std::string m_titles, m_authors;
    std::vector<std::uint32_t> m_titleEnds, m_authorEnds;
};

} // namespace browser
