#include "platform/codec.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Codec, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToWin1255(win1255ToUtf8(all)), all);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToWin1255(win1255ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Codec, KnownCharacters)
{
    struct Case {
        std::string win1255;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xE0\xE1\xFA", "\u05D0\u05D1\u05EA"}, // alef, bet, tav
        {"\xA4", "\u20AA"},                     // new sheqel sign
        {"\x80", "\u20AC"},                     // euro sign
        {"\xC0", "\u05B0"},                     // sheva
        {"\xFD\xFE", "\u200E\u200F"},           // direction marks
        {"\x81", "\uF781"},                     // undefined: private use
        {"abc 123\t\\", "abc 123\t\\"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(win1255ToUtf8(c.win1255), c.utf8);
        EXPECT_EQ(utf8ToWin1255(c.utf8), c.win1255);
    }
}

TEST(Codec, WhatTheCodePageCannotHoldBecomesQuestionMark)
{
    EXPECT_EQ(utf8ToWin1255("a\u4E2Db"), "a?b"); // not in the code page
    EXPECT_EQ(utf8ToWin1255("a\xFF"
                            "b"),
              "a?b");                                  // not UTF-8
    EXPECT_EQ(utf8ToWin1255("a\xD7"), "a?");           // cut short
    EXPECT_EQ(utf8ToWin1255("\xC0\xAF"), "?");         // overlong "/"
    EXPECT_EQ(utf8ToWin1255("\xF0\x9F\x98\x80"), "?"); // beyond the BMP
}

TEST(Codec, Utf16RoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf16ToWin1255(win1255ToUtf16(all)), all);
    EXPECT_EQ(win1255ToUtf16("\xE0\x81z"), u"\u05D0\uF781z");

    // Beyond the BMP as a surrogate pair, and back.
    const std::string emoji = "a\xF0\x9F\x98\x80"
                              "b";
    EXPECT_EQ(utf8ToUtf16(emoji),
              std::u16string(u"a\xD83D\xDE00"
                             u"b"));
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(emoji)), emoji);

    // Broken input on either side.
    EXPECT_EQ(utf8ToUtf16("a\xFF"
                          "b"),
              u"a?b");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(utf16ToUtf8(lone), "a?b?");
}

TEST(Codec, HebrewMarksLeftOutBeforeTheConversion)
{
    // Cantillation (U+0591, U+05A5) and the marks past the code page (U+05C4..U+05C7) would be
    // "?"; the points it holds go as well. The neighbours of the range stay.
    const std::u32string typed = U"\u0590\u05EA\u0591\u05B0\u05D4\u05A5\u05C4\u05C7\u05C8\u05F4\u05DC";
    std::u32string kept;
    for (const char32_t cp : typed)
        if (!isHebrewMark(cp))
            kept += cp;
    EXPECT_EQ(kept, U"\u0590\u05EA\u05D4\u05C8\u05F4\u05DC");
    EXPECT_EQ(utf16ToWin1255(u"\u05EA\u0591\u05D4"), "\xFA?\xE4"); // the text as typed keeps its "?"
    EXPECT_FALSE(win1255ByteOf(U'\u0591'));
    EXPECT_EQ(win1255ByteOf(U'\u05B0'), '\xC0');
}

TEST(Codec, DirectionMarksLeaveWhatIsSpoken)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\u2067שם\u2069", "שם"}, // isolates
        {"\u2066.wine\u2069", ".wine"},
        {"\u200Fא\u200Eb\u061C", "אb"},                           // marks
        {"\u202Ba\u202Db\u202Ec\u202Ad\u202C", "abcd"},           // embeddings and overrides
        {"\u2065\u2070\u200D\u05D0", "\u2065\u2070\u200D\u05D0"}, // their neighbours stay
        {"a\xE2\x80", "a\xE2\x80"},                               // cut short: left as it is
    };
    for (const auto &[text, spoken] : cases)
        EXPECT_EQ(withoutDirectionMarks(text), spoken) << text;
}
