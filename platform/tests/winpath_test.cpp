/*
 * Tests the conversion between Windows-form paths and native paths through a drive table, which is
 * a folder of symlinks named after drive letters, rebuilt under a temporary folder for each test.
 * A drive path resolves through its link's target, and a path without a drive maps straight onto
 * the native root with its backslashes turned into slashes. Non-ASCII bytes come out in the native
 * encoding, and native paths convert back to Windows form. The environment test shows where the
 * table's folder is found when no table is passed.
 */
#include "platform/files.h"
#include "platform/winpath.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

// The links cover three cases: an absolute target (f:), a relative target resolved from the link's
// own folder (c:), and a target that does not exist (h:).
class DriveTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_temp.path();
        fs::create_directories(m_root / "dosdevices");
        fs::create_directories(m_root / "media" / "books" / "PDFS");
        fs::create_directories(m_root / "drive_c");
        fs::create_directory_symlink(m_root / "media" / "books", m_root / "dosdevices" / "f:");
        fs::create_directory_symlink("../drive_c", m_root / "dosdevices" / "c:");
        fs::create_directory_symlink(m_root / "nowhere", m_root / "dosdevices" / "h:");
    }

    testsupport::TempFolder m_temp{"kelidor-drives"};
    fs::path m_root;
};

TEST_F(DriveTableTest, WindowsFormToNative)
{
    const DriveTable drives(m_root / "dosdevices");
    const std::string books = (m_root / "media" / "books").string();
    EXPECT_EQ(toNativePath("F:\\PDFS\\12\\345.pdf", drives), books + "/PDFS/12/345.pdf");
    EXPECT_EQ(toNativePath("f:\\PDFS\\", drives), books + "/PDFS/");
    // A bare drive maps to the link's target with a trailing slash added.
    EXPECT_EQ(toNativePath("F:", drives), books + "/");
    EXPECT_EQ(toNativePath("C:\\x", drives), (m_root / "drive_c").string() + "/x");
    EXPECT_EQ(toNativePath("G:\\PDFS\\", drives), std::nullopt); // no entry
    EXPECT_EQ(toNativePath("H:\\PDFS\\", drives), std::nullopt); // entry leads nowhere
    // A path without a drive letter is taken as absolute on the native side.
    EXPECT_EQ(toNativePath("\\home\\u\\x\\all.pdf", drives), "/home/u/x/all.pdf");
    EXPECT_EQ(toNativePath("\\opt\\\xE0\xE1.txt", drives), "/opt/\u05D0\u05D1.txt");
    // An empty path gives an empty string, not nullopt.
    EXPECT_EQ(toNativePath("", drives), "");
}

TEST_F(DriveTableTest, FolderExistsThroughTheTable)
{
    const DriveTable drives(m_root / "dosdevices");
    EXPECT_TRUE(windowsFolderExists("F:\\PDFS\\", drives));
    // A trailing backslash is optional for a folder.
    EXPECT_TRUE(windowsFolderExists("F:\\PDFS", drives));
    EXPECT_FALSE(windowsFolderExists("F:\\PDFX\\", drives));
    EXPECT_FALSE(windowsFolderExists("G:\\PDFS\\", drives));
    EXPECT_FALSE(windowsFolderExists("", drives));
    const std::string file = (m_root / "media" / "books" / "file").string();
    writeFileAtomically(file, "x");
    EXPECT_FALSE(windowsFolderExists("F:\\file", drives)); // a file is no folder
}

TEST_F(DriveTableTest, EnvironmentNamesTheTable)
{
    ::setenv("WINEPREFIX", m_root.c_str(), 1);
    // With no table passed, the table comes from WINEPREFIX's dosdevices folder.
    EXPECT_TRUE(windowsFolderExists("F:\\PDFS\\"));
    ::unsetenv("WINEPREFIX");
    ::setenv("HOME", m_root.c_str(), 1);
    // Without WINEPREFIX, the folder falls back to .wine under HOME.
    EXPECT_EQ(DriveTable::fromEnvironment().folder(), m_root / ".wine" / "dosdevices");
}

TEST(WinPath, NativeToWindowsForm)
{
    EXPECT_EQ(toWindowsPath("/opt/kit/K \u05D4\u05E4\u05E2\u05DC\u05D4.exe"), "\\opt\\kit\\K \xE4\xF4\xF2\xEC\xE4.exe");
    // A path without a drive converts back with no drive entry, so the optional is dereferenced
    // directly.
    const std::string back = *toNativePath(toWindowsPath("/opt/kit/K \u05D4.exe"));
    EXPECT_EQ(back, "/opt/kit/K \u05D4.exe");
}
