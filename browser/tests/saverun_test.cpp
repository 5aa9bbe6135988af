// The save run on real files, against a temporary drive table.
#include "browser/core/desktopsystem.h"
#include "browser/core/saverun.h"
#include "platform/failurereason.h"
#include "platform/files.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <cerrno>
#include <sys/stat.h>

#include <unistd.h>

using namespace browser;
namespace fs = std::filesystem;

// Fixture for the save run tests. The books folder is mapped as drive F and the out folder as D,
// so each SaveCopy's drive-letter paths resolve to real files under this test's temporary root.
class SaveRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // addBook writes into books/12, so that folder has to exist before any test adds a book.
        fs::create_directories(m_root / "books" / "12");
        m_drives.map('F', m_root / "books");
        m_drives.map('D', m_root / "out");
    }

    // A book F:\12\<id>.pdf holding bytes.
    std::string addBook(int id, const std::string &bytes)
    {
        // Writes books/12/<id>.pdf and returns the same file as the F: path the save run is given.
        // For id 3 that is F:\12\3.pdf.
        platform::writeFileAtomically((m_root / "books" / "12" / (std::to_string(id) + ".pdf")).string(), bytes);
        return "F:\\12\\" + std::to_string(id) + ".pdf";
    }
    std::string out(const std::string &name) const { return (m_root / "out" / name).string(); }
    // Sorted, so a test can compare the folder against a fixed vector whatever order the directory
    // lists in.
    std::vector<std::string> outFiles() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_root / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A DesktopSystem is built over the fake drive table on every call, so each run sees the drive
    // mapping as it stands at that moment.
    SaveResult run(const std::vector<SaveCopy> &copies) const
    {
        DesktopSystem system(m_drives.table());
        return SaveRun(copies, system).run();
    }

    testsupport::TempFolder m_temp{"kelidor-saverun"};
    // Members initialise in declaration order: m_root needs m_temp to exist, and m_drives needs
    // m_root.
    const fs::path m_root = m_temp.path();
    testsupport::FakeDrives m_drives{m_root / "wine"};
};

TEST_F(SaveRunTest, CopiesAreByteExactAndReplaceFilesOfTheSameName)
{
    // Larger than any copy buffer, and every byte value.
    std::string big(5 * 1024 * 1024 + 7, '\0');
    // The fixed seed makes the 5 MiB book the same on every run, so a failure repeats.
    std::mt19937 random(7);
    for (char &byte : big)
        byte = static_cast<char>(random());
    const std::string first = addBook(1, big);
    // The explicit length of 9 keeps the embedded NUL and the bytes after it in the book. Without
    // it the string would stop at the NUL.
    const std::string second = addBook(2, std::string("%PDF\0\r\n\x1A\xFF", 9));
    // b.pdf already exists and is longer than the new copy. The check below proves the copy
    // replaces the whole file rather than writing over its start.
    platform::writeFileAtomically(out("b.pdf"), "an older, longer file of that name");

    const SaveResult result = run({{first, "D:\\a.pdf"}, {second, "D:\\b.pdf"}});
    EXPECT_EQ(result.saved, 2);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(platform::readWholeFile(out("a.pdf")), big);
    EXPECT_EQ(platform::readWholeFile(out("b.pdf")), std::string("%PDF\0\r\n\x1A\xFF", 9));
    // Only the two targets remain; no temporary file is left beside them.
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"a.pdf", "b.pdf"}));
}

TEST_F(SaveRunTest, TwoBooksUnderOneNameLeaveTheOneSavedLast)
{
    const std::string first = addBook(1, "first");
    const std::string second = addBook(2, "second");
    // Both copies count as saved, and the later one overwrites the earlier.
    EXPECT_EQ(run({{first, "D:\\same.pdf"}, {second, "D:\\same.pdf"}}).saved, 2);
    EXPECT_EQ(platform::readWholeFile(out("same.pdf")), "second");
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"same.pdf"}));
}

TEST_F(SaveRunTest, HebrewNamesBecomeUtf8FileNames)
{
    const std::string book = addBook(1, "x");
    // The target name is given as single-byte code page text. The file found on disk must carry
    // the UTF-8 form of that name.
    EXPECT_EQ(run({{book,
                    "D:\\\xEB\xF8\xEA"
                    "2 \xEE\xF1'3.pdf"}})
                  .saved,
              1);
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"כרך2 מס'3.pdf"}));
}

