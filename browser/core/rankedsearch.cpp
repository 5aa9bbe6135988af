#include "browser/core/rankedsearch.h"

#include "browser/core/keyboardlayout.h"
#include "browser/core/searchfold.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>

namespace browser {
namespace {

constexpr char kHe = '\xE4';
constexpr char kVav = '\xE5';
constexpr char kYod = '\xE9';
constexpr char kResh = '\xF8';

bool isVavOrYod(char c)
{
    return c == kVav || c == kYod;
}

bool isHebrewLetter(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xE0 && b <= 0xFA;
}

// A folded word without the ו and י inside it, its first and last letter kept.
std::string skeletonOf(std::string_view folded)
{
    if (folded.size() <= 2)
        return std::string(folded);
    std::string skeleton(1, folded.front());
    for (size_t i = 1; i + 1 < folded.size(); ++i)
        if (!isVavOrYod(folded[i]))
            skeleton += folded[i];
    skeleton += folded.back();
    return skeleton;
}

// The letters that key the acronym pairs: Hebrew, Latin and digits; 0 for the rest.
unsigned letterCode(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xE0 && b <= 0xFA)
        return 1 + (b - 0xE0);
    if (b >= 'a' && b <= 'z')
        return 28 + (b - 'a');
    if (b >= '0' && b <= '9')
        return 54 + (b - '0');
    return 0;
}

unsigned pairKey(char first, char second)
{
    return letterCode(first) * 64 + letterCode(second);
}

// A word written as an acronym: a quote mark ( " ״ ” “ ׳ ' ) between two Hebrew letters.
bool isMarkedAcronym(std::string_view raw)
{
    auto isMark = [](char c) {
        return c == '"' || c == '\'' || c == '\xD8' || c == '\xD7' || c == '\x93' || c == '\x94';
    };
    for (size_t i = 1; i < raw.size(); ++i) {
        if (!isMark(raw[i]) || !isHebrewLetter(raw[i - 1]))
            continue;
        size_t after = i;
        while (after < raw.size() && isMark(raw[after]))
            ++after;
        if (after < raw.size() && isHebrewLetter(raw[after]))
            return true;
    }
    return false;
}

// Honorifics, folded: optional in a query.
bool isHonorific(std::string_view folded)
{
    static constexpr std::string_view kHonorifics[] = {
        "\xF8",                 // ר
        "\xF8\xE1",             // רב
        "\xF8\xE1\xE9",         // רבי
        "\xF8\xE1\xF0\xE5",     // רבנו
        "\xF8\xE1\xE9\xF0\xE5", // רבינו
        "\xE4\xF8\xE1",         // הרב
        "\xEE\xE4\xF8\xF8",     // מהרר
        "\xEE\xE5\xE4\xF8\xF8", // מוהרר
        "\xE4\xE2\xE0\xE5\xF0", // הגאון
        "\xE4\xF8\xE4\xE2",     // הרהג
        "\xEE\xF8\xF0",         // מרן
        "\xE0\xE3\xEE\xE5\xF8", // אדמור
        "\xE4\xF7\xE3\xE5\xF9", // הקדוש
        "\xF8\xE1\xF0\xE0",     // רבנא
    };
    return std::find(std::begin(kHonorifics), std::end(kHonorifics), folded) != std::end(kHonorifics);
}

// Prefix letters, and the pairs of them readers write, that a typed word may carry.
bool isPrefixLetter(char c)
{
    return std::string_view("\xE4\xE5\xE1\xEB\xEC\xEE\xF9").find(c) != std::string_view::npos; // ה ו ב כ ל מ ש
}

bool isPrefixPair(std::string_view two)
{
    static constexpr std::string_view kPairs[] = {
        "\xE5\xE4", "\xE5\xE1", "\xE5\xEC", "\xE5\xEE", "\xE5\xF9", "\xE5\xEB", // וה וב ול ומ וש וכ
        "\xF9\xE1", "\xF9\xE4", "\xF9\xEC", "\xF9\xEE", "\xF9\xEB",             // שב שה של שמ שכ
        "\xEE\xE4", "\xEC\xE4", "\xE1\xE4", "\xEB\xE4", "\xEB\xF9", "\xEE\xF9", // מה לה בה כה כש מש
    };
    return std::find(std::begin(kPairs), std::end(kPairs), two) != std::end(kPairs);
}

// Letters that sound alike: replacing one by the other is the cheaper typo.
bool soundAlike(char a, char b)
{
    static constexpr std::array<std::pair<char, char>, 5> kPairs = {{
        {'\xE0', '\xF2'}, // א ע
        {'\xFA', '\xE8'}, // ת ט
        {'\xEB', '\xE7'}, // כ ח
        {'\xF1', '\xF9'}, // ס ש
        {'\xE5', '\xE1'}, // ו ב
    }};
    for (const auto &[x, y] : kPairs)
        if ((a == x && b == y) || (a == y && b == x))
            return true;
    return false;
}

// Whether a chunk of an acronym's letters spells the beginning of word. Loosely, each side
// may hold a ו or י the other leaves out (never the first letter), and the word's article ה
// may be left out of the chunk.
bool chunkStartsWord(std::string_view chunk, size_t i, std::string_view word, size_t j, bool loose)
{
    if (i == chunk.size())
        return true;
    if (j < word.size() && chunk[i] == word[j] && chunkStartsWord(chunk, i + 1, word, j + 1, loose))
        return true;
    if (!loose)
        return false;
    if (i > 0 && isVavOrYod(chunk[i]) && chunkStartsWord(chunk, i + 1, word, j, loose))
        return true;
    return j > 0 && j < word.size() && isVavOrYod(word[j]) && chunkStartsWord(chunk, i, word, j + 1, loose);
}

bool chunkStartsWord(std::string_view chunk, std::string_view word, bool loose)
{
    if (chunkStartsWord(chunk, 0, word, 0, loose))
        return true;
    return loose && word.size() > 1 && word[0] == kHe && chunk[0] != kHe
        && chunkStartsWord(chunk, 0, word.substr(1), 0, loose);
}

// Whether letters spell the beginnings of the words from position on, one or more letters
// from each of two or more consecutive words.
// end is where the words it spells end.
bool acronymAt(const SearchIndex &index, std::string_view letters, const SearchIndex::Words &words, size_t position,
               bool loose, size_t &end, int used = 0)
{
    if (letters.empty()) {
        end = position;
        return used >= 2;
    }
    if (position >= words.size())
        return false;
    const std::string_view word = index.word(static_cast<int>(words[position]));
    for (size_t length = 1; length <= letters.size(); ++length)
        if (chunkStartsWord(letters.substr(0, length), word, loose)
            && acronymAt(index, letters.substr(length), words, position + 1, loose, end, used + 1))
            return true;
    return false;
}

// --- the levels of a match, best first ---
enum Level : std::uint8_t { Whole, Start, Skeleton, Inside, PrefixStripped, TypoAlike, Typo, None = 15 };

// What one typed word found: for each entry the best level in the chosen field (low four
// bits) and in the other field (high four bits).
class WordMatches {
public:
    WordMatches(std::uint8_t *levels, int chosenField) : m_levels(levels), m_chosenField(chosenField) {}

