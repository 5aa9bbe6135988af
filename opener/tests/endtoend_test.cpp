// The real programs in a temporary kit folder, with their own drive table and a
// recording xdg-open first on PATH.
#include "platform/codec.h"
#include "platform/files.h"

#include "tests/support/childprocess.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string w(std::string_view utf8)
{
    return platform::utf8ToWin1255(utf8);
}

const std::string openerName = "K הפעלה.exe";
const std::string listName = "K נתונים.txt";

using Outcome = testsupport::ChildOutcome;

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_kit = m_root / "my kit ספרים";
        m_books = m_root / "media" / "PDFS";
        for (const auto &folder : {m_kit, m_books / "תורה" / "1", m_books / "תורה" / "2", m_root / "elsewhere"})
            fs::create_directories(folder);
        for (const auto &book : {m_books / "תורה" / "1" / "101.pdf", m_books / "תורה" / "2" / "102.pdf"})
            writeFile(book, "%PDF-1.4\n");
        m_drives.map('F', m_root / "media");
        fs::copy_file(BOOK_PROGRAM, m_kit / openerName);
        fs::copy_file(TESSUM_PROGRAM, m_kit / "K בראשית.exe");
        writeFile(m_kit / listName, w("G:\\PDFS\\\r\nבראשית\t101\tתורה\\1\r\nשמות\t102\tתורה\\2\r\n"));
    }

    static void writeFile(const fs::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readFile(const fs::path &path)
    {
        return fs::exists(path) ? platform::readWholeFile(path.string()) : std::string();
    }
    // Waits for the detached opener to hand something to xdg-open.
    std::string waitForOpened() const
    {
        m_opener.waitForOpened(1);
        return m_opener.record();
    }

    // The program started from the folder "elsewhere" on the fake desktop, extra entries
    // replacing those of the same name.
    Outcome run(const fs::path &program, const std::vector<std::string> &arguments,
                const std::vector<std::string> &extraEnvironment = {}) const
    {
        std::vector<std::string> environment = testsupport::desktopEnvironment(m_drives, m_opener, m_root);
        for (const auto &entry : extraEnvironment) {
            const auto name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(environment, [&](const std::string &old) { return old.starts_with(name); });
            environment.push_back(entry);
        }
        return testsupport::runChild(program, arguments, {environment, m_root / "elsewhere"});
    }

    testsupport::TempFolder m_temp{"kelidor-opener-e2e"};
    fs::path m_root = m_temp.path(), m_kit, m_books;
    testsupport::FakeDrives m_drives{m_root / "wine"};
    testsupport::RecordingOpener m_opener{m_root / "bin"};
};

} // namespace

TEST_F(EndToEndTest, StubFromAnotherFolderOpensItsBookOnTheMovedDrive)
{
    const Outcome stub = run(m_kit / "K בראשית.exe", {});
    EXPECT_EQ(stub.exitCode, 0);
    EXPECT_EQ(waitForOpened(), (m_books / "תורה" / "1" / "101.pdf").string() + "\n");
    // The list now names drive F, written back once and whole.
    EXPECT_EQ(readFile(m_kit / listName), w("F:\\PDFS\\\r\nבראשית\t101\tתורה\\1\r\nשמות\t102\tתורה\\2\r\n"));
}

TEST_F(EndToEndTest, TailInPiecesIsJoinedByBlanks)
{
    const std::string stubPath = (m_kit / "K שמות.exe").string();
    const auto blank = stubPath.find(' ');
    const Outcome opener = run(m_kit / openerName, {stubPath.substr(0, blank), stubPath.substr(blank + 1)});
    EXPECT_EQ(opener.exitCode, 0) << opener.standardError;
    EXPECT_EQ(waitForOpened(), (m_books / "תורה" / "2" / "102.pdf").string() + "\n");
}

TEST_F(EndToEndTest, OwnMessagesGoToStandardErrorWithExitCodeOne)
{
    const Outcome missingBook = run(m_kit / openerName, {(m_kit / "K ויקרא.exe").string()});
    EXPECT_EQ(missingBook.exitCode, 1);
    EXPECT_EQ(missingBook.standardError, "שגיאה: הספר לא נמצא!\nשם הספר: ויקרא\n");

    // A display that cannot be opened leaves standard error and the same exit code.
    const Outcome noDisplay = run(m_kit / openerName, {(m_kit / "K ויקרא.exe").string()}, {"DISPLAY=:97"});
    EXPECT_EQ(noDisplay.exitCode, 1);
    EXPECT_EQ(noDisplay.standardError.substr(0, missingBook.standardError.size()), missingBook.standardError);

    m_drives.unmap('F');
    const std::string listBefore = readFile(m_kit / listName);
    const Outcome noBooks = run(m_kit / openerName, {(m_kit / "K בראשית.exe").string()});
    EXPECT_EQ(noBooks.exitCode, 1);
    EXPECT_EQ(noBooks.standardError, "שגיאה: הספרים לא נמצאו\n");
    EXPECT_EQ(readFile(m_kit / listName), listBefore);
    EXPECT_TRUE(m_opener.record().empty());
}

