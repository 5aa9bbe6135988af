// Windows paths and names as text: the same on every system.
#include "platform/winpath.h"

#include <gtest/gtest.h>

using namespace platform;

// Each case splits a path after its last backslash or colon: the folder keeps that separator, and
// the name is what follows. In "a:b\\c:d" the later colon wins, so the name is "d".
TEST(WinPath, ExtractFilePathAndName)
{
    struct Case {
        std::string path, folder, name;
    };
    const Case cases[] = {
        {"C:\\OTZAR\\pdf\\K x.exe", "C:\\OTZAR\\pdf\\", "K x.exe"},
        {"C:name.exe", "C:", "name.exe"},
        {"name.exe", "", "name.exe"},
        {"\\a\\b\\", "\\a\\b\\", ""},
        {"", "", ""},
        {"a:b\\c:d", "a:b\\c:", "d"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(extractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(extractFileName(c.path), c.name) << c.path;
    }
}

// Windows names match whatever the case of their ASCII letters; Hebrew bytes (Windows-1255)
// and the superscripts are no letters to fold.
TEST(WinPath, NamesIgnoreTheCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(asciiLowerCase("K AbC\xE0\xB9.EXE"), "k abc\xE0\xB9.exe");
    EXPECT_EQ(asciiUpperCase("c:\\k aBc\xE0\xB9~1.exe"), "C:\\K ABC\xE0\xB9~1.EXE");
    EXPECT_TRUE(equalsIgnoringAsciiCase("K \xE4\xF4\xF2\xEC\xE4.EXE", "k \xE4\xF4\xF2\xEC\xE4.exe"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("abc", "abcd"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC0", "\xE0")) << "no folding outside ASCII";

    // A device word counts in any ASCII case and with anything after a dot or space, as in "Com1
    // .pdf". COM and LPT need exactly one more character, which may be 0, so "COM10" and "COMa" do
    // not count.
    for (const char *device : {"NUL", "nul.txt", "Com1 .pdf", "AUX.x.y", "conOUT$", "lpt\xB9", "CoM0"})
        EXPECT_TRUE(isWindowsDeviceName(device)) << device;
    for (const char *name : {"NULL", "K NUL.exe", "COM10", "CON_", "COMa", "\xCEUL", ""})
        EXPECT_FALSE(isWindowsDeviceName(name)) << name;
}

// These cases show the shape: a base of at most eight characters, with no space and exactly one
// tilde with something after it other than a minus, and an extension of at most three.
TEST(WindowsNames, ShapesOfShortNames)
{
    struct Case {
        const char *name;
        bool shortShape;
    };
    const Case cases[] = {
        {"K___~IYW.exe", true}, {"BOOK~1", true},          {"AB12CD~1.PDF", true},  {"a~b.exe", true},
        {"~1.txt", true},       {"K K___~IYW.exe", false}, {"K BOOK~1.exe", false}, {"ABCDEFGH~1.exe", false},
        {"a~b.exe4", false},    {"a~.exe", false},         {"~-1.exe", false},      {"book.exe", false},
        {"a~b~.exe", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasShortNameShape(c.name), c.shortShape) << c.name;
}