    void credit(std::uint32_t posting, std::uint8_t level)
    {
        std::uint8_t &both = m_levels[posting >> 1];
        const bool chosen = static_cast<int>(posting & 1) == m_chosenField;
        const std::uint8_t low = both & 15, high = both >> 4;
        if (chosen && level < low)
            both = static_cast<std::uint8_t>((high << 4) | level);
        else if (!chosen && level < high)
            both = static_cast<std::uint8_t>((level << 4) | low);
        m_found = true;
    }
    void creditWord(const SearchIndex &index, int id, std::uint8_t level)
    {
        for (const std::uint32_t posting : index.postings(id))
            credit(posting, level);
    }
    bool found() const { return m_found; }

private:
    std::uint8_t *m_levels;
    int m_chosenField;
    bool m_found = false;
};

// An acronym that spells the whole field letter for letter (ר' שלמה בן אדרת) is a match
// of its level; one that spells the field's first words, one level lower (שפתי כהן על
// ...); one found further in, loosely or after an honorific's letters left out, two.
void matchAcronym(const SearchIndex &index, std::string_view letters, std::uint8_t level, WordMatches &matches)
{
    if (letters.size() < 2 || !isHebrewLetter(letters[0]))
        return;
    // The letters of an honorific may open a person's acronym: רשב"א, מהרש"א.
    std::vector<std::string_view> variants = {letters};
    if (letters.size() >= 3 && letters[0] == kResh)
        variants.push_back(letters.substr(1));
    if (letters.size() >= 5 && letters.substr(0, 3) == "\xEE\xE4\xF8")
        variants.push_back(letters.substr(3));
    for (size_t variant = 0; variant < variants.size(); ++variant) {
        const std::string_view v = variants[variant];
        // The pairs of first letters to look at: the acronym's first letter and the first
        // letter of each possible second chunk, and for an acronym written with its mark
        // either of them an article ה left out.
        std::vector<std::pair<char, char>> keys;
        const bool marked = level == Whole;
        for (size_t split = 1; split < v.size(); ++split) {
            keys.emplace_back(v[0], v[split]);
            if (marked) {
                keys.emplace_back(kHe, v[split]);
                keys.emplace_back(v[0], kHe);
                keys.emplace_back(kHe, kHe);
            }
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const auto &[a, b] : keys) {
            for (const std::uint32_t at :
                 index.acronymStarts(static_cast<unsigned char>(a), static_cast<unsigned char>(b))) {
                const int entry = static_cast<int>(at >> 9), field = static_cast<int>((at >> 8) & 1);
                const size_t position = at & 255;
                const auto words = index.fieldWords(entry, field);
                const auto posting = static_cast<std::uint32_t>(entry * 2 + field);
                size_t end = 0;
                if (variant == 0 && position == 0 && acronymAt(index, v, words, position, false, end))
                    matches.credit(posting, static_cast<std::uint8_t>(end == words.size() ? level : level + 1));
                else if (acronymAt(index, v, words, position, true, end))
                    matches.credit(posting, static_cast<std::uint8_t>(level + 2));
            }
        }
    }
}

// The whole and skeleton matches of a word (its prefix stripped, or as typed).
void matchWholeOrSkeleton(const SearchIndex &index, std::string_view word, std::uint8_t wholeLevel,
                          std::uint8_t skeletonLevel, WordMatches &matches)
{
    const int id = index.find(word);
    if (id >= 0)
        matches.creditWord(index, id, wholeLevel);
    if (word.size() >= 3)
        for (const int other : index.wordsWithSkeleton(skeletonOf(word)))
            if (other != id)
                matches.creditWord(index, other, skeletonLevel);
}

void matchTypos(const SearchIndex &index, const std::string &word, WordMatches &matches)
{
    std::string alphabet;
    if (isHebrewLetter(word[0])) {
        for (int c = 0xE0; c <= 0xFA; ++c)
            if (c != 0xEA && c != 0xED && c != 0xEF && c != 0xF3 && c != 0xF5) // the final forms fold away
                alphabet += static_cast<char>(c);
    } else {
        alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    }
    auto tryWord = [&](const std::string &candidate, bool alike) {
        if (candidate == word)
            return;
        const int id = index.find(candidate);
        if (id >= 0 && !index.isAcronym(id))
            matches.creditWord(index, id, alike ? TypoAlike : Typo);
    };
    std::string candidate;
    for (size_t i = 0; i < word.size(); ++i) {
        // A letter missing (the first kept).
        if (i > 0) {
            candidate = word;
            candidate.erase(i, 1);
            tryWord(candidate, false);
        }
        // A letter replaced: the first only by one that sounds alike.
        for (const char c : alphabet) {
            if (c == word[i] || (i == 0 && !soundAlike(c, word[0])))
                continue;
            candidate = word;
            candidate[i] = c;
            tryWord(candidate, soundAlike(c, word[i]));
        }
        // Two neighbours swapped (the first kept).
        if (i > 0 && i + 1 < word.size() && word[i] != word[i + 1]) {
            candidate = word;
            std::swap(candidate[i], candidate[i + 1]);
            tryWord(candidate, false);
        }
    }
    // A letter extra (after the first).
    for (size_t i = 1; i <= word.size(); ++i)
        for (const char c : alphabet) {
            candidate = word;
            candidate.insert(i, 1, c);
            tryWord(candidate, false);
        }
}

struct QueryWord {
    std::string folded;
    bool marked = false; // written as an acronym
};

std::vector<QueryWord> queryWords(std::string_view text)
{
    std::vector<QueryWord> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        std::string folded = foldForSearch(raw);
        if (!folded.empty())
            words.push_back({std::move(folded), isMarkedAcronym(raw)});
        start = end + 1;
    }
    return words;
}

