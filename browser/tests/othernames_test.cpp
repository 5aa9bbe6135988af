// The table of other names: its lines as a keeper writes them, and the shipped table.
#include "browser/core/othernames.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace browser;

namespace {

using Groups = std::vector<std::vector<std::string>>;

// Hebrew written readably here, Windows-1255 in the table.
std::string cp1255(std::string_view utf8)
{
    return platform::utf8ToWin1255(utf8);
}

Groups groupsInUtf8(const OtherNames &names)
{
    Groups groups = names.groups();
    for (auto &group : groups)
        for (auto &name : group)
            name = platform::win1255ToUtf8(name);
    return groups;
}

std::vector<int> errorLines(const OtherNamesLoad &load)
{
    std::vector<int> lines;
    for (const OtherNamesError &error : load.errors)
        lines.push_back(error.line);
    return lines;
}

} // namespace

TEST(ParseOtherNames, KeepsTheGoodLinesAndNamesEachBadOne)
{
    struct Case {
        std::string text; // Windows-1255
        Groups groups;    // UTF-8
        std::vector<int> badLines;
    };
    const Case cases[] = {
        {cp1255("ספרא = תורת כהנים"), {{"ספרא", "תורת כהנים"}}, {}},
        // Names as written: points, quote marks and inner spaces kept; spaces and tabs
        // around a name are not part of it, "=" with no spaces separates as well.
        {cp1255("\tהחזון איש = ר' אברהם ישעיהו  קרליץ =חזו\"א\t"),
         {{"החזון איש", "ר' אברהם ישעיהו  קרליץ", "חזו\"א"}},
         {}},
        {cp1255("שׁוּלְחָן עָרוּךְ=Shulchan Aruch"), {{"שׁוּלְחָן עָרוּךְ", "Shulchan Aruch"}}, {}},
        // Comments and blank lines say nothing; every kind of line break counts a line.
        {cp1255("# הערה\r\n\r\n  # עוד = הערה\n \t\rא = ב\r\n"), {{"א", "ב"}}, {}},
        {cp1255("א = ב\rג\r\nד = ה\nו ="), {{"א", "ב"}, {"ד", "ה"}}, {2, 4}},
        // A name written twice counts once; a line of one name only is bad.
        {cp1255("א = ב = א"), {{"א", "ב"}}, {}},
        {cp1255("ספרא\nא = א\nא == ב\n= א = ב\nא = ב ="), {}, {1, 2, 3, 4, 5}},
        // A name needs a letter, Hebrew or Latin.
        {cp1255("א = 123\nא = \"'\nא = ״\nב = 2a"), {{"ב", "2a"}}, {1, 2, 3}},
        // Bytes that are no text: control characters, bytes Windows-1255 leaves undefined,
        // a tab inside a name.
        {cp1255("א = ב") + '\x01', {}, {1}},
        {cp1255("א = ב") + std::string(1, '\0') + cp1255("ג\nד = ה"), {{"ד", "ה"}}, {1}},
        {cp1255("א = ב") + "\xFF" + "\n" + cp1255("ג = ") + "\xDB", {}, {1, 2}},
        {cp1255("א = ב\tג"), {}, {1}},
        // An over-long line.
        {cp1255("א = ") + std::string(996, 'b') + "\n" + cp1255("א = ") + std::string(997, 'b'),
         {{"א", std::string(996, 'b')}},
         {2}},
        {"", {}, {}},
    };
    for (const Case &c : cases) {
        const OtherNamesLoad load = parseOtherNames(c.text);
        const std::string shown = platform::win1255ToUtf8(c.text.substr(0, 60));
        EXPECT_EQ(groupsInUtf8(load.names), c.groups) << shown;
        EXPECT_EQ(errorLines(load), c.badLines) << shown;
        for (const OtherNamesError &error : load.errors)
            EXPECT_TRUE(std::any_of(error.message.begin(), error.message.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) >= 0xE0; }))
                << "not a Hebrew message at line " << error.line << ": " << shown;
    }
}

TEST(ParseOtherNames, AMessageNamesTheNameThatIsWrong)
{
    const OtherNamesLoad load = parseOtherNames(cp1255("רמב\"ם = 613"));
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(platform::win1255ToUtf8(load.errors[0].message).find("\"613\""), std::string::npos)
        << platform::win1255ToUtf8(load.errors[0].message);
}

TEST(ParseOtherNames, ReadsAFileThatAnEditorSavedAsUtf8)
{
    const OtherNamesLoad load = parseOtherNames("\xEF\xBB\xBF# הערה\r\nספרא = תורת כהנים\r\nא = 中\r\n");
    EXPECT_EQ(groupsInUtf8(load.names), (Groups{{"ספרא", "תורת כהנים"}}));
    EXPECT_EQ(errorLines(load), std::vector<int>{3});
}

TEST(ParseOtherNames, ManyBadLinesEndInOneErrorThatCountsTheRest)
{
    std::string text;
    for (int k = 0; k < 60; ++k)
        text += "x\n";
    text += "a = b\n";
    const OtherNamesLoad load = parseOtherNames(text);
    ASSERT_EQ(load.errors.size(), 51u);
    EXPECT_EQ(load.errors[50].line, 51);
    EXPECT_NE(platform::win1255ToUtf8(load.errors[50].message).find("10"), std::string::npos);
    EXPECT_EQ(load.names.groups(), (Groups{{"a", "b"}}));
}

TEST(OtherNames, MergeAddsTheOtherGroupsButNoneTwice)
{
    OtherNames names = parseOtherNames(cp1255("א = ב\nג = ד")).names;
    names.merge(parseOtherNames(cp1255("ג = ד\nד = ג\nה = ו")).names);
    EXPECT_EQ(groupsInUtf8(names), (Groups{{"א", "ב"}, {"ג", "ד"}, {"ד", "ג"}, {"ה", "ו"}}));
}

TEST(ShippedOtherNames, ParsesWholeWithEveryNameInOneGroup)
{
    const OtherNamesLoad load = parseOtherNames(shippedOtherNames());
    for (const OtherNamesError &error : load.errors)
        ADD_FAILURE() << "line " << error.line << ": " << platform::win1255ToUtf8(error.message);
    EXPECT_GE(load.names.groups().size(), 150u);
    // A name in two groups would join two books or people that are not one.
    std::map<std::string, size_t> groupOf;
    for (size_t g = 0; g < load.names.groups().size(); ++g)
        for (const std::string &name : load.names.groups()[g]) {
            const auto [at, added] = groupOf.emplace(name, g);
            EXPECT_TRUE(added) << platform::win1255ToUtf8(name) << " in groups " << at->second + 1 << " and " << g + 1;
        }
}