TEST_F(EndToEndTest, SystemFailuresAreReportedWithExitCodeZero)
{
    // The book's file is missing, or nothing can open it: the browser's words, captioned
    // with the program's title, and no xdg-open run for a file that is not there.
    // The path set apart, a left-to-right mark after each separator of a path with Hebrew.
    const std::string shownPath = "\u2066F:\\\u200EPDFS\\\u200Eתורה\\\u200E1\\\u200E101.pdf\u2069";
    fs::rename(m_books / "תורה" / "1" / "101.pdf", m_books / "תורה" / "1" / "away");
    const Outcome noBook = run(m_kit / openerName, {(m_kit / "K בראשית.exe").string()});
    EXPECT_EQ(noBook.exitCode, 0);
    EXPECT_EQ(noBook.standardError, "K הפעלה: הספר לא נמצא:\n" + shownPath + "\n");
    EXPECT_TRUE(m_opener.record().empty());
    fs::rename(m_books / "תורה" / "1" / "away", m_books / "תורה" / "1" / "101.pdf");

    // xdg-open found no program for PDF files (exit code 3).
    writeFile(m_root / "bin" / "xdg-open", "#!/bin/sh\nexit 3\n");
    const Outcome noProgram = run(m_kit / openerName, {(m_kit / "K בראשית.exe").string()});
    EXPECT_EQ(noProgram.exitCode, 0);
    EXPECT_EQ(noProgram.standardError, "K הפעלה: לא נמצאה תוכנה לפתיחת הספר (xdg-open):\n" + shownPath + "\n");

    // No xdg-open anywhere on PATH: the same.
    fs::remove(m_root / "bin" / "xdg-open");
    const Outcome noViewer = run(m_kit / openerName, {(m_kit / "K בראשית.exe").string()}, {"PATH=/nonexistent"});
    EXPECT_EQ(noViewer.exitCode, 0);
    EXPECT_EQ(noViewer.standardError, noProgram.standardError);

    fs::remove(m_kit / listName);
    const Outcome noList = run(m_kit / openerName, {(m_kit / "K בראשית.exe").string()});
    EXPECT_EQ(noList.exitCode, 0);
    EXPECT_NE(noList.standardError.find(platform::pathForMessage((m_kit / listName).string())), std::string::npos)
        << noList.standardError;
}

TEST_F(EndToEndTest, StubWithoutOpenerEndsSilentlyWithZero)
{
    const fs::path alone = m_root / "alone";
    fs::create_directories(alone);
    fs::copy_file(TESSUM_PROGRAM, alone / "K בראשית.exe");
    const Outcome stub = run(alone / "K בראשית.exe", {});
    EXPECT_EQ(stub.exitCode, 0);
    EXPECT_EQ(stub.standardOutput, "");
    EXPECT_EQ(stub.standardError, "");
}

TEST_F(EndToEndTest, StubLooksBesideItselfThenInTheCurrentFolderThenAlongPath)
{
    // Each place gets an opener whose list sends the book to a subfolder of its own.
    const auto placeOpener = [&](const fs::path &folder, const std::string &subfolder) {
        fs::copy_file(BOOK_PROGRAM, folder / openerName, fs::copy_options::overwrite_existing);
        writeFile(folder / listName, w("F:\\PDFS\\\r\nבראשית\t101\t" + subfolder + "\r\n"));
        fs::create_directories(m_books / subfolder);
        writeFile(m_books / subfolder / "101.pdf", "%PDF-1.4\n");
    };
    const fs::path alone = m_root / "alone";
    fs::create_directories(alone);
    fs::copy_file(TESSUM_PROGRAM, alone / "K בראשית.exe");
    placeOpener(alone, "beside");
    placeOpener(m_root / "elsewhere", "current");
    placeOpener(m_root / "bin", "path");

    for (const std::string expected : {"beside", "current", "path"}) {
        m_opener.clear();
        EXPECT_EQ(run(alone / "K בראשית.exe", {}).exitCode, 0);
        EXPECT_EQ(waitForOpened(), (m_books / expected / "101.pdf").string() + "\n");
        // Next time the place just tried has no opener.
        fs::remove((expected == "beside"        ? alone
                        : expected == "current" ? m_root / "elsewhere"
                                                : m_root / "bin")
                   / openerName);
    }
}

TEST_F(EndToEndTest, OpenersStartedTogetherNeverLeaveATornList)
{
    // A list long enough that writing it takes a while.
    std::string bookLines;
    for (int i = 0; i < 20000; ++i)
        bookLines += "b" + std::to_string(100000 + i) + "\t" + std::to_string(i) + "\t" + w("תורה\\1") + "\r\n";
    writeFile(m_kit / listName, "G:\\PDFS\\\r\n" + bookLines);

    std::vector<std::thread> openers;
    std::vector<int> exitCodes(8, -1);
    for (size_t i = 0; i < exitCodes.size(); ++i)
        openers.emplace_back([&, i] {
            const std::string stubPath = (m_kit / ("K b" + std::to_string(100000 + 7 * i) + ".exe")).string();
            exitCodes[i] = run(m_kit / openerName, {stubPath}).exitCode;
        });
    for (auto &opener : openers)
        opener.join();

    EXPECT_EQ(exitCodes, std::vector<int>(8, 0));
    EXPECT_EQ(readFile(m_kit / listName), "F:\\PDFS\\\r\n" + bookLines);
    for (const auto &entry : fs::directory_iterator(m_kit))
        EXPECT_EQ(entry.path().filename().string().front(), 'K') << "left behind: " << entry.path();
}