// Ranks every entry all of whose words are found; each entry's best key so far is kept in
// best (entries' keys hold the entry itself, so a smaller key is a better row).
void rankInto(const SearchIndex &index, const std::vector<QueryWord> &words, SearchField field, bool otherName,
              std::vector<std::uint64_t> &best)
{
    const int entries = index.entryCount();
    const int chosenField = field == SearchField::Titles ? 0 : 1;
    const size_t count = words.size();
    std::vector<std::uint8_t> levels(count * static_cast<size_t>(entries), 0xFF);
    auto levelsOf = [&](size_t w) { return levels.data() + w * static_cast<size_t>(entries); };

    for (size_t w = 0; w < count; ++w) {
        const QueryWord &typed = words[w];
        const std::string &word = typed.folded;
        WordMatches matches(levelsOf(w), chosenField);
        const int id = index.find(word);
        if (id >= 0)
            matches.creditWord(index, id, Whole);
        // The catalogue's word with its article: הרשב"א, החיים.
        if (const int withArticle = index.find(kHe + word); withArticle >= 0)
            matches.creditWord(index, withArticle, Start);
        const auto [first, last] = index.wordsStartingWith(word);
        for (int other = first; other < last; ++other)
            if (other != id)
                matches.creditWord(index, other, Start);
        if (word.size() >= 3) {
            for (const int other : index.wordsWithSkeleton(skeletonOf(word)))
                if (other != id)
                    matches.creditWord(index, other, Skeleton);
            for (const int other : index.wordsHoldingInside(word))
                matches.creditWord(index, other, Inside);
        }
        if (typed.marked)
            matchAcronym(index, word, Whole, matches);
        else if (word.size() <= 4)
            matchAcronym(index, word, Skeleton, matches);
        if (word.size() >= 3 && isPrefixLetter(word[0]))
            matchWholeOrSkeleton(index, std::string_view(word).substr(1), PrefixStripped, PrefixStripped, matches);
        if (word.size() >= 4 && isPrefixPair(std::string_view(word).substr(0, 2)))
            matchWholeOrSkeleton(index, std::string_view(word).substr(2), PrefixStripped, PrefixStripped, matches);
        if (!matches.found() && word.size() >= 4 && !typed.marked)
            matchTypos(index, word, matches);
    }

    // Words typed in full that spell an acronym of the catalogue: ששה סדרים -> ש"ס.
    for (size_t first = 0; first + 1 < count; ++first) {
        for (size_t length = 2; length <= 4 && first + length <= count; ++length) {
            std::vector<std::string> spelled = {""};
            for (size_t w = first; w < first + length; ++w) {
                const std::string &word = words[w].folded;
                std::vector<std::string> longer;
                for (const std::string &s : spelled) {
                    longer.push_back(s + word.substr(0, 1));
                    if (word.size() > 1)
                        longer.push_back(s + word.substr(0, 2));
                    if (word.size() > 1 && word[0] == kHe)
                        longer.push_back(s + word.substr(1, 1));
                }
                spelled = std::move(longer);
            }
            for (const std::string &s : spelled) {
                const int id = index.find(s);
                if (id < 0 || !index.isAcronym(id))
                    continue;
                for (size_t w = first; w < first + length; ++w) {
                    WordMatches matches(levelsOf(w), chosenField);
                    matches.creditWord(index, id, Whole);
                }
            }
        }
    }

    // The words a book must hold: all but the honorifics, unless only honorifics were
    // typed; a book that holds an honorific typed ranks before one that does not.
    std::vector<size_t> required, optional;
    for (size_t w = 0; w < count; ++w)
        (isHonorific(words[w].folded) ? optional : required).push_back(w);
    if (required.empty())
        required.swap(optional);

    for (int e = 0; e < entries; ++e) {
        unsigned inOtherField = 0;
        std::array<unsigned, 16> perLevel{};
        bool all = true;
        for (const size_t w : required) {
            const std::uint8_t both = levelsOf(w)[e];
            const unsigned chosen = both & 15u, other = both >> 4;
            if (chosen != None) {
                ++perLevel[chosen];
            } else if (other != None) {
                ++inOtherField;
                ++perLevel[other];
            } else {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        unsigned optionalMissing = 0;
        for (const size_t w : optional)
            optionalMissing += levelsOf(w)[e] == 0xFF;
        // Worse kinds weigh more: the other field, then typos, down to word starts.
        std::uint64_t key = std::min(inOtherField, 15u);
        for (int level = Typo; level >= Start; --level)
            key = (key << 4) | std::min(perLevel[static_cast<size_t>(level)], 15u);
        key = (key << 4) | std::min(optionalMissing, 15u);
        key = (key << 1) | (otherName ? 1u : 0u);
        key = (key << 24) | static_cast<std::uint64_t>(e);
        best[static_cast<size_t>(e)] = std::min(best[static_cast<size_t>(e)], key);
    }
}

// The query with one name of a group replaced by the others: one list of words each.
std::vector<std::vector<QueryWord>> otherNameQueries(const std::vector<QueryWord> &words, const NameGroups &groups)
{
    // A name's words for matching: folded, without honorifics; an article ה at a word's
    // start does not count.
    auto nameWords = [](const std::string &name) {
        std::vector<QueryWord> out;
        for (QueryWord &w : queryWords(name))
            if (!isHonorific(w.folded))
                out.push_back(std::move(w));
        return out;
    };
    // A typed word may carry prefix letters: להרמב"ם holds הרמב"ם.
    auto sameWord = [](std::string_view typed, std::string_view name) {
        auto bare = [](std::string_view w) { return w.size() > 2 && w[0] == kHe ? w.substr(1) : w; };
        if (typed == name || bare(typed) == bare(name))
            return true;
        if (typed.size() > 2 && isPrefixLetter(typed[0]) && bare(typed.substr(1)) == bare(name))
            return true;
        return typed.size() > 3 && isPrefixPair(typed.substr(0, 2)) && bare(typed.substr(2)) == bare(name);
    };
    constexpr size_t kMaxQueries = 16;
    std::vector<std::vector<QueryWord>> queries;
    for (const auto &group : groups) {
        std::vector<std::vector<QueryWord>> names;
        for (const std::string &name : group)
            names.push_back(nameWords(name));
        for (size_t n = 0; n < names.size(); ++n) {
            const auto &name = names[n];
            if (name.empty() || name.size() > words.size())
                continue;
            for (size_t at = 0; at + name.size() <= words.size(); ++at) {
                bool holds = true;
                for (size_t i = 0; i < name.size() && holds; ++i)
                    holds = sameWord(words[at + i].folded, name[i].folded);
                if (!holds)
                    continue;
                for (size_t other = 0; other < names.size(); ++other) {
                    if (other == n || names[other].empty() || queries.size() >= kMaxQueries)
                        continue;
                    std::vector<QueryWord> query(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(at));
                    query.insert(query.end(), names[other].begin(), names[other].end());
                    query.insert(query.end(), words.begin() + static_cast<std::ptrdiff_t>(at + name.size()),
                                 words.end());
                    queries.push_back(std::move(query));
                }
                break;
            }
        }
    }
    return queries;
}

} // namespace

// --- the index ---

namespace {

// A table from folded word to a number while the index is built: open addressing.
class WordTable {
public:
    // Each slot: the word's hash in the high half (a probe compares it before the bytes),
    // its number in the low half.
    std::uint32_t add(std::string_view word)
    {
        const std::uint32_t tag = hashOf(word);
        size_t slot = tag & (m_slots.size() - 1);
        while (m_slots[slot] != kEmpty) {
            const std::uint64_t held = m_slots[slot];
            if (static_cast<std::uint32_t>(held >> 32) == tag && m_words[held & 0xFFFFFFFFu] == word)
                return static_cast<std::uint32_t>(held);
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        const auto id = static_cast<std::uint32_t>(m_words.size());
        m_words.push_back(word);
        m_slots[slot] = std::uint64_t{tag} << 32 | id;
        if (m_words.size() * 2 > m_slots.size())
            grow();
        return id;
    }
    const std::vector<std::string_view> &words() const { return m_words; }

private:
    static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
    static std::uint32_t hashOf(std::string_view word)
    {
        // Eight bytes at a time, mixed by multiplication, every bit felt in the result.
        std::uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
        size_t i = 0;
        for (; i + 8 <= word.size(); i += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, word.data() + i, 8);
            hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
        }
        std::uint64_t last = 0;
        std::memcpy(&last, word.data() + i, word.size() - i);
        hash ^= last;
        hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
        hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53ull;
        return static_cast<std::uint32_t>(hash ^ (hash >> 33));
    }
    void grow()
    {
        std::vector<std::uint64_t> old(m_slots.size() * 2, kEmpty);
        old.swap(m_slots);
        for (const std::uint64_t held : old) {
            if (held == kEmpty)
                continue;
            size_t slot = static_cast<size_t>(held >> 32) & (m_slots.size() - 1);
            while (m_slots[slot] != kEmpty)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = held;
        }
    }
    std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(1024, kEmpty);
    std::vector<std::string_view> m_words;
};

// Up to eight bytes as one number, the first in the lowest byte, the rest 0.
std::uint64_t loadBytes(const char *bytes, size_t count)
{
    std::uint64_t number = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&number, bytes, count);
    } else {
        for (size_t i = count; i-- > 0;)
            number = number << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return number;
}

// Calls take(start, size) for each word of field, the words cut at spaces and tabs. Eight
// bytes are looked at together, as far as readableEnd (at or past the field's end): a
// byte equal to the one sought leaves a high bit in its place, and the lowest such bit is
// exact.
template <typename Take> void eachWord(std::string_view field, const char *readableEnd, const Take &take)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const char *const text = field.data(), *const end = text + field.size();
    auto wordEndFrom = [&](const char *p) {
        for (; readableEnd - p >= 8; p += 8) {
            const std::uint64_t chunk = loadBytes(p, 8);
            const std::uint64_t found = zeroBytes(chunk ^ (kOnes * ' ')) | zeroBytes(chunk ^ (kOnes * '\t'));
            if (found != 0)
                return std::min(p + std::countr_zero(found) / 8, end);
            if (end - p <= 8)
                return end;
        }
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        return p;
    };
    for (const char *p = text; p < end;) {
        const char *const wordEnd = wordEndFrom(p);
        if (wordEnd > p)
            take(static_cast<size_t>(p - text), static_cast<size_t>(wordEnd - p));
        p = wordEnd + 1;
    }
}

