#include "browser/core/keyboardlayout.h"

#include <array>

namespace browser {
namespace {

// What each byte becomes: the Hebrew layout's character on the same key, or itself.
constexpr std::array<char, 256> makeKeys()
{
    std::array<char, 256> keys{};
    for (size_t c = 0; c < keys.size(); ++c)
        keys[c] = static_cast<char>(c);
    // The Latin keys in the order of the layout's rows, and what the Hebrew layout types.
    constexpr std::string_view latin = "qwertyuiop"
                                       "asdfghjkl;'"
                                       "zxcvbnm,./"
                                       "`";
    constexpr std::string_view hebrew = "/'\xF7\xF8\xE0\xE8\xE5\xEF\xED\xF4"        // / ' ק ר א ט ו ן ם פ
                                        "\xF9\xE3\xE2\xEB\xF2\xE9\xE7\xEC\xEA\xF3," // ש ד ג כ ע י ח ל ך ף ,
                                        "\xE6\xF1\xE1\xE4\xF0\xEE\xF6\xFA\xF5."     // ז ס ב ה נ מ צ ת ץ .
                                        ";";
    static_assert(latin.size() == hebrew.size());
    for (size_t k = 0; k < latin.size(); ++k) {
        const auto key = static_cast<unsigned char>(latin[k]);
        keys[key] = hebrew[k];
        if (key >= 'a' && key <= 'z')
            keys[key - 'a' + 'A'] = hebrew[k];
    }
    return keys;
}

constexpr std::array<char, 256> kKeys = makeKeys();

bool isLatinLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::string> hebrewFromLatinKeys(std::string_view text)
{
    bool anyLetter = false;
    std::string hebrew;
    hebrew.reserve(text.size());
    for (const char c : text) {
        anyLetter = anyLetter || isLatinLetter(c);
        hebrew.push_back(kKeys[static_cast<unsigned char>(c)]);
    }
    if (!anyLetter)
        return std::nullopt;
    return hebrew;
}

} // namespace browser
