#include "browser/core/searchfold.h"

#include <array>

namespace browser {
namespace {

// What each byte folds to: itself, another byte, nothing, or one of the ligatures.
enum : unsigned char { Keep, Drop, Map, Ligature };

struct FoldRule {
    unsigned char kind = Keep;
    char to = 0;
};

constexpr char kVav = '\xE5';
constexpr char kYod = '\xE9';

constexpr std::array<FoldRule, 256> makeRules()
{
    std::array<FoldRule, 256> rules{};
    auto map = [&](unsigned char from, unsigned char to) { rules[from] = {Map, static_cast<char>(to)}; };
    for (unsigned char c = 'A'; c <= 'Z'; ++c)
        map(c, static_cast<unsigned char>(c - 'A' + 'a'));
    // Final forms: kaf, mem, nun, pe, tsadi.
    map(0xEA, 0xEB);
    map(0xED, 0xEE);
    map(0xEF, 0xF0);
    map(0xF3, 0xF4);
    map(0xF5, 0xF6);
    // Points.
    for (int c = 0xC0; c <= 0xCD; ++c)
        rules[static_cast<size_t>(c)].kind = Drop;
    for (const int c : {0xCF, 0xD1, 0xD2})
        rules[static_cast<size_t>(c)].kind = Drop;
    // Quote marks and punctuation, ASCII and Hebrew: geresh, gershayim, maqaf, paseq,
    // sof pasuq, and the typographic quotes and dashes.
    for (const char c : std::string_view("\"'`-.,:;!?()[]{}<>/\\|*_+"))
        rules[static_cast<unsigned char>(c)].kind = Drop;
    for (const int c : {0xD7, 0xD8, 0xCE, 0xD0, 0xD3, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97})
        rules[static_cast<size_t>(c)].kind = Drop;
    // Double vav, vav yod, double yod.
    for (const int c : {0xD4, 0xD5, 0xD6})
        rules[static_cast<size_t>(c)].kind = Ligature;
    return rules;
}

constexpr std::array<FoldRule, 256> kRules = makeRules();

} // namespace

std::string foldForSearch(std::string_view win1255)
{
    std::string folded;
    folded.reserve(win1255.size());
    // A ו or י right after the same letter adds nothing.
    auto put = [&](char c) {
        if ((c == kVav || c == kYod) && !folded.empty() && folded.back() == c)
            return;
        folded.push_back(c);
    };
    for (const char c : win1255) {
        const FoldRule rule = kRules[static_cast<unsigned char>(c)];
        switch (rule.kind) {
        case Keep:
            put(c);
            break;
        case Map:
            put(rule.to);
            break;
        case Ligature:
            put(c == '\xD6' ? kYod : kVav);
            put(c == '\xD4' ? kVav : kYod);
            break;
        default: // Drop
            break;
        }
    }
    return folded;
}

} // namespace browser