// What the index keeps of a word as written: its folded word's number in the order met
// (kNew until the word is first met), and that word's first letter as the pairs key it.
struct WrittenWord {
    static constexpr std::uint32_t kNew = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t met = kNew;
    std::uint32_t firstCode = 0;
};

// A table from written word to what the index keeps of it, while the index is built. Most
// of a catalogue's words have seven bytes or fewer: each of those is one number, its
// bytes and its length, hashed and compared at once; the longer ones go to a WordTable.
class WrittenWordTable {
public:
    // What is kept of word, met == kNew when it was not there, the caller to fill it. The
    // bytes up to readableEnd may be read, those after the word included.
    WrittenWord &at(std::string_view word, const char *readableEnd)
    {
        return word.size() < 8 ? shortWord(word, readableEnd) : longWord(word);
    }

private:
    WrittenWord &shortWord(std::string_view word, const char *readableEnd)
    {
        // Eight bytes in one load when they may be read, the bytes after the word masked away.
        std::uint64_t key = readableEnd - word.data() >= 8
            ? loadBytes(word.data(), 8) & ((std::uint64_t{1} << (word.size() * 8)) - 1)
            : loadBytes(word.data(), word.size());
        key |= std::uint64_t{word.size()} << 56; // never 0, the empty slot's key
        size_t slot = slotOf(key);
        while (m_slots[slot].key != 0) {
            if (m_slots[slot].key == key)
                return m_slots[slot].word;
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        return addShort(key, slot);
    }
    WrittenWord &addShort(std::uint64_t key, size_t slot)
    {
        if ((m_short + 1) * 2 > m_slots.size()) {
            grow();
            slot = slotOf(key);
            while (m_slots[slot].key != 0)
                slot = (slot + 1) & (m_slots.size() - 1);
        }
        ++m_short;
        m_slots[slot] = {key, {}};
        return m_slots[slot].word;
    }
    WrittenWord &longWord(std::string_view word)
    {
        const std::uint32_t longId = m_long.add(word);
        if (longId == m_longWords.size())
            m_longWords.emplace_back();
        return m_longWords[longId];
    }
    struct Slot {
        std::uint64_t key = 0; // 0: empty
        WrittenWord word;
    };
    size_t slotOf(std::uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        --m_shift;
        for (const Slot &held : old) {
            if (held.key == 0)
                continue;
            size_t slot = slotOf(held.key);
            while (m_slots[slot].key != 0)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = held;
        }
    }
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    int m_shift = 64 - 10;
    size_t m_short = 0;
    WordTable m_long;
    std::deque<WrittenWord> m_longWords; // stays where it is as it grows
};

// The folded words in the order met, while the index is built.
class MetWords {
public:
    static constexpr std::uint32_t kNoWord = WrittenWord::kNew - 1; // nothing is left once folded

