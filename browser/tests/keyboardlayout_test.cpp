// A text typed in Latin letters read as the same keys on the Hebrew layout.
#include "browser/core/keyboardlayout.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace browser;

TEST(HebrewFromLatinKeys, EveryKeyAsTheHebrewLayoutTypesIt)
{
    struct Case {
        std::string typed; // UTF-8 here too, Windows-1255 to the function
        std::optional<std::string> hebrew;
    };
    const Case cases[] = {
        {"zuvr", "זוהר"},
        {"akji grul", "שלחן ערוך"},
        // Every key of the three rows and the one left of 1.
        {"qwertyuiop", "/'קראטוןםפ"},
        {"asdfghjkl;'", "שדגכעיחלךף,"},
        {"zxcvbnm,./", "זסבהנמצתץ."},
        {"`a", ";ש"},
        // Capitals are the same keys: the caps lock was on.
        {"ZUVR", "זוהר"},
        {"AkJi", "שלחן"},
        // Marks typed with shift come out alike on both layouts; spaces and digits stay.
        {"rnc\"o", "רמב\"ם"},
        {"a\"l", "ש\"ך"},
        {"rw ,fh", "ר' תכי"},
        {"jkf t 2", "חלכ א 2"},
        {"  vjpu, ", "  החפות "},
        // Hebrew already in the text stays as it is.
        {"ספר zuvr", "ספר זוהר"},
        // Nothing to read again without a Latin letter.
        {"", std::nullopt},
        {"123 ,.;", std::nullopt},
        {"שלחן ערוך", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<std::string> hebrew = hebrewFromLatinKeys(platform::utf8ToWin1255(c.typed));
        if (!c.hebrew) {
            EXPECT_FALSE(hebrew) << '"' << c.typed << '"';
            continue;
        }
        ASSERT_TRUE(hebrew) << '"' << c.typed << '"';
        EXPECT_EQ(platform::win1255ToUtf8(*hebrew), *c.hebrew) << '"' << c.typed << '"';
    }
}
