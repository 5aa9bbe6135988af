// Reading and copying what is not a regular file, and reading with a size bound.
#include "platform/files.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a temporary folder holding a FIFO, a symbolic link to /dev/zero and a regular
// file, ten, of exactly ten bytes.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_temp.path();
        fs::create_directories(m_root);
        ASSERT_EQ(::mkfifo((m_root / "fifo").c_str(), 0600), 0);
        // The name is a link whose target is a device, not a regular file; reading it would never
        // reach an end.
        fs::create_symlink("/dev/zero", m_root / "zero");
        std::ofstream(m_root / "ten", std::ios::binary) << "0123456789";
    }
    std::string path(const char *name) const { return (m_root / name).string(); }

    testsupport::TempFolder m_temp{"kelidor-special"};
    fs::path m_root;
};

} // namespace

// A FIFO nobody writes to would block the open forever; /dev/zero never ends.
TEST_F(SpecialFiles, ReadingRefusesWhatIsNotARegularFileAtOnce)
{
    for (const char *name : {"fifo", "zero"}) {
        EXPECT_THROW(platform::readWholeFile(path(name)), platform::FileError) << name;
        // The bounded read must refuse these as well, not merely stop at its bound.
        EXPECT_THROW(platform::readWholeFileUpTo(path(name), 100), platform::FileError) << name;
    }
}

TEST_F(SpecialFiles, CopyingRefusesWhatIsNotARegularFileAtOnce)
{
    for (const char *name : {"fifo", "zero"}) {
        EXPECT_THROW(platform::copyFile(path(name), path("copy")), platform::FileError) << name;
        // A refused copy must not leave even an empty destination file behind.
        EXPECT_FALSE(fs::exists(m_root / "copy")) << name;
    }
}

// The bound is inclusive: the ten-byte file reads whole with a bound of 10 or 11. With 9 it throws
// rather than returning a cut prefix.
TEST_F(SpecialFiles, BoundedReadTakesUpToTheBoundAndRefusesMore)
{
    EXPECT_EQ(platform::readWholeFileUpTo(path("ten"), 10), "0123456789");
    EXPECT_EQ(platform::readWholeFileUpTo(path("ten"), 11), "0123456789");
    EXPECT_THROW(platform::readWholeFileUpTo(path("ten"), 9), platform::FileError);
    EXPECT_EQ(platform::readWholeFile(path("ten")), "0123456789");
}
