/*
 * Reads a text of name groups, one per line, whose names are separated by '='. The whole text is
 * first judged UTF-8 or Windows-1255; then each line that is neither blank nor a '#' comment is
 * brought to Windows-1255 and checked by readGroup. A line that passes becomes a group in
 * load.names, and one that fails becomes a numbered error, with the error list capped. merge joins
 * two loaded sets of groups.
 */
#include "browser/core/othernames.h"

#include "platform/codec.h"

#include <algorithm>
#include <set>

namespace browser {
namespace {

constexpr size_t kMaxLineBytes = 1000;
// Beyond this many errors, a single further entry stands for all the remaining bad lines.
constexpr size_t kMaxErrors = 50;

bool isUtf8(std::string_view text)
{
    size_t i = 0;
    // Past the end byte gives 0, which fails the continuation test, so a sequence cut short
    // rejects the text instead of reading beyond it.
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    auto continuation = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    while (i < text.size()) {
        const unsigned lead = byte(i);
        if (lead < 0x80) {
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            // Neither an overlong form nor a surrogate.
            if ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) >= 0xA0))
                return false;
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            // 0xF0 with a second byte below 0x90 is overlong, and 0xF4 with 0x90 or above lies
            // beyond U+10FFFF.
            if ((lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) >= 0x90))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// A text written by an editor that saves UTF-8: every byte sequence well formed, one at
// least beyond ASCII. A Windows-1255 Hebrew text is never that (its letters, 0xE0..0xFA,
// would each have to be followed by two bytes of 0x80..0xBF).
bool isWhollyUtf8(std::string_view text)
{
    return isUtf8(text) && std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
}

// CR, LF and CRLF each end a line, and empty lines are kept so line numbers stay true: "a\r\n\nb"
// gives "a", "", "b". A final break adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isControl(unsigned char c)
{
    // Tab passes here; readGroup rejects it only inside a name.
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// The code page leaves these bytes undefined; they decode to private-use code points.
bool isUndefinedInWindows1255(unsigned char c)
{
    const char32_t codePoint = platform::win1255ToCodePoint(c);
    return codePoint >= 0xE000 && codePoint <= 0xF8FF;
}

// Hebrew letters (the Yiddish ligatures among them) and Latin ones.
bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xE0 && c <= 0xFA) || (c >= 0xD4 && c <= 0xD6);
}

std::string hex(unsigned char c)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {'0', 'x', digits[c >> 4], digits[c & 0xF]};
}

// What is wrong with a line written in Windows-1255, in UTF-8; nothing when the line
// gave its names.
std::string readGroup(std::string_view line, std::vector<std::string> &names)
{
    // The length is checked first, then every byte, then the names; the first failure is the one
    // reported.
    if (line.size() > kMaxLineBytes)
        return "השורה ארוכה מדי: יותר מ-" + std::to_string(kMaxLineBytes) + " תווים";
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte))
            return "בשורה תו בקרה (" + hex(byte) + ")";
        if (isUndefinedInWindows1255(byte))
            return "בשורה תו שאינו בקידוד Windows-1255 (" + hex(byte) + ")";
    }
    size_t parts = 0;
    while (true) {
        // The last part has no separator, and substr with npos takes the rest. For "a = b = a" the
        // loop runs three times and keeps the names a and b, so a name repeated within a line is
        // kept once.
        const size_t separator = line.find('=');
        const std::string_view name = trimmed(line.substr(0, separator));
        ++parts;
        if (name.empty())
            return "בשורה שם ריק: סימן = בתחילתה, בסופה או שניים ברצף";
        if (name.find('\t') != std::string_view::npos)
            return "בשורה טאב בתוך שם";
        if (std::none_of(name.begin(), name.end(), [](char c) { return isLetter(static_cast<unsigned char>(c)); }))
            return "בשם \"" + platform::win1255ToUtf8(name) + "\" אין אף אות";
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
        if (separator == std::string_view::npos)
            break;
        line.remove_prefix(separator + 1);
    }
    if (parts == 1)
        return "בשורה שם אחד בלבד: שמות אחרים נכתבים אחריו, מופרדים ב-\" = \"";
    if (names.size() < 2)
        return "כל השמות בשורה זהים";
    return {};
}

} // namespace

void OtherNames::merge(const OtherNames &other)
{
    // Groups match only as identical vectors, names in the same order. Since here is built once, a
    // group that appears twice in other and not here is added twice.
    const std::set<std::vector<std::string>> here(m_groups.begin(), m_groups.end());
    for (const auto &group : other.m_groups)
        if (!here.count(group))
            m_groups.push_back(group);
}

OtherNamesLoad parseOtherNames(std::string_view windows1255Text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // The encoding is decided once for the whole text, and the byte order mark is dropped only
    // when the text is UTF-8.
    const bool utf8 = isWhollyUtf8(windows1255Text);
    if (utf8 && windows1255Text.substr(0, byteOrderMark.size()) == byteOrderMark)
        windows1255Text.remove_prefix(byteOrderMark.size());

    OtherNamesLoad load;
    int badLines = 0;
    int lineNumber = 0;
    for (const std::string_view line : splitLines(windows1255Text)) {
        ++lineNumber;
        // The trimmed text only decides whether to skip; readGroup gets the whole line and trims
        // each name itself.
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#')
            continue;
        std::string problem;
        std::vector<std::string> names;
        if (utf8) {
            // A line that does not come back unchanged through Windows-1255 is rejected.
            const std::string windows1255 = platform::utf8ToWin1255(line);
            if (platform::win1255ToUtf8(windows1255) != line)
                problem = "בשורה תו שאין לו מקום בקידוד Windows-1255";
            else
                problem = readGroup(windows1255, names);
        } else {
            problem = readGroup(line, names);
        }
        if (problem.empty()) {
            load.names.m_groups.push_back(std::move(names));
            continue;
        }
        ++badLines;
        // With 53 bad lines, the first 50 get their messages, the 51st gets a placeholder, and the
        // last two are only counted. The placeholder then reads as three more lines from that one
        // on, or uses the singular message when exactly 51 lines are bad.
        if (load.errors.size() < kMaxErrors)
            load.errors.push_back({lineNumber, platform::utf8ToWin1255(problem)});
        else if (load.errors.size() == kMaxErrors)
            load.errors.push_back({lineNumber, {}}); // its message once the count is known
    }
    if (load.errors.size() > kMaxErrors) {
        const int more = badLines - static_cast<int>(kMaxErrors);
        load.errors.back().message =
            platform::utf8ToWin1255(more == 1 ? std::string("ועוד שורה שגויה אחת, זו")
                                              : "ועוד " + std::to_string(more) + " שורות שגויות, מזו והלאה");
    }
    return load;
}

} // namespace browser
