// The pure parts of saving: the name rule and the order of the copies.
#include "browser/core/savename.h"
#include "browser/core/saveorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace browser;

namespace {

struct NameCase {
    const char *title; // Windows-1255
    const char *name;
};

TEST(SaveName, EveryRuleAndTheExamples)
{
    const NameCase cases[] = {
        {"Vol.2 No.3",
         "\xEB\xF8\xEA"
         "2 \xEE\xF1'3"},
        {"vol.1", "vol-1"},
        {"no.1 NO.2", "no-1 NO-2"},
        {"a/b: c?", "a,b  c "},
        {"x<y>z", "x(y)z"},
        {"\"A\" 1.5", "''A'' 1-5"},
        {"a\tb", "a_b"},
        {"a\\b|c*d", "a,b c d"},
        // Cut short by the end of the title: the word stays as it is.
        {"Vol", "Vol"},
        {"a Vo", "a Vo"},
        {"No", "No"},
        {"Vol.", "\xEB\xF8\xEA"},
        {"No.", "\xEE\xF1'"},
        {"x No", "x No"},
        // The longer rule wins where both could start; the word's period is consumed once.
        {"Vol..",
         "\xEB\xF8\xEA"
         "-"},
        {"VNo.", "V\xEE\xF1'"},
        {"No.Vol.", "\xEE\xF1'\xEB\xF8\xEA"},
        {"Vol.No.", "\xEB\xF8\xEA\xEE\xF1'"},
        // Hebrew letters, digits, spaces and apostrophes pass; nothing is trimmed.
        {"  \xE1\xF8\xE0\xF9\xE9\xFA 'a' 12  ", "  \xE1\xF8\xE0\xF9\xE9\xFA 'a' 12  "},
        {"..", "--"},
        {"", ""},
        {"\x80\xFF", "\x80\xFF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(makeSaveName(c.title), c.name) << "title: " << c.title;
}

// Titles that would make a name Windows misreads: a device gets "_" after it, control
// bytes become "_"; the name never ends in a period, so ".pdf" follows it whole.
TEST(SaveName, NoTitleMakesADeviceOrHoldsControlBytes)
{
    const NameCase cases[] = {
        {"NUL", "NUL_"},
        {"con", "con_"},
        {"Aux", "Aux_"},
        {"PRN  ", "PRN  _"},
        {"COM1", "COM1_"},
        {"lpt9", "lpt9_"},
        {"COM\xB9", "COM\xB9_"},
        {"CONOUT$", "CONOUT$_"},
        {"NUL.txt", "NUL-txt"},
        {"CON:", "CON _"},
        {"NULL", "NULL"},
        {"COM10", "COM10"},
        {"a\x01"
         "b\x1F"
         "c\x0D",
         "a_b_c_"},
        {"\x7F", "\x7F"},
        {"abc.", "abc-"},
        {"abc ", "abc "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(makeSaveName(c.title), c.name) << "title: " << c.title;
}

TEST(SaveName, SavePathJoinsFolderNameAndExtension)
{
    EXPECT_EQ(savePath("D:\\x\\", "Vol.2 No.3"),
              "D:\\x\\\xEB\xF8\xEA"
              "2 \xEE\xF1'3.pdf");
    EXPECT_EQ(savePath("D:", "a/b"), "D:a,b.pdf");
    // A title can never climb out of the chosen folder.
    EXPECT_EQ(savePath("\\home\\u\\", "../../etc/x"), "\\home\\u\\--,--,etc,x.pdf");
}

TEST(SaveName, EveryBookOfOneSaveHasANameOfItsOwn)
{
    struct Case {
        const char *what;
        std::vector<std::string_view> titles;
        std::vector<std::string> paths;
    };
    // "פירוש" in Windows-1255.
    const std::string_view hebrew = "\xF4\xE9\xF8\xE5\xF9";
    const Case cases[] = {
        {"distinct titles keep their names", {"a", "b/c"}, {"D:\\a.pdf", "D:\\b,c.pdf"}},
        {"two books of one title",
         {hebrew, hebrew},
         {"D:\\" + std::string(hebrew) + ".pdf", "D:\\" + std::string(hebrew) + " (2).pdf"}},
        {"titles that make one name",
         {"a.b", "a-b", "a:b", "a b"},
         {"D:\\a-b.pdf", "D:\\a-b (2).pdf", "D:\\a b.pdf", "D:\\a b (2).pdf"}},
        {"a number another book has by its title is skipped, letter case counts for nothing",
         {"x", "x", "x (2)", "X"},
         {"D:\\x.pdf", "D:\\x (3).pdf", "D:\\x (2).pdf", "D:\\X (4).pdf"}},
        {"none", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(savePaths("D:\\", c.titles), c.paths) << c.what;
}

struct OrderCase {
    const char *what;
    int current;
    std::vector<int> selected;
    int rowCount;
    std::vector<int> order;
};

TEST(SaveOrder, FromTheCurrentRowThroughExactlyTheSelectedRows)
{
    const OrderCase cases[] = {
        {"one row", 4, {4}, 10, {4}},
        {"block above the current row", 7, {5, 6, 7}, 10, {7, 6, 5}},
        {"block below the current row", 5, {5, 6, 7}, 10, {5, 6, 7}},
        {"block from the first row upwards", 2, {0, 1, 2}, 3, {2, 1, 0}},
        {"block to the last row", 7, {7, 8, 9}, 10, {7, 8, 9}},
        {"nothing selected", 3, {}, 10, {}},
        {"selected in any order", 5, {7, 5, 6}, 10, {5, 6, 7}},
        {"two blocks, walking down first", 7, {2, 3, 7, 8}, 10, {7, 8, 3, 2}},
        {"two blocks, walking up first", 8, {2, 3, 7, 8}, 10, {8, 7, 3, 2}},
        {"current row not selected, above it selected", 7, {5, 6}, 10, {6, 5}},
        {"current row not selected, nothing above", 0, {4, 2}, 10, {2, 4}},
        {"current row in the middle of a block", 5, {3, 4, 5, 6, 7}, 10, {5, 4, 3, 6, 7}},
        {"rows outside the list are never returned", 2, {-1, 1, 2, 10, 11}, 10, {2, 1}},
        {"no current row", -1, {3, 1}, 10, {1, 3}},
        {"current row past the end", 12, {8, 9}, 10, {8, 9}},
        {"empty list", 0, {0, 1}, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(saveOrder(c.current, c.selected, c.rowCount), c.order) << c.what;
}

} // namespace
