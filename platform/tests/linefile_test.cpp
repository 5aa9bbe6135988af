/*
 * Tests line files on disk. Written lines end in CRLF and read back as written. Reading a missing
 * file fails with its name. A write that fails leaves the old file whole, with no temporary file
 * left. A file reached through a link is written where the link leads. The file's permission bits
 * survive a rewrite.
 */
#include "platform/files.h"
#include "platform/linefile.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LineFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.path();
        fs::create_directories(m_folder);
        m_file = (m_folder / "data.txt").string();
    }
    size_t entriesInFolder() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    testsupport::TempFolder m_temp{"kelidor-lines"};
    fs::path m_folder;
    std::string m_file;
};

TEST_F(LineFileTest, WriteThenReadGivesTheSameLines)
{
    // The byte 0xE0 passes through unchanged, and an empty last line still gets its CRLF.
    writeLineFile(m_file, {{"F:\\books\\", "1\t\xE0\tsub\tauthor", ""}, ""});
    EXPECT_EQ(readWholeFile(m_file), "F:\\books\\\r\n1\t\xE0\tsub\tauthor\r\n\r\n");
    EXPECT_EQ(readLineFile(m_file).lines, (Lines{"F:\\books\\", "1\t\xE0\tsub\tauthor", ""}));
    // Only data.txt is in the folder, so the temporary file was renamed over it.
    EXPECT_EQ(entriesInFolder(), 1u); // no temporary file left behind
}

TEST_F(LineFileTest, MissingFileIsAnErrorNamingIt)
{
    try {
        readLineFile(m_file);
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_NE(std::string(error.what()).find(m_file), std::string::npos);
    }
}

TEST_F(LineFileTest, AFullDiskLeavesTheOldFileAsItWas)
{
    writeLineFile(m_file, {{"old", "lines"}, ""});
    // A file size limit makes every write past 16 bytes fail, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process.
    const auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // 100 letters plus CRLF go past the 16-byte limit.
    EXPECT_THROW(writeLineFile(m_file, {{std::string(100, 'n')}, ""}), FileError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
    // The old contents and the folder's single entry show that the temporary file was removed and
    // the target left untouched.
    EXPECT_EQ(readWholeFile(m_file), "old\r\nlines\r\n");
    EXPECT_EQ(entriesInFolder(), 1u);
}

TEST_F(LineFileTest, AFileReachedThroughALinkIsReplacedWhereItLies)
{
    const std::string real = (m_folder / "real.txt").string();
    writeLineFile(real, {{"old"}, ""});
    // A relative link, resolved in the folder it lies in.
    fs::create_symlink("real.txt", m_file);
    writeLineFile(m_file, {{"new"}, ""});
    // The link stays a link and real.txt takes the new lines.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(readWholeFile(real), "new\r\n");
}

TEST_F(LineFileTest, ReplacingKeepsThePermissions)
{
    writeLineFile(m_file, {{"old"}, ""});
    ::chmod(m_file.c_str(), 0640);
    writeLineFile(m_file, {{"new"}, ""});
    struct stat info {};
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    // The 0640 set by hand survives, rather than being replaced by a default mode.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}
