#include "booklist/booklist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace booklist;

TEST(BookList, SplitLineByItsFirstTwoTabs)
{
    struct Case {
        std::string line;
        BookLine book;
    };
    const Case cases[] = {
        {"abc\t123\tx\\y", {"abc", "123", "x\\y"}},
        {"abc\t123\tx\ty", {"abc", "123", "x\ty"}}, // further TABs stay in the subfolder
        {"abc\t123", {"abc", "", "123"}},
        {"abc", {"", "", "abc"}},
        {"", {"", "", ""}},
        {"\t123\tx", {"", "123", "x"}},
        {"\t\t", {"", "", ""}},
        {"\xE1\xF8\xE0\xF9\xE9\xFA \t7\t\xEB \\ 2 ", {"\xE1\xF8\xE0\xF9\xE9\xFA ", "7", "\xEB \\ 2 "}}, // no trimming
    };
    for (const auto &c : cases) {
        EXPECT_EQ(splitBookLine(c.line), c.book) << testing::PrintToString(c.line);
        EXPECT_EQ(bookNameOf(c.line), c.book.name) << testing::PrintToString(c.line);
    }
}

TEST(BookList, NamesSortAsUnsignedBytes)
{
    // Each name sorts before the next one.
    const std::vector<std::string> ascending = {
        "", // an empty name first
        " ",
        "Z",  // 0x5A
        "a",  // 0x61
        "ab", // a name that begins another sorts first
        "abc",      "\x7F",
        "\xE0",     // alef: every Hebrew letter after every Latin one
        "\xE0\xEA", // final kaf just before kaf
        "\xE0\xEB",
        "\xED", // final mem just before mem
        "\xEE",
        "\xF5", // final tsadi just before tsadi
        "\xF6",     "\xFA",
    };
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        const auto &lower = ascending[i];
        const auto &higher = ascending[i + 1];
        EXPECT_TRUE(std::is_lt(compareNames(lower, higher)))
            << testing::PrintToString(lower) << " < " << testing::PrintToString(higher);
        EXPECT_TRUE(std::is_gt(compareNames(higher, lower)));
    }
    EXPECT_TRUE(std::is_eq(compareNames("\xE0\xE1", "\xE0\xE1")));
}