TEST_F(SaveRunTest, AFailureStopsTheRunNamesTheFileAndLeavesNoPartialCopy)
{
    const std::string first = addBook(1, "first");
    const std::string third = addBook(3, "third");
    // A directory at taken.pdf makes the last step of writing that target fail once the bytes are
    // already written.
    fs::create_directory(m_root / "out" / "taken.pdf"); // a folder where the copy should go

    struct Case {
        const char *what;
        SaveCopy failing;
        std::string named; // the path the message names
    };
    // In each case the failing copy sits second, between two good ones. Where the drive resolves,
    // the message names the native path. Where it does not (Q: is unmapped), the message names the
    // drive-letter path as given.
    const Case cases[] = {
        {"missing PDF", {"F:\\12\\2.pdf", "D:\\two.pdf"}, (m_root / "books" / "12" / "2.pdf").string()},
        {"PDF on a drive that does not exist", {"Q:\\12\\2.pdf", "D:\\two.pdf"}, "Q:\\12\\2.pdf"},
        {"target folder missing", {first, "D:\\nowhere\\two.pdf"}, out("nowhere/two.pdf")},
        {"target on a drive that does not exist", {first, "Q:\\two.pdf"}, "Q:\\two.pdf"},
        // Opens, then fails to read: the target was already begun.
        {"PDF that cannot be read", {"\\proc\\self\\mem", "D:\\two.pdf"}, "/proc/self/mem"},
        // The bytes are written, only the last step fails: the temporary copy goes again.
        {"target name held by a folder", {first, "D:\\taken.pdf"}, out("taken.pdf")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing one.pdf each round proves this run wrote the first copy again, rather than it
        // being left from the previous case.
        fs::remove(out("one.pdf"));
        const SaveResult result = run({{first, "D:\\one.pdf"}, c.failing, {third, "D:\\three.pdf"}});
        // Only the first copy is saved: the third never runs once the second has failed.
        EXPECT_EQ(result.saved, 1);
        EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
        // Both the failing copy and the one after it count as unsaved, so the tail says 2 of 3.
        EXPECT_TRUE(result.error.ends_with("\n\nהשמירה נעצרה: 2 ספרים מתוך 3 לא נשמרו.")) << result.error;
        EXPECT_EQ(platform::readWholeFile(out("one.pdf")), "first");
        // Neither the failed copy nor the one after it, nor any temporary file.
        EXPECT_EQ(outFiles(), (std::vector<std::string>{"one.pdf", "taken.pdf"}));
        // The folder standing at taken.pdf stays empty, so nothing was written inside it either.
        EXPECT_TRUE(fs::is_empty(m_root / "out" / "taken.pdf"));
    }
}

// A copy the target does not let be replaced stops the run there; the message says so,
// and how many books are left unsaved. A single book is told without it.
TEST_F(SaveRunTest, ARunStoppedByAReadOnlyTargetSaysHowManyAreLeft)
{
    const std::string first = addBook(1, "first");
    platform::writeFileAtomically(out("kept.pdf"), "old");
    struct Case {
        std::vector<SaveCopy> copies;
        int saved;
        std::string tail;
    };
    // kept.pdf is the second copy in the first two cases and the only one in the third. With four
    // copies, one.pdf is saved and 3 of 4 are left. With two copies, 1 of 2 is left, in the
    // singular form. A single copy gets no count, only the system's text for EACCES after a
    // newline.
    const Case cases[] = {
        {{{first, "D:\\one.pdf"}, {first, "D:\\kept.pdf"}, {first, "D:\\two.pdf"}, {first, "D:\\three.pdf"}},
         1,
         "\n\nהשמירה נעצרה: 3 ספרים מתוך 4 לא נשמרו."},
        {{{first, "D:\\one.pdf"}, {first, "D:\\kept.pdf"}}, 1, "\n\nהשמירה נעצרה: ספר אחד מתוך 2 לא נשמר."},
        {{{first, "D:\\kept.pdf"}}, 0, "\n" + platform::systemFailureText(EACCES)},
    };
    ::chmod(out("kept.pdf").c_str(), 0444); // read-only to the superuser too
    // kept.pdf is checked after every case, so each run has to leave its old content in place.
    for (const auto &c : cases) {
        const SaveResult result = run(c.copies);
        EXPECT_EQ(result.saved, c.saved);
        EXPECT_TRUE(result.error.ends_with(c.tail)) << result.error;
        EXPECT_EQ(platform::readWholeFile(out("kept.pdf")), "old");
    }
}

TEST_F(SaveRunTest, AFailedReplacementKeepsTheOldFile)
{
    platform::writeFileAtomically(out("kept.pdf"), "old");
    // The source opens but cannot be read.
    const SaveResult result = run({{"\\proc\\self\\mem", "D:\\kept.pdf"}});
    EXPECT_EQ(result.saved, 0);
    EXPECT_FALSE(result.error.empty());
    // The existing target keeps its content even though the source failed part-way through
    // reading.
    EXPECT_EQ(platform::readWholeFile(out("kept.pdf")), "old");
}

TEST_F(SaveRunTest, NothingToSaveIsNoError)
{
    // An empty list of copies is a successful run, with nothing saved and no message.
    const SaveResult result = run({});
    EXPECT_EQ(result.saved, 0);
    EXPECT_EQ(result.error, "");
}
