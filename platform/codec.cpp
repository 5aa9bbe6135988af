/*
 * Converts between Windows-1255 bytes, UTF-8, UTF-16 and code points. kHighHalf maps the upper
 * half of the code page; bytes it leaves undefined take a private-use code point from
 * kPrivateUseBase. reverseTable is built once from win1255ToCodePoint, so encoding inverts
 * decoding for all 256 bytes. Every UTF-8 reader goes through nextCodePoint, which rejects
 * truncated, overlong, surrogate and out-of-range sequences; eachCodePoint turns each rejection
 * into '?'. The direction-mark filter also uses nextCodePoint but copies rejected bytes unchanged.
 */
#include "codec.h"

#include <array>
#include <unordered_map>

namespace platform {
namespace {

// Base plus byte puts undefined bytes at U+F780..U+F7FF, so each keeps a code point of its own.
constexpr char32_t kPrivateUseBase = 0xF700;
// Zero never occurs as a high-half code point, because bytes below 0x80 never look in the table.
constexpr char32_t U = 0; // undefined in the code page

// Code points of bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, U,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, U,      0x2039, U,      U,      U,      U,      // 88
    U,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, U,      0x203A, U,      U,      U,      U,      // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7, // C0
    0x05B8, 0x05B9, 0x05BA, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF, // C8
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3, // D0
    0x05F4, U,      U,      U,      U,      U,      U,      U,      // D8
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, // E0
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF, // E8
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7, // F0
    0x05E8, 0x05E9, 0x05EA, U,      U,      0x200E, 0x200F, U,      // F8
};

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, U+05D0 is below 0x800 and becomes 0xC0|0x17 = 0xD7, then 0x80|0x10 = 0x90.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

const std::unordered_map<char32_t, char> &reverseTable()
{
    // Built on the first call and kept afterwards; it covers the private-use code points of
    // undefined bytes too. emplace keeps the first byte if two bytes ever gave the same code
    // point.
    static const auto table = [] {
        std::unordered_map<char32_t, char> map;
        for (unsigned b = 0x80; b <= 0xFF; ++b)
            map.emplace(win1255ToCodePoint(static_cast<unsigned char>(b)), static_cast<char>(b));
        return map;
    }();
    return table;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point or nothing when malformed.
// Always advances i by at least one byte.
bool nextCodePoint(std::string_view s, size_t &i, char32_t &cp)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A bad lead byte, a truncated sequence or a bad continuation byte advances i by one only,
        // so the next byte is read again as a possible lead.
        ++i;
        return false;
    }
    // The extra bytes sit at i+1..i+extra; for example, a lone "\xD7" at the end (i=0, size 1)
    // fails, because 0+1 >= 1.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong, surrogate and out-of-range values are rejected only after i has moved past the
    // whole sequence; for example, C0 80 decodes to 0, which is below 0x80, and two bytes are
    // consumed.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(extra) + 1;
    return cp >= kMinimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Calls take with each code point of utf8, "?" for each byte that starts no character.
template <typename Take> void eachCodePoint(std::string_view utf8, const Take &take)
{
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // Each rejected step yields exactly one '?', however many bytes it consumed.
        take(nextCodePoint(utf8, i, cp) ? cp : U'?');
    }
}

} // namespace

char32_t win1255ToCodePoint(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    const char32_t cp = kHighHalf[byte - 0x80];
    return cp == U ? kPrivateUseBase + byte : cp;
}

std::string win1255ToUtf8(std::string_view win1255)
{
    std::string out;
    // A hint only: a high byte becomes two or three UTF-8 bytes.
    out.reserve(win1255.size() * 2);
    for (const char c : win1255) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            appendUtf8(out, win1255ToCodePoint(byte));
    }
    return out;
}

std::string utf8ToWin1255(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // A character the code page lacks and a malformed sequence both end up as the byte '?'.
    eachCodePoint(utf8, [&](char32_t cp) { out += win1255ByteOf(cp).value_or('?'); });
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    eachCodePoint(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Splits into a surrogate pair; for example, U+1F600 - 0x10000 = 0xF600 gives 0xD83D
            // and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += '?';
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string win1255ToUtf16(std::string_view win1255)
{
    std::u16string out;
    out.reserve(win1255.size());
    for (const char c : win1255)
        out += static_cast<char16_t>(win1255ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string utf16ToWin1255(std::u16string_view utf16)
{
    // Goes through UTF-8, so an unpaired surrogate becomes '?' there and then the byte '?'.
    return utf8ToWin1255(utf16ToUtf8(utf16));
}

std::u32string utf8ToCodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    eachCodePoint(utf8, [&](char32_t cp) { out += cp; });
    return out;
}

std::optional<char> win1255ByteOf(char32_t cp)
{
    // The ASCII half maps to itself; any other code point needs the reverse table, private-use
    // ones included.
    if (cp < 0x80)
        return static_cast<char>(cp);
    const auto &table = reverseTable();
    const auto found = table.find(cp);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

bool isHebrewMark(char32_t cp)
{
    return cp >= 0x0591 && cp <= 0x05C7;
}

} // namespace platform

namespace platform {

bool isDirectionMark(char32_t cp)
{
    // U+200E/U+200F, the Arabic letter mark, the embedding and override marks U+202A..U+202E, and
    // the isolates U+2066..U+2069.
    return cp == 0x200E || cp == 0x200F || cp == 0x061C || (cp >= 0x202A && cp <= 0x202E)
        || (cp >= 0x2066 && cp <= 0x2069);
}

std::string withoutDirectionMarks(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        char32_t cp = 0;
        // A byte that starts no character stays as it is.
        if (!nextCodePoint(utf8, i, cp) || !isDirectionMark(cp))
            text.append(utf8.substr(start, i - start));
    }
    return text;
}

} // namespace platform
