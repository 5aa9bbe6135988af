// Lines of a data file as text: the same on every system.
#include "platform/linefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using Lines = std::vector<std::string>;

TEST(LineText, Reading)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        Lines lines;
        std::string afterEnd;
    };
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}, ""},
        {"a\nb", {"a", "b"}, ""},
        {"a\rb", {"a", "b"}, ""},
        {"a\r\nb\r\n", {"a", "b"}, ""},
        {"a\r\n\r\n", {"a", ""}, ""},
        {"a\n\rb", {"a", "", "b"}, ""}, // LF then CR: two line ends
        {"\r\n", {""}, ""},
        {"a\r\rb", {"a", "", "b"}, ""},
        {"\n", {""}, ""},
        {"", {}, ""},
        {"a\n\n\nb", {"a", "", "", "b"}, ""},
        {"a\r\nb\0c\r\nd"s, {"a", "b"}, "\0c\r\nd"s}, // a NUL byte ends the text
        {"\0abc"s, {}, "\0abc"s},
        {"\0"s, {}, "\0"s},
        {"x\t\xE0\xE1 \r", {"x\t\xE0\xE1 "}, ""}, // bytes pass through, blanks stay
    };
    for (const auto &c : cases) {
        const LineText text = splitLines(c.bytes);
        EXPECT_EQ(text.lines, c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(text.afterEnd, c.afterEnd) << testing::PrintToString(c.bytes);
        // The views over the same bytes split them alike.
        const LineViews views = splitLineViews(c.bytes);
        EXPECT_EQ(Lines(views.lines.begin(), views.lines.end()), c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(views.afterEnd, c.afterEnd) << testing::PrintToString(c.bytes);
    }
}

TEST(LineText, WritingEndsEveryLineWithCrLfAndKeepsWhatFollowedTheNul)
{
    using namespace std::string_literals;
    EXPECT_EQ(joinLines({{"a", "b"}, ""}), "a\r\nb\r\n");
    EXPECT_EQ(joinLines({{"", ""}, ""}), "\r\n\r\n");
    EXPECT_EQ(joinLines({{}, ""}), "");
    const std::string withNul = "x\ny\0tail\n"s;
    EXPECT_EQ(joinLines(splitLines(withNul)), "x\r\ny\r\n\0tail\n"s);
}
