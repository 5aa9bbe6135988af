/*
 * Checks that commandLineTail keeps what follows the program name exactly as written, dropping
 * only the blanks just after the name.
 */
#include "platform/commandline.h"

#include <gtest/gtest.h>

TEST(CommandLine, TheTailIsWhatFollowsTheProgramNameAsWritten)
{
    struct Case {
        std::u16string line;
        std::u16string tail;
    };
    // A quoted name ends at its closing quote; an unclosed quote leaves no tail.
    const Case cases[] = {
        {u"\"C:\\K\\K \u05D4\u05E4\u05E2\u05DC\u05D4.exe\" C:\\K\\K \u05E1\u05E4\u05E8 \u05D0.exe",
         u"C:\\K\\K \u05E1\u05E4\u05E8 \u05D0.exe"},
        {u"book.exe   two  words ", u"two  words "},
        {u"book.exe\t\"quoted arg\"", u"\"quoted arg\""},
        {u"\"a b.exe\"x y", u"x y"}, // no blank needed after the closing quote
        {u"\"unclosed name.exe", u""},
        {u"book.exe", u""},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::commandLineTail(c.line), c.tail);
}
