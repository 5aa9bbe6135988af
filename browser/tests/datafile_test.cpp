// data.txt on disk, against a temporary drive table.
#include "browser/core/datafile.h"
#include "platform/files.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace browser;
namespace fs = std::filesystem;

// Each test gets a temporary folder holding data.txt and a fake drive table under "wine", with
// WINEPREFIX set to the table's prefix.
class DataFileTest : public ::testing::Test {
protected:
    // Drive `letter` holds a folder "books".
    void addDrive(char letter) const
    {
        // Each drive letter maps to its own folder under the root, so drives added in one case
        // never share a folder.
        const fs::path target = m_root / (std::string("drive_") + letter);
        fs::create_directories(target / "books");
        m_drives.map(letter, target);
    }

    // Members initialise in declaration order: m_root needs m_temp, and m_drives and m_prefix need
    // m_root.
    testsupport::TempFolder m_temp{"kelidor-datafile"};
    const fs::path m_root = m_temp.path();
    testsupport::FakeDrives m_drives{m_root / "wine"};
    testsupport::ScopedVariable m_prefix{"WINEPREFIX", m_drives.prefix().string()};
    const std::string m_data = m_temp.at("data.txt");
};

// Reads an LF-only file whose folder exists on one fake drive, or on none.
TEST_F(DataFileTest, FolderFoundOnAnotherDriveIsWrittenBackOnlyForEFG)
{
    const std::string original = "X:\\books\\\n1\tt\ts\ta\n";
    struct Case {
        char drive;
        std::string result;
        bool written;
    };
    const Case cases[] = {
        {'F', "F:\\books\\", true},  {'G', "G:\\books\\", true}, {'H', "H:\\books\\", false},
        {'I', "I:\\books\\", false}, {0, "I:\\books\\", false}, // no candidate exists
    };
    for (const auto &c : cases) {
        // Clears the drives of the previous case before mapping this one.
        m_drives.unmapAll();
        if (c.drive)
            addDrive(c.drive);
        // Rewritten each case because an earlier case may have written back over it.
        platform::writeFileAtomically(m_data, original);
        DataFile data(m_data);
        EXPECT_EQ(data.resolveBooksFolder(data.line0()), c.result);
        EXPECT_EQ(platform::readWholeFile(m_data), c.written ? c.result + "\r\n1\tt\ts\ta\r\n" : original) << c.drive;
    }
}

TEST_F(DataFileTest, ExistingFolderIsNotWritten)
{
    addDrive('E');
    const std::string original = "E:\\books\\\n";
    platform::writeFileAtomically(m_data, original);
    DataFile data(m_data);
    EXPECT_EQ(data.resolveBooksFolder(data.line0()), "E:\\books\\");
    // A folder found as written causes no write, so the LF breaks survive.
    EXPECT_EQ(platform::readWholeFile(m_data), original);
}

TEST_F(DataFileTest, MissingAndEmptyFilesAreErrorsNamingTheFile)
{
    // The first pass has no file at all; the second has an empty one.
    for (const bool exists : {false, true}) {
        if (exists)
            platform::writeFileAtomically(m_data, "");
        try {
            DataFile data(m_data);
            FAIL() << "no error";
        } catch (const platform::FileError &error) {
            // The error message must contain the path of data.txt.
            EXPECT_NE(std::string(error.what()).find(m_data), std::string::npos) << error.what();
        }
    }
}

TEST_F(DataFileTest, AFailedWriteBackIsIgnoredAndTheFolderStillUsed)
{
    addDrive('F');
    platform::writeFileAtomically(m_data, "X:\\books\\\n");
    DataFile data(m_data);
    fs::remove(m_data);
    // With a folder where the file was, the write-back cannot replace it.
    fs::create_directory(m_data); // the rename over it cannot succeed
    EXPECT_EQ(data.resolveBooksFolder(data.line0()), "F:\\books\\");
    // The failed write is not thrown, and line0 still reports the folder found.
    EXPECT_EQ(data.line0(), "F:\\books\\");
}
