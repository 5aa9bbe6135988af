#include "booklist/booklist.h"
#include "booklist/bookname.h"
#include "booklist/findbook.h"
#include "booklist/stubname.h"

#include "platform/codec.h"
#include "platform/winpath.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace booklist;

namespace {

// The host library's folder of every install: "C:\OTZAR\pdf\kelidor\", 21 units.
const std::string kHostFolder = "C:\\OTZAR\\pdf\\kelidor\\";

std::string hebrew(std::size_t letters, char first = '\xE0')
{
    std::string name;
    for (std::size_t i = 0; i < letters; ++i)
        name += static_cast<char>(static_cast<unsigned char>(first) + i % 20);
    return name;
}

std::string w(const char *utf8)
{
    return platform::utf8ToWin1255(utf8);
}

std::string stemIn(const std::string &name, std::string_view prefix, const std::string &folder = kHostFolder)
{
    return stubStem(name, prefix, hostFolderUnits(folder)).value_or("<none>");
}

// The names of the hostile table: each one a file system cannot take as it stands, or
// that a stub could not carry back to the opener as it stands.
std::vector<std::string> hostileNames()
{
    return {
        "NUL",
        "nul",
        "CON",
        "con.txt",
        "AUX.x",
        "COM1",
        "lpt9.pdf",
        "COM\xB9",
        "CONIN$",
        "NUL .x",
        "Nul.a.b",
        "abc:zz",
        "zz",
        "a<b",
        "a>b",
        "a\"b",
        "a/b",
        "a\\b",
        "a|b",
        "a?b",
        "a*b",
        "a\001b",
        "a\037b",
        "..\\..\\evil",
        "\\absolute",
        "C:escaped",
        w("הפעלה"),
        w("K הפעלה"),
        w("k הפעלה"),
        "K abc",
        "K NUL",
        w("נתונים.txt"),
        std::string(300, 'L'),
        hebrew(130),
        hebrew(130) + "a",
        hebrew(200, '\xE5'),
        "x" + std::string(250, 'L'),
        "abc.",
        "abc ",
        "abc..",
        std::string(1, '\xA4') + ":" + hebrew(3),
    };
}

} // namespace

// Every install made so far keeps its stubs: a name that a file system takes and the
// opener reads back gets exactly the stub name it always had.
TEST(StubStem, OrdinaryNamesKeepTheirStubNames)
{
    const std::string ordinary[] = {
        "A",
        "Book One",
        "",
        w("בראשית"),
        w("ספר  שני רווחים"),
        w("תשע״ה א'"),
        "a.b",
        "1.5",
        "abc~1234ABCD",
        hebrew(124),
        std::string(200, 'a'),
        "NULL",
        "COM10",
        "CON-x",
        "K",
        "KK",
        w("הפעלה") + "x",
        "abc.",
        "abc ",
        "abc..",
        "\x7F",
    };
    for (const std::string &name : ordinary)
        for (const std::string_view prefix : {"K ", ""})
            EXPECT_EQ(stemIn(name, prefix), name) << platform::win1255ToUtf8(name) << " [" << prefix << "]";
    // Only with the prefix: a device word or a "K " start is then inside the name.
    for (const std::string name : {"NUL", "com1", "K 2", "K NUL"})
        EXPECT_EQ(stemIn(name, "K "), name) << name;
    EXPECT_EQ(stemIn(w("הפעלה"), ""), w("הפעלה")) << "\"הפעלה.exe\" is not the opener";

    // A long Hebrew name keeps the shortened stem it had: 120 letters, "~" and the hash.
    EXPECT_EQ(stemIn(hebrew(130), "K "), hebrew(120) + "~E26DCDDA");
    EXPECT_EQ(stemIn(hebrew(130), ""), hebrew(120) + "~E26DCDDA");
}

