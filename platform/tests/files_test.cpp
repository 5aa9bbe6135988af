/*
 * Tests the POSIX file functions: checks for existence, byte-exact copies in both copy modes, a
 * too-long name refused before anything is written, folder chains, this program's own path,
 * detached starts, PATH search, and the clearing of leftovers from killed writes. Each test works
 * in a fresh temporary folder reached through at(). The leftover test forks a child that exits at
 * once, to get the id of a process that has ended, and holds a flock on one leftover to check that
 * the next write leaves it in place.
 */
#include "platform/files.h"
#include "platform/process.h"
#include "platform/temporaryname.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.path();
        fs::create_directories(m_folder);
    }
    std::string at(const std::string &name) const { return (m_folder / name).string(); }

    testsupport::TempFolder m_temp{"kelidor-files"};
    fs::path m_folder;
};

TEST_F(FilesTest, FolderAndFileExistence)
{
    writeFileAtomically(at("f"), "x");
    EXPECT_TRUE(folderExists(m_folder.string()));
    // A trailing separator still names the folder.
    EXPECT_TRUE(folderExists(m_folder.string() + "/"));
    EXPECT_FALSE(folderExists(at("f")));
    EXPECT_FALSE(folderExists(at("none")));
    // An empty path is no folder.
    EXPECT_FALSE(folderExists(""));
    EXPECT_TRUE(fileExists(at("f")));
    EXPECT_FALSE(fileExists(m_folder.string()));
}

TEST_F(FilesTest, CopyIsByteExactAndKeepsTheExecutableBit)
{
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 7);
    writeFileAtomically(at("src"), bytes);
    ::chmod(at("src").c_str(), 0755);
    // Each mode overwrites a longer older target, so it must replace the whole file rather than a
    // prefix of it.
    for (const auto mode : {CopyMode::Direct, CopyMode::Atomically}) {
        writeFileAtomically(at("dst"), "an older, longer file that must be replaced whole" + bytes);
        copyFile(at("src"), at("dst"), mode);
        EXPECT_EQ(readWholeFile(at("dst")), bytes);
        struct stat info {};
        ASSERT_EQ(::stat(at("dst").c_str(), &info), 0);
        // The executable bit comes from the source's 0755.
        EXPECT_TRUE(info.st_mode & S_IXUSR);
    }
}

TEST_F(FilesTest, CopyFromAMissingSourceTouchesNoTarget)
{
    writeFileAtomically(at("dst"), "keep");
    // The source is missing, so nothing is written: "dst" keeps "keep" and "new" is never made.
    EXPECT_THROW(copyFile(at("missing"), at("dst"), CopyMode::Direct), FileError);
    EXPECT_THROW(copyFile(at("missing"), at("new"), CopyMode::Atomically), FileError);
    EXPECT_EQ(readWholeFile(at("dst")), "keep");
    EXPECT_FALSE(fs::exists(at("new")));
    EXPECT_THROW(copyFile(m_folder.string(), at("new")), FileError); // a folder is no file
}