    // Fills what is kept of a written word met for the first time.
    void meet(std::string_view raw, WrittenWord &written)
    {
        std::string foldedWord = foldForSearch(raw);
        written.met = kNoWord;
        if (foldedWord.empty())
            return;
        written.firstCode = letterCode(foldedWord[0]);
        m_texts.push_back(std::move(foldedWord));
        written.met = m_table.add(m_texts.back());
        if (written.met == acronym.size()) {
            acronym.push_back(false);
            count.push_back(0);
            firstCode.push_back(static_cast<std::uint16_t>(written.firstCode));
        } else {
            m_texts.pop_back();
        }
        if (isMarkedAcronym(raw))
            acronym[written.met] = true;
    }
    const std::vector<std::string_view> &texts() const { return m_table.words(); }

    std::vector<bool> acronym;            // written as an acronym somewhere
    std::vector<std::uint32_t> count;     // occurrences, counted by the caller
    std::vector<std::uint16_t> firstCode; // the first letter, as the pairs key it

private:
    std::deque<std::string> m_texts; // stays where it is while the table views it
    WordTable m_table;               // sized as it fills: a small table stays in the cache
};

} // namespace

namespace {

// Sorts items by their text (textOf(item)), ties by the items themselves: by the first
// eight bytes first, one number each, and by the whole text only among those that share
// them.
template <typename TextOf> void sortByText(std::vector<std::uint32_t> &items, const TextOf &textOf)
{
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string_view text = textOf(items[i]);
        std::uint64_t key = 0;
        for (size_t b = 0; b < 8; ++b)
            key = key << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0u);
        keyed[i] = {key, items[i]};
    }
    std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        const std::string_view x = textOf(a.second), y = textOf(b.second);
        return x != y ? x < y : a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].second;
}

} // namespace