TEST(StubStem, NamesAFileSystemCannotTakeGetAMarkedSafeForm)
{
    const struct {
        std::string name;
        std::string_view prefix;
        std::string kept; // the marked stem without its hash
    } cases[] = {
        {"NUL", "", "NUL~"},
        {"nul", "", "nul~"},
        {"con.txt", "", "con_txt~"},
        {"AUX.x", "", "AUX_x~"},
        {"NUL .x", "", "NUL _x~"},
        {"Nul.a.b", "", "Nul_a.b~"},
        {"COM1", "", "COM1~"},
        {"COM\xB9", "", "COM\xB9~"},
        {"CONIN$", "", "CONIN$~"},
        {"lpt9.pdf", "", "lpt9_pdf~"},
        {"abc:zz", "K ", "abc_zz~"},
        {"abc:zz", "", "abc_zz~"},
        {"a<b>c", "K ", "a_b_c~"},
        {"a\"b|c?d*e", "K ", "a_b_c_d_e~"},
        {"a/b\\c", "K ", "a_b_c~"},
        {"a\x01"
         "b\x1F",
         "K ", "a_b_~"},
        {"..\\..\\evil", "", ".._.._evil~"},
        {w("הפעלה"), "K ", w("הפעלה~")},   // "K הפעלה.exe" is the opener
        {w("K הפעלה"), "", w("K הפעלה~")}, // so is this without the prefix
        {w("k הפעלה"), "", w("k הפעלה~")}, // in any letter case
        {"K abc", "", "K abc~"},           // the opener would read "abc"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(platform::win1255ToUtf8(c.name) + " [" + std::string(c.prefix) + "]");
        const std::string stem = stemIn(c.name, c.prefix);
        EXPECT_TRUE(isMarkedStem(stem)) << stem;
        EXPECT_EQ(stem.substr(0, stem.size() - 8), c.kept);
    }
    EXPECT_EQ(stemIn("NUL.x", "K "), "NUL.x") << "\"K NUL.x.exe\" is no device";
    EXPECT_NE(stemIn("a:b", ""), stemIn("a|b", "")) << "names alike once made safe still differ";
    EXPECT_FALSE(isMarkedStem("abc~1234567"));
    EXPECT_FALSE(isMarkedStem("abc~1234567g"));
    EXPECT_FALSE(isMarkedStem("abc 12345678"));
}

// How much of a long name stays: as much as both limits leave, a Linux file name (255
// bytes of UTF-8 with "K " and ".exe") and the host's whole path (259 units).
TEST(StubStem, LongNamesAreCutToTheFolderTheyGoInto)
{
    const std::string deep = "C:\\" + std::string(146, 'd') + "\\"; // 150 units
    const struct {
        std::string name;
        std::string folder;
        std::size_t kept; // characters before the marker
    } cases[] = {
        {std::string(300, 'L'), kHostFolder, 259 - 21 - 6 - 9},      // the path binds: 223
        {std::string(300, 'L'), "\\home\\u\\x\\", 259 - 12 - 6 - 9}, // no drive: Z: on the host
        {hebrew(130), kHostFolder, 120},                             // UTF-8 binds: 2 bytes a letter
        {hebrew(130), deep, 259 - 150 - 6 - 9},                      // the path binds: 94
        {std::string(120, 'L'), deep, 259 - 150 - 6 - 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder + " " + std::to_string(c.name.size()));
        const std::string stem = stemIn(c.name, "K ", c.folder);
        ASSERT_TRUE(isMarkedStem(stem)) << stem;
        EXPECT_EQ(stem.size() - 9, c.kept);
        EXPECT_EQ(stem.substr(0, c.kept), c.name.substr(0, c.kept));
        EXPECT_LE(hostFolderUnits(c.folder) + 2 + stem.size() + 4, kMaxStubPathUnits);
    }
    // A name just fitting the path stays; one unit more is marked.
    EXPECT_EQ(stemIn(std::string(94 + 9, 'L'), "", deep), std::string(103, 'L'));
    EXPECT_TRUE(isMarkedStem(stemIn(std::string(104, 'L'), "", deep)));
    // A folder with no room for a marked stem: a short name still fits, a longer none.
    const std::string deepest = "C:\\" + std::string(242, 'd') + "\\";
    EXPECT_EQ(stemIn("ab", "K ", deepest), "ab");
    EXPECT_EQ(stubStem("abcdefghijk", "K ", hostFolderUnits(deepest)), std::nullopt);
    EXPECT_EQ(markedStubStem("ab", hostFolderUnits(deepest)), std::nullopt);
}

// Every book's stub leads back to that book, and no other: with and without the prefix,
// in folders of every depth, the opener reads the stub's path and finds the book by
// name or by the marked stem. And every stub is a name Windows and Linux keep as it is.
TEST(StubStem, EveryStubLeadsToItsOwnBook)
{
    std::vector<std::string> names = hostileNames();
    for (const char *plain : {"A", "Book One", "abc", "abc~1234ABCD", "zz"})
        names.emplace_back(plain);
    names.push_back(w("בראשית"));
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return std::is_lt(compareNames(a, b)); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> storage{"G:\\PDFS\\"};
    for (std::size_t i = 0; i < names.size(); ++i)
        storage.push_back(names[i] + "\t" + std::to_string(i) + "\ts");
    const std::vector<std::string_view> lines(storage.begin(), storage.end());

    for (const std::string &folder : {kHostFolder, "C:\\" + std::string(146, 'd') + "\\", std::string("\\h\\")})
        for (const std::string_view prefix : {"K ", ""})
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string &name = names[i];
                SCOPED_TRACE(platform::win1255ToUtf8(name) + " [" + std::string(prefix) + "] in " + folder);
                const auto stem = stubStem(name, prefix, hostFolderUnits(folder));
                ASSERT_TRUE(stem);
                const std::string fileName = std::string(prefix) + *stem + ".exe";
                EXPECT_LE(hostFolderUnits(folder) + fileName.size(), kMaxStubPathUnits);
                EXPECT_LE(platform::win1255ToUtf8(fileName).size(), 255u);
                EXPECT_TRUE(std::none_of(fileName.begin(), fileName.end(), platform::isForbiddenInWindowsName));
                EXPECT_FALSE(platform::isWindowsDeviceName(fileName));
                EXPECT_NE(fileName, std::string(kOpenerFileName));

                const std::string read = bookNameFromPath(folder + fileName);
                int found = findBook(lines, read);
                if (found < 0)
                    found = findMarkedBook(lines, read);
                EXPECT_EQ(found, static_cast<int>(i)) << "read " << platform::win1255ToUtf8(read);
            }
}

