/*
 * Tests CopySource, made from a source path and then copied with copyTo to one target after
 * another. Each test starts from a fresh temporary folder holding an executable 70,000-byte
 * source. The tests check four things: every copy is a whole regular file of its own with the
 * executable bit; a link at a target name is replaced, not written through; copying onto the
 * source keeps it intact; and failures throw a FileError naming the file, leaving the CopySource
 * usable.
 */
#include "platform/copysource.h"
#include "platform/files.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

class CopySourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.path();
        fs::create_directories(m_folder);
        // The i/256 term shifts the byte pattern every 256 bytes, so a block copied to the wrong
        // place would not match.
        for (int i = 0; i < 70000; ++i)
            m_bytes += static_cast<char>(i * 13 + i / 256);
        writeFileAtomically(at("source"), m_bytes);
        ::chmod(at("source").c_str(), 0755);
    }
    std::string at(const std::string &name) const { return (m_folder / name).string(); }

    // lstat, not stat, so a link left at a target name shows as a link rather than as its target.
    static struct stat statOf(const std::string &path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }

    testsupport::TempFolder m_temp{"kelidor-copysource"};
    fs::path m_folder;
    std::string m_bytes;
};

TEST_F(CopySourceTest, EveryTargetIsAFullIndependentExecutableCopy)
{
    CopySource source(at("source"));
    // "b" starts longer than the source, so a copy that overwrote without truncating would leave a
    // tail; "a" is copied twice to test replacing an earlier copy.
    writeFileAtomically(at("b"), "an older and longer file that must not leave a tail behind" + m_bytes);
    for (const char *name : {"a", "b", "c", "a"})
        source.copyTo(at(name));
    for (const char *name : {"a", "b", "c"}) {
        EXPECT_EQ(readWholeFile(at(name)), m_bytes) << name;
        const auto info = statOf(at(name));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // A link count of 1 shows the target has its own inode and shares none with the source.
        EXPECT_EQ(info.st_nlink, 1u) << "a copy, never a link";
        EXPECT_TRUE(info.st_mode & S_IXUSR);
    }
    EXPECT_EQ(readWholeFile(at("source")), m_bytes);
}

TEST_F(CopySourceTest, LinksAtATargetNameAreReplacedNotWrittenThrough)
{
    writeFileAtomically(at("outside"), "precious");
    fs::create_symlink(at("outside"), at("symlinked"));
    fs::create_hard_link(at("outside"), at("hardlinked"));
    // "source-twin" shares the source's inode, so writing through it would change the source
    // itself.
    fs::create_hard_link(at("source"), at("source-twin"));

    CopySource source(at("source"));
    for (const char *name : {"symlinked", "hardlinked", "source-twin"})
        source.copyTo(at(name));

    // "outside" staying "precious" shows that neither link was followed.
    EXPECT_EQ(readWholeFile(at("outside")), "precious");
    EXPECT_EQ(readWholeFile(at("source")), m_bytes);
    for (const char *name : {"symlinked", "hardlinked", "source-twin"}) {
        EXPECT_TRUE(S_ISREG(statOf(at(name)).st_mode)) << name;
        EXPECT_EQ(readWholeFile(at(name)), m_bytes) << name;
    }
}

TEST_F(CopySourceTest, CopyingOntoTheSourceItselfKeepsEveryLaterCopyWhole)
{
    CopySource source(at("source"));
    // Copying onto the source's own name must not truncate it, or the next copy would read an
    // empty file.
    source.copyTo(at("source"));
    source.copyTo(at("after"));
    EXPECT_EQ(readWholeFile(at("source")), m_bytes);
    EXPECT_EQ(readWholeFile(at("after")), m_bytes);
}

TEST_F(CopySourceTest, FailuresNameTheFileAndLeaveNoTarget)
{
    // A missing source and a folder as source both fail at construction.
    EXPECT_THROW(CopySource(at("missing")), FileError);
    EXPECT_THROW(CopySource(m_folder.string()), FileError);

    CopySource source(at("source"));
    try {
        source.copyTo(at("no-folder/x"));
        FAIL() << "a copy into a missing folder succeeded";
    } catch (const FileError &error) {
        EXPECT_NE(std::string(error.what()).find(at("no-folder/x")), std::string::npos) << error.what();
    }
    fs::create_directory(at("folder"));
    // The folder in the target's place must survive the failed copy, and the next copy must still
    // work.
    EXPECT_THROW(source.copyTo(at("folder")), FileError);
    EXPECT_TRUE(fs::is_directory(at("folder")));
    source.copyTo(at("still-works"));
    EXPECT_EQ(readWholeFile(at("still-works")), m_bytes);
}

TEST_F(CopySourceTest, EmptySourceAndOtherFileSystems)
{
    writeFileAtomically(at("empty"), "");
    CopySource empty(at("empty"));
    empty.copyTo(at("empty-copy"));
    EXPECT_EQ(readWholeFile(at("empty-copy")), "");

    // Across file systems the kernel may refuse its copy; the buffered way serves then.
    const fs::path shm = "/dev/shm";
    // Skips when /dev/shm is missing or not writable, since no second file system is then known.
    if (!fs::is_directory(shm) || ::access(shm.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second file system to copy to";
    const std::string target = (shm / ("kelidor-copysource-" + std::to_string(::getpid()))).string();
    CopySource source(at("source"));
    source.copyTo(target);
    // The second copy replaces a target that is already there.
    source.copyTo(target);
    EXPECT_EQ(readWholeFile(target), m_bytes);
    ::unlink(target.c_str());
}
