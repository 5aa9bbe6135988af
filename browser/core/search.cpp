#include "browser/core/search.h"

#include "platform/codec.h"

#include <algorithm>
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

std::vector<std::int32_t> findEntries(const Catalogue &catalogue, std::string_view text, SearchField field)
{
    const std::vector<std::string_view> pieces = cutSearchText(text);
    std::vector<std::int32_t> found;
    for (int k = 0; k < catalogue.entryCount(); ++k) {
        const std::string_view searched = field == SearchField::Titles ? catalogue.title(k) : catalogue.author(k);
        if (matchesAllPieces(searched, pieces))
            found.push_back(k);
    }
    return found;
}

namespace {

// The marks of direction, and the other characters that show nothing: zero widths, word
// joiners, the byte order mark, the soft hyphen.
bool isInvisibleMark(char32_t cp)
{
    return platform::isDirectionMark(cp) || (cp >= 0x200B && cp <= 0x200D) || (cp >= 0x2060 && cp <= 0x2064)
        || cp == 0xFEFF || cp == 0x00AD;
}

bool isOtherSpace(char32_t cp)
{
    return cp == 0x00A0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F
        || cp == 0x3000;
}

} // namespace

SearchText searchTextFromUtf8(std::string_view utf8)
{
    SearchText text{std::string()};
    for (const char32_t cp : platform::utf8ToCodePoints(utf8)) {
        if (isInvisibleMark(cp))
            continue;
        if (isOtherSpace(cp)) {
            text.typed += ' ';
            text.unmarked += ' ';
            continue;
        }
        const std::optional<char> byte = platform::win1255ByteOf(cp);
        text.typed += byte.value_or('?');
        text.typedFindsNothing = text.typedFindsNothing || !byte;
        if (platform::isHebrewMark(cp))
            continue;
        text.unmarked += byte.value_or('?');
        text.unmarkedFindsNothing = text.unmarkedFindsNothing || !byte;
    }
    return text;
}

} // namespace browser