SearchIndex::SearchIndex(const Catalogue &catalogue) : m_entryCount(catalogue.entryCount())
{
    // One pass over the text: every field cut into words as written, each distinct written
    // word folded once (catalogues repeat their words), each folded word given a number in
    // the order met; what the later pass places is counted on the way (each word's
    // occurrences, each pair of consecutive first letters).
    const size_t fields = static_cast<size_t>(m_entryCount) * 2;
    size_t textBytes = 0;
    for (int k = 0; k < m_entryCount; ++k)
        textBytes += catalogue.title(k).size() + catalogue.author(k).size() + 2;
    constexpr size_t kPairKeys = size_t{64} * 64;
    constexpr size_t kMaxPairPosition = 256;
    WrittenWordTable writtenTable;
    MetWords met;
    std::vector<std::uint32_t> metIds; // each word of each field, by its number in the order met
    metIds.reserve(textBytes / 4);
    m_pairStarts.assign(kPairKeys + 1, 0);
    m_fieldStarts.reserve(fields + 1);
    m_fieldStarts.push_back(0);
    // The fields view the file's bytes: a word's reader may look past its field's end.
    const std::string_view bytes = catalogue.bytes();
    auto readableEndOf = [&](std::string_view field) {
        const std::less_equal<const char *> notAfter;
        const bool inBytes = !field.empty() && notAfter(bytes.data(), field.data())
            && notAfter(field.data() + field.size(), bytes.data() + bytes.size());
        return inBytes ? bytes.data() + bytes.size() : field.data() + field.size();
    };
    for (int k = 0; k < m_entryCount; ++k) {
        for (const std::string_view text : {catalogue.title(k), catalogue.author(k)}) {
            const char *const readableEnd = readableEndOf(text);
            const size_t fieldStart = metIds.size();
            std::uint32_t previousCode = 0;
            eachWord(text, readableEnd, [&](size_t start, size_t size) {
                const std::string_view raw(text.data() + start, size);
                WrittenWord &written = writtenTable.at(raw, readableEnd);
                if (written.met == WrittenWord::kNew)
                    met.meet(raw, written);
                if (written.met != MetWords::kNoWord) {
                    const size_t position = metIds.size() - fieldStart;
                    if (position > 0 && position - 1 < kMaxPairPosition)
                        ++m_pairStarts[previousCode * 64 + written.firstCode + 1];
                    previousCode = written.firstCode;
                    ++met.count[written.met];
                    metIds.push_back(written.met);
                }
            });
            m_fieldStarts.push_back(static_cast<std::uint32_t>(metIds.size()));
        }
    }
    const std::vector<std::string_view> &distinct = met.texts();

    // The words sorted: ids in byte order, so that a beginning is a range of ids.
    std::vector<std::uint32_t> order(distinct.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    sortByText(order, [&](std::uint32_t id) { return distinct[id]; });
    std::vector<std::uint32_t> sortedId(distinct.size());
    size_t wordBytes = 0;
    for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
        sortedId[order[rank]] = rank;
        wordBytes += distinct[order[rank]].size();
    }
    m_words.reserve(wordBytes);
    m_wordStarts.reserve(order.size() + 1);
    for (const std::uint32_t id : order) {
        m_wordStarts.push_back(static_cast<std::uint32_t>(m_words.size()));
        m_words += distinct[id];
    }
    m_wordStarts.push_back(static_cast<std::uint32_t>(m_words.size()));
    const size_t words = order.size();
    m_acronym.assign(words, false);
    m_postingStarts.assign(words + 1, 0);
    for (size_t i = 0; i < words; ++i) {
        m_acronym[sortedId[i]] = met.acronym[i];
        m_postingStarts[sortedId[i] + 1] = met.count[i];
    }

    // The second pass places what the first counted: each field's words by their sorted
    // numbers, where each word occurs, and where each pair of first letters starts.
    for (size_t w = 0; w < words; ++w)
        m_postingStarts[w + 1] += m_postingStarts[w];
    for (size_t key = 0; key < kPairKeys; ++key)
        m_pairStarts[key + 1] += m_pairStarts[key];
    m_fieldWords.resize(metIds.size());
    m_postings.resize(metIds.size());
    m_pairs.resize(m_pairStarts[kPairKeys]);
    {
        std::vector<std::uint32_t> nextPosting(m_postingStarts.begin(), m_postingStarts.end() - 1);
        std::vector<std::uint32_t> nextPair(m_pairStarts.begin(), m_pairStarts.end() - 1);
        for (size_t f = 0; f < fields; ++f) {
            const std::uint32_t first = m_fieldStarts[f], end = m_fieldStarts[f + 1];
            std::uint32_t previousCode = 0;
            for (std::uint32_t i = first; i < end; ++i) {
                const std::uint32_t metId = metIds[i];
                const std::uint32_t id = sortedId[metId];
                m_fieldWords[i] = id;
                m_postings[nextPosting[id]++] = static_cast<std::uint32_t>(f);
                const std::uint32_t position = i - first;
                if (position > 0 && position - 1 < kMaxPairPosition)
                    m_pairs[nextPair[previousCode * 64 + met.firstCode[metId]]++] =
                        static_cast<std::uint32_t>((f / 2) << 9 | (f % 2) << 8 | (position - 1));
                previousCode = met.firstCode[metId];
            }
        }
    }

    // Skeletons, and the words in their order.
    m_skeletonStarts.reserve(words + 1);
    m_skeletons.reserve(wordBytes);
    for (size_t w = 0; w < words; ++w) {
        m_skeletonStarts.push_back(static_cast<std::uint32_t>(m_skeletons.size()));
        m_skeletons += skeletonOf(word(static_cast<int>(w)));
    }
    m_skeletonStarts.push_back(static_cast<std::uint32_t>(m_skeletons.size()));
    m_skeletons.shrink_to_fit();
    m_bySkeleton.resize(words);
    for (std::uint32_t w = 0; w < words; ++w)
        m_bySkeleton[w] = w;
    sortByText(m_bySkeleton, [&](std::uint32_t id) { return skeleton(id); });

    // Suffixes of three letters or more, after the first letter.
    for (std::uint32_t w = 0; w < words; ++w) {
        const std::string_view text = word(static_cast<int>(w));
        for (size_t offset = 1; offset + 3 <= text.size() && offset < 256; ++offset)
            m_suffixes.push_back(w << 8 | static_cast<std::uint32_t>(offset));
    }
    sortByText(m_suffixes, [this](std::uint32_t s) { return word(static_cast<int>(s >> 8)).substr(s & 255); });
}