TEST(StubStem, AMarkedStemLeadsOnlyToItsOwnName)
{
    const std::string stem = *markedStubStem("abc:zz", 21);
    EXPECT_TRUE(markedStemLeadsTo(stem, "abc:zz"));
    EXPECT_FALSE(markedStemLeadsTo(stem, "abc|zz")) << "the same safe text, another hash";
    std::string otherKept = stem;
    otherKept[0] = 'x';
    EXPECT_FALSE(markedStemLeadsTo(otherKept, "abc:zz")) << "the same hash, other text";
    EXPECT_FALSE(markedStemLeadsTo("abc_zz", "abc:zz"));
    const std::vector<std::string> storage{"G:\\", "abc|zz\t1\ts", "abc:zz\t2\ts"};
    EXPECT_EQ(findMarkedBook({storage.begin(), storage.end()}, stem), 1);
    EXPECT_EQ(findMarkedBook({storage.begin(), storage.end()}, "abc_zz"), -1);
}

// A name shaped like an 8.3 short name may already be the short name of another file
// in the folder (Windows and Wine make them): without the prefix it is marked from the
// start. With "K " and its blank no short name looks like it.
TEST(StubStem, NamesShapedLikeShortNamesAreMarkedWithoutThePrefix)
{
    struct Case {
        const char *name;
        bool marked;
    };
    const Case cases[] = {
        {"K___~IYW", true},    {"BOOK~1", true}, {"AB12CD~1", true}, {"a~b", true},
        {"ABCDEFGH~1", false}, {"a~", false},    {"a~-1", false},    {"Plain", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = stemIn(c.name, "");
        EXPECT_EQ(stem != c.name, c.marked) << stem;
        if (c.marked) {
            EXPECT_TRUE(markedStemLeadsTo(stem, c.name)) << stem;
        }
        EXPECT_EQ(stemIn(c.name, "K "), c.name);
    }
}

// Two names with one hash and one kept text ("a_b0Bdsky" and "a|b": 294C7DD6) are one
// plain marker: the first in the list would take it. A marker with the id tells them apart,
// with or without the index by hash.
TEST(StubStem, AMarkerWithTheIdLeadsOnlyToThatBook)
{
    const std::string stem = markedStubStem("a|b", 21, "3").value_or("<none>");
    EXPECT_EQ(stem, "a_b~294C7DD6~3");
    EXPECT_TRUE(isMarkedStem(stem));
    EXPECT_TRUE(markedStemLeadsTo(stem, "a|b", "3"));
    EXPECT_FALSE(markedStemLeadsTo(stem, "a|b", "2")) << "another id";
    EXPECT_FALSE(markedStemLeadsTo(stem, "a_b0Bdsky", "2")) << "the other book of that hash and text";
    for (const char *id : {"", "x3", "12345678901", "3 "})
        EXPECT_EQ(markedStubStem("a|b", 21, id), std::nullopt) << "id [" << id << "]";

    const std::vector<std::string> storage{"G:\\", "a_b0Bdsky\t2\ts", "a|b\t3\ts"};
    const std::vector<std::string_view> lines(storage.begin(), storage.end());
    const MarkedBookIndex index(lines);
    for (const MarkedBookIndex *by : {static_cast<const MarkedBookIndex *>(nullptr), &index}) {
        EXPECT_EQ(resolveBook(lines, *markedStubStem("a|b", 21), by), 0) << "the plain marker cannot tell them apart";
        EXPECT_EQ(resolveBook(lines, stem, by), 1);
        EXPECT_EQ(resolveBook(lines, "a_b0Bdsky", by), 0);
        EXPECT_EQ(resolveBook(lines, "a_b~294C7DD6~5", by), -1) << "no book has id 5";
    }
}