// A name longer than the file system takes is told as such before a byte is written
// (a whole book is not copied first only to fail at the rename).
TEST_F(FilesTest, ANameTooLongIsToldSoBeforeWriting)
{
    writeFileAtomically(at("book.pdf"), "%PDF");
    // 252 letters plus ".pdf" make a 256-byte name, which the test expects the file system to
    // refuse.
    const std::string target = at(std::string(252, 'a') + ".pdf");
    for (const auto mode : {CopyMode::Direct, CopyMode::Atomically}) {
        try {
            copyFile(at("book.pdf"), target, mode);
            ADD_FAILURE() << "a 256-byte name was written";
        } catch (const FileError &error) {
            // The error carries the same Hebrew reason that failurereason_test expects for
            // ENAMETOOLONG.
            EXPECT_NE(std::string(error.what()).find("שם הקובץ ארוך מדי"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(writeFileAtomically(target, "x"), FileError);
    // Only book.pdf remains, so neither mode and no atomic write left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ForceDirectoriesMakesTheWholeChain)
{
    forceDirectories(at("a/b/c"));
    EXPECT_TRUE(folderExists(at("a/b/c")));
    // A chain that already exists is no error.
    forceDirectories(at("a/b/c")); // again: nothing to do
    writeFileAtomically(at("file"), "");
    // A regular file in the path cannot become a folder.
    EXPECT_THROW(forceDirectories(at("file/x")), FileError);
}

TEST_F(FilesTest, OwnExecutableIsThisTest)
{
    EXPECT_TRUE(fileExists(ownExecutablePath()));
    EXPECT_NE(ownExecutablePath().find("platform_test"), std::string::npos);
}

TEST_F(FilesTest, StartDetachedRunsTheProgramWithItsArgumentWhole)
{
    const std::string script = at("record");
    const std::string record = at("seen");
    {
        std::ofstream out(script);
        // The script writes the argument count and its first argument to a .tmp file, then renames
        // it, so the record appears whole once it exists.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << record << ".tmp\"\nmv \"" << record << ".tmp\" \""
            << record << "\"\n";
    }
    ::chmod(script.c_str(), 0755);
    // The blank, the quotes, the "$" and the ";" would split or change the argument under any
    // shell parsing, and "$#" would then differ from 1.
    const std::string argument = "/a b/\u05D0 \"q\" $x;.pdf";
    EXPECT_TRUE(startDetached(script, {argument}));
    // Waits up to 500 times 10 ms, that is 5 seconds, for the detached program.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readWholeFile(record), "1|" + argument);
    EXPECT_FALSE(startDetached(at("no-such-program"), {}));
}

TEST_F(FilesTest, FindOnPath)
{
    const char *const searchPath = std::getenv("PATH");
    const std::string savedPath = searchPath ? searchPath : "";
    writeFileAtomically(at("xdg-open"), "#!/bin/sh\n");
    ::chmod(at("xdg-open").c_str(), 0755);
    ::setenv("PATH", (m_folder.string() + ":/usr/bin").c_str(), 1);
    // The test folder comes first on PATH, so the search must return the script there.
    EXPECT_EQ(findOnPath("xdg-open"), at("xdg-open"));
    EXPECT_EQ(findOnPath("no-such-program-here"), std::nullopt);
    ::setenv("PATH", savedPath.c_str(), 1);
}

// The temporary files that killed writes left: the next write of the same file removes
// those whose writer has ended and nobody holds locked; a live writer's, a locked one,
// another file's and anything not named like ours stay.
TEST_F(FilesTest, TheNextWriteRemovesLeftoversOfItsOwnFileOnly)
{
    // The child exits at once and is reaped, so its id is that of an ended process.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string mine = temporaryNamePrefix("data.txt");
    const std::string dead = std::to_string(gone);
    // Both have this file's prefix, an ended writer and ".tmp"; the part after the id may be
    // anything.
    const std::vector<std::string> removed = {mine + dead + "-a1b2c3.tmp", mine + dead + "-zzzzzz.tmp"};
    // In order: the parent of the test still runs, the file is flocked, the prefix is another
    // file's, the name does not end in ".tmp", the writer is not digits, and the name has no
    // prefix.
    const std::vector<std::string> kept = {
        mine + std::to_string(::getppid()) + "-a1b2c3.tmp", // its writer still runs
        mine + dead + "-locked.tmp",                        // someone holds its lock
        temporaryNamePrefix("other.txt") + dead + "-a1b2c3.tmp",
        mine + dead + "-a1b2c3.tmp.part",
        mine + "x-a1b2c3.tmp",
        "data.txt.tmp",
    };
    for (const auto &name : removed)
        std::ofstream(at(name)) << "left";
    for (const auto &name : kept)
        std::ofstream(at(name)) << "left";
    // The lock is held on a separate descriptor, as another program's would be.
    const int locked = ::open(at(mine + dead + "-locked.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    writeFileAtomically(at("data.txt"), "new");
    ::close(locked);
    EXPECT_EQ(readWholeFile(at("data.txt")), "new");
    for (const auto &name : removed)
        EXPECT_FALSE(fs::exists(at(name))) << name;
    for (const auto &name : kept)
        EXPECT_TRUE(fs::exists(at(name))) << name;
    std::size_t ours = 0;
    for (const auto &entry : fs::directory_iterator(m_folder))
        ours += entry.path().filename().string().starts_with(mine) ? 1 : 0;
    // Four of the kept names start with this prefix; a fifth would be a temporary file the write
    // itself left behind.
    EXPECT_EQ(ours, 4u) << "the write left no temporary file of its own";
}

TEST(TemporaryName, WriterOfALeftover)
{
    const std::string prefix = temporaryNamePrefix("K נתונים.txt");
    // 18 characters: 9 for the fixed start, 8 hex digits and the dash.
    EXPECT_TRUE(prefix.starts_with(".kelidor-") && prefix.ends_with("-") && prefix.size() == 18) << prefix;
    EXPECT_NE(prefix, temporaryNamePrefix("data.txt"));
    EXPECT_EQ(temporaryFileWriter(prefix + "1234-x.tmp", prefix), 1234u);
    // An empty unique part still yields the writer.
    EXPECT_EQ(temporaryFileWriter(prefix + "1234-.tmp", prefix), 1234u);
    // In order: no dash after the digits, no digits, a letter among the digits, no ".tmp", no
    // hash, and text before the prefix.
    for (const std::string &other : {prefix + "1234.tmp", prefix + "-x.tmp", prefix + "12a4-x.tmp", prefix + "1234-x",
                                     std::string(".kelidor-1234-5.tmp"), "x" + prefix + "1-x.tmp"})
        EXPECT_EQ(temporaryFileWriter(other, prefix), std::nullopt) << other;
}