size_t SearchIndex::bytes() const
{
    auto of = [](const auto &v) { return v.capacity() * sizeof(v[0]); };
    return m_words.capacity() + of(m_wordStarts) + m_acronym.capacity() / 8 + m_skeletons.capacity()
        + of(m_skeletonStarts) + of(m_bySkeleton) + of(m_suffixes) + of(m_postingStarts) + of(m_postings)
        + of(m_fieldStarts) + of(m_fieldWords) + of(m_pairStarts) + of(m_pairs);
}

int SearchIndex::firstWordNotBefore(std::string_view folded) const
{
    int low = 0, high = wordCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (word(middle) < folded)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int SearchIndex::find(std::string_view folded) const
{
    const int low = firstWordNotBefore(folded);
    return low < wordCount() && word(low) == folded ? low : -1;
}

std::pair<int, int> SearchIndex::wordsStartingWith(std::string_view folded) const
{
    const int low = firstWordNotBefore(folded);
    int end = low;
    int high = wordCount();
    while (end < high) {
        const int middle = (end + high) / 2;
        if (word(middle).substr(0, folded.size()) == folded)
            end = middle + 1;
        else
            high = middle;
    }
    return {low, end};
}

std::vector<int> SearchIndex::wordsWithSkeleton(std::string_view wanted) const
{
    const auto [first, last] =
        std::equal_range(m_bySkeleton.begin(), m_bySkeleton.end(), wanted, [this](const auto &a, const auto &b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
                return a < skeleton(b);
            else
                return skeleton(a) < b;
        });
    return std::vector<int>(first, last);
}

std::vector<int> SearchIndex::wordsHoldingInside(std::string_view folded) const
{
    auto suffixText = [this](std::uint32_t s) { return word(static_cast<int>(s >> 8)).substr(s & 255); };
    auto first = std::lower_bound(m_suffixes.begin(), m_suffixes.end(), folded,
                                  [&](std::uint32_t s, std::string_view text) { return suffixText(s) < text; });
    std::vector<int> ids;
    for (; first != m_suffixes.end() && suffixText(*first).substr(0, folded.size()) == folded; ++first)
        ids.push_back(static_cast<int>(*first >> 8));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

SearchIndex::Words SearchIndex::fieldWords(int entry, int field) const
{
    const size_t f = static_cast<size_t>(entry) * 2 + static_cast<size_t>(field);
    return {m_fieldWords.data() + m_fieldStarts[f], m_fieldWords.data() + m_fieldStarts[f + 1]};
}

SearchIndex::Postings SearchIndex::acronymStarts(unsigned char first, unsigned char second) const
{
    const unsigned key = pairKey(static_cast<char>(first), static_cast<char>(second));
    return {m_pairs.data() + m_pairStarts[key], m_pairs.data() + m_pairStarts[key + 1]};
}

// --- the search ---

std::vector<std::int32_t> rankedSearch(const SearchIndex &index, std::string_view text, SearchField field,
                                       const NameGroups *otherNames)
{
    const std::vector<QueryWord> words = queryWords(text);
    std::vector<std::int32_t> rows;
    if (words.empty()) {
        // Nothing but marks and spaces: every book, as the folded search always did.
        rows.resize(static_cast<size_t>(index.entryCount()));
        for (int e = 0; e < index.entryCount(); ++e)
            rows[static_cast<size_t>(e)] = e;
        return rows;
    }
    constexpr std::uint64_t kNotFound = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> best(static_cast<size_t>(index.entryCount()), kNotFound);
    rankInto(index, words, field, false, best);
    if (otherNames)
        for (const auto &query : otherNameQueries(words, *otherNames))
            rankInto(index, query, field, true, best);
    std::vector<std::uint64_t> found;
    for (const std::uint64_t key : best)
        if (key != kNotFound)
            found.push_back(key);
    std::sort(found.begin(), found.end());
    rows.reserve(found.size());
    for (const std::uint64_t key : found)
        rows.push_back(static_cast<std::int32_t>(key & 0xFFFFFF));
    return rows;
}

FlexibleSearchResult flexibleSearch(const SearchIndex &index, std::string_view text, SearchField field,
                                    const OtherNames *otherNames)
{
    const NameGroups *groups = otherNames ? &otherNames->groups() : nullptr;
    FlexibleSearchResult result{rankedSearch(index, text, field, groups), std::nullopt};
    if (!result.rows.empty())
        return result;
    // Keys that type only marks on the Hebrew keyboard ("////" for "qqqq") search nothing.
    if (std::optional<std::string> hebrew = hebrewFromLatinKeys(text); hebrew && !queryWords(*hebrew).empty()) {
        result.rows = rankedSearch(index, *hebrew, field, groups);
        if (!result.rows.empty())
            result.searchedInstead = std::move(hebrew);
    }
    return result;
}

} // namespace browser
