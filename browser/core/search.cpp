#include "browser/core/search.h"

#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <optional>

namespace browser {

std::vector<std::string_view> cutSearchText(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    while (static_cast<int>(pieces.size()) < MaxSearchPieces - 1) {
        const size_t space = rest.find(' ');
        if (space == std::string_view::npos)
            break;
        pieces.push_back(rest.substr(0, space));
        rest.remove_prefix(space + 1);
    }
    // The text after the last cut; nothing after a final space adds no piece.
    if (pieces.empty() || !rest.empty())
        pieces.push_back(rest);
    return pieces;
}

bool matchesAllPieces(std::string_view field, const std::vector<std::string_view> &pieces)
{
    for (const std::string_view piece : pieces) {
        if (piece.empty())
            continue;
        // Standard C++ (memchr and memcmp inside): memmem is not on every system.
        if (piece.size() > field.size() || field.find(piece) == std::string_view::npos)
            return false;
    }
    return true;
}

namespace {

template <typename Fields>
std::vector<std::int32_t> entriesHolding(const Fields &fields, const std::vector<std::string_view> &pieces,
                                         SearchField field)
{
    std::vector<std::int32_t> found;
    const int count = fields.entryCount();
    for (int k = 0; k < count; ++k) {
        const std::string_view searched = field == SearchField::Titles ? fields.title(k) : fields.author(k);
        if (matchesAllPieces(searched, pieces))
            found.push_back(k);
    }
    return found;
}

} // namespace

std::vector<std::int32_t> findEntries(const Catalogue &catalogue, std::string_view text, SearchField field)
{
    return entriesHolding(catalogue, cutSearchText(text), field);
}

std::vector<std::int32_t> findEntries(const FoldedCatalogue &folded, std::string_view text, SearchField field)
{
    std::vector<std::string> foldedPieces;
    for (const std::string_view piece : cutSearchText(text))
        foldedPieces.push_back(foldForSearch(piece));
    const std::vector<std::string_view> pieces(foldedPieces.begin(), foldedPieces.end());
    return entriesHolding(folded, pieces, field);
}

namespace {

// The Windows-1255 byte of a code point, if it has one.
std::optional<char> win1255Byte(char32_t cp)
{
    static const std::array<std::pair<char32_t, char>, 256> table = [] {
        std::array<std::pair<char32_t, char>, 256> byCodePoint{};
        for (int b = 0; b < 256; ++b)
            byCodePoint[static_cast<size_t>(b)] = {platform::win1255ToCodePoint(static_cast<unsigned char>(b)),
                                                   static_cast<char>(b)};
        std::sort(byCodePoint.begin(), byCodePoint.end());
        return byCodePoint;
    }();
    const auto at = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char>(cp, '\0'),
                                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (at == table.end() || at->first != cp)
        return std::nullopt;
    return at->second;
}

bool isInvisibleMark(char32_t cp)
{
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064)
        || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x061C || cp == 0xFEFF || cp == 0x00AD;
}

bool isOtherSpace(char32_t cp)
{
    return cp == 0x00A0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F
        || cp == 0x3000;
}

} // namespace

SearchText searchTextFromUtf8(std::string_view utf8)
{
    const std::u16string utf16 = platform::utf8ToUtf16(utf8);
    SearchText text{std::string()};
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (isInvisibleMark(cp))
            continue;
        if (isOtherSpace(cp)) {
            text.typed += ' ';
            text.unmarked += ' ';
            continue;
        }
        const std::optional<char> byte = win1255Byte(cp);
        const bool mark = cp >= 0x0591 && cp <= 0x05C7;
        text.typed += byte.value_or('?');
        text.typedFindsNothing = text.typedFindsNothing || !byte;
        if (mark)
            continue;
        text.unmarked += byte.value_or('?');
        text.unmarkedFindsNothing = text.unmarkedFindsNothing || !byte;
    }
    return text;
}

} // namespace browser
