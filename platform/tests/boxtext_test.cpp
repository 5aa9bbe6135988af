// The text a message box shows, the same on every edition and window kit.
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::boxText;
using platform::MaxBoxTextLength;

const std::string ellipsis = "\u2026";
const std::string book = "\U0001F4D6"; // beyond the basic plane: two UTF-16 units, four bytes

std::string repeated(const std::string &piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

std::string as(std::size_t count)
{
    return repeated("a", count);
}

TEST(BoxText, LongTextsAreCutBetweenCharactersWithAnEllipsis)
{
    const struct {
        const char *name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"short Hebrew", "לא ניתן לפתוח את הקובץ: /x/y.pdf\nNo such file",
         "לא ניתן לפתוח את הקובץ: /x/y.pdf\nNo such file"},
        {"at the bound", as(MaxBoxTextLength), as(MaxBoxTextLength)},
        {"one beyond", as(MaxBoxTextLength + 1), as(MaxBoxTextLength) + ellipsis},
        // Hebrew letters are two bytes but one unit: 2,000 of them fit.
        {"Hebrew at the bound", repeated("א", MaxBoxTextLength), repeated("א", MaxBoxTextLength)},
        {"Hebrew beyond", repeated("א", MaxBoxTextLength + 5), repeated("א", MaxBoxTextLength) + ellipsis},
        {"a pair across the bound", as(MaxBoxTextLength - 1) + book + book, as(MaxBoxTextLength - 1) + ellipsis},
        {"a pair that ends at the bound", as(MaxBoxTextLength - 2) + book, as(MaxBoxTextLength - 2) + book},
    };
    for (const auto &c : cases)
        EXPECT_EQ(boxText(c.text), c.shown) << c.name;
}

TEST(BoxText, HugeTextIsCut)
{
    // A message naming a path of 25 million characters once took minutes to lay out.
    const std::string start = "לא ניתן ליצור את הקובץ: "; // 24 characters
    const std::string path(25'000'000, 'x');              // NOLINT(bugprone-string-constructor): as long as meant
    EXPECT_EQ(boxText(start + path), start + std::string(MaxBoxTextLength - 24, 'x') + ellipsis);
}

} // namespace
