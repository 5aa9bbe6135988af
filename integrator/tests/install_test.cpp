// Copy runs on real files: a kit folder, a drive table whose C: is a temporary folder,
// and the host library folder C:\OTZAR\pdf on it.
#include "fakefiles.h"

#include "integrator/core/copyrun.h"
#include "integrator/core/nativefiles.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "tests/support/childprocess.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace integrator;
using integrator::testing::RecordingObserver;
namespace fs = std::filesystem;

namespace {

// The native forms below are the names these files carry on disk; writeKit and the checks use
// them.
const std::string kList = "K \xF0\xFA\xE5\xF0\xE9\xED.txt"; // "K נתונים.txt"
const std::string kOpener = "K \xE4\xF4\xF2\xEC\xE4.exe";   // "K הפעלה.exe"
const std::string kListNative = "K נתונים.txt";
const std::string kOpenerNative = "K הפעלה.exe";

// Every file below a folder with its bytes, by path relative to it.
std::map<std::string, std::string> contentsOf(const fs::path &folder)
{
    // Keys are paths relative to the folder; only regular files are kept, and
    // recursive_directory_iterator does not follow directory links by default, so a linked
    // folder's contents are not listed.
    std::map<std::string, std::string> contents;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = platform::readWholeFile(entry.path().string());
    return contents;
}

// Each test gets a fresh temporary root holding a kit folder and a drive_c folder that the drive
// table shows as C:, so C:\OTZAR\pdf is the host() folder.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_root / "kit");
        fs::create_directories(m_root / "drive_c/OTZAR/pdf");
        // C: is mapped through a relative target into the same temporary root, so nothing outside
        // it is touched.
        m_drives.map('C', "../../drive_c");

        // 31 is odd, so any 256 consecutive values of i give every byte once (i=0 gives 7, i=1
        // gives 38, i=9 gives 286 mod 256 = 30); the stub therefore holds zero bytes and every
        // other byte value, and any altering copy would show.
        for (int i = 0; i < 5000; ++i)
            m_stubBytes += static_cast<char>(i * 31 + 7);
        // The list's first line is the collection drive; each later line is a tab-separated book
        // line, and the CRLF endings must survive the run unchanged.
        writeKit("G:\\\r\nA\t1\tx\r\nB\t2\ty\\z\r\n",
                 "opener\x7F"
                 "ELF bytes",
                 m_stubBytes);
    }
    void writeKit(const std::string &list, const std::string &opener, const std::string &stub)
    {
        platform::writeFileAtomically(kit(kListNative), list);
        platform::writeFileAtomically(kit(kOpenerNative), opener);
        // Each kit file is written atomically and then marked 0755, so the executables the stubs
        // are copied from are runnable.
        platform::writeFileAtomically(kit("tessum.exe"), stub);
        ::chmod(kit("tessum.exe").c_str(), 0755);
        ::chmod(kit(kOpenerNative).c_str(), 0755);
    }
    std::string kit(const std::string &name) const { return (m_root / "kit" / name).string(); }
    fs::path host() const { return m_root / "drive_c/OTZAR/pdf"; }

    void run(const std::string &chosen = "C:\\OTZAR\\pdf", bool prefix = true, bool subFolder = true,
             const std::string &drive = "G:\\")
    {
        CopyRunSettings settings;
        // The own executable need not exist; the run reads the list, the opener and tessum.exe
        // from its folder, given in Windows form like every path the run receives.
        settings.ownExecutable = platform::toWindowsPath(kit("parvolin"));
        settings.chosenFolder = chosen;
        settings.addStubPrefix = prefix;
        settings.intoSubFolder = subFolder;
        settings.collectionDrive = drive;
        m_run.run(settings);
    }

    // Members start in declaration order, which this order needs: m_root comes from m_temp,
    // m_drives lives under m_root, m_files reads m_drives' table, and m_run keeps m_files and
    // m_observer.
    testsupport::TempFolder m_temp{"kelidor-install"};
    const fs::path m_root = m_temp.path();
    std::string m_stubBytes;
    testsupport::FakeDrives m_drives{m_root / "wine"};
    NativeCopyRunFiles m_files{m_drives.table()};
    RecordingObserver m_observer;
    CopyRun m_run{m_files, m_observer};
};

} // namespace

TEST_F(InstallTest, ExampleRunFileByFileAndByteByByte)
{
    run();
    // Only the list's first line changes: the drive "G:\" gains
    // "kdapp\WebApp\WebApp\App_Data\PDFS\", and the book lines stay byte for byte; each stub is
    // named prefix plus book name plus ".exe".
    const std::map<std::string, std::string> expected = {
        {"kelidor/" + kOpenerNative,
         "opener\x7F"
         "ELF bytes"},
        {"kelidor/" + kListNative, "G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\\r\nA\t1\tx\r\nB\t2\ty\\z\r\n"},
        {"kelidor/K A.exe", m_stubBytes},
        {"kelidor/K B.exe", m_stubBytes},
    };
    EXPECT_EQ(contentsOf(host()), expected);
    EXPECT_TRUE(m_observer.messages.empty());
    for (const char *stub : {"kelidor/K A.exe", "kelidor/K B.exe"}) {
        struct stat info {};
        // lstat with S_ISREG rules out a symbolic link, and a link count of 1 rules out a hard
        // link to the kit's tessum.exe.
        ASSERT_EQ(::lstat((host() / stub).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR)) << stub;
        EXPECT_EQ(info.st_nlink, 1u) << "an independent copy";
    }
    // The tool's own files are only read.
    EXPECT_EQ(platform::readWholeFile(kit(kListNative)), "G:\\\r\nA\t1\tx\r\nB\t2\ty\\z\r\n");
}

TEST_F(InstallTest, RunningTwiceLeavesTheSameFiles)
{
    // The second run must overwrite each file with the same bytes, adding and losing none.
    writeKit("G:\\\r\n\xE1\xF8\xE0\xF9\xE9\xFA\t1\tx\r\n\xF9\xEE\xE5\xFA\t2\ty\r\n", "opener", m_stubBytes);
    run();
    const auto once = contentsOf(host());
    run();
    EXPECT_EQ(contentsOf(host()), once);
    EXPECT_EQ(once.count("kelidor/K בראשית.exe"), 1u) << "Hebrew names become UTF-8 file names";
    EXPECT_EQ(once.count("kelidor/K שמות.exe"), 1u);
}

TEST_F(InstallTest, DriveRootAndNoSubFolder)
{
    // No separator is added after the drive: "G:" yields "G:kdapp...", and an empty drive at 364
    // leaves the path starting at "kdapp\"; without a sub folder the files go straight into the
    // drive root.
    run("C:\\", false, false, "G:");
    const auto root = contentsOf(m_root / "drive_c");
    EXPECT_EQ(root.at(kOpenerNative),
              "opener\x7F"
              "ELF bytes");
    EXPECT_EQ(root.at("A.exe"), m_stubBytes);
    EXPECT_EQ(root.at(kListNative).substr(0, 6), "G:kdap");

    run("C:\\", true, true, "");
    EXPECT_EQ(platform::readWholeFile((m_root / "drive_c/kelidor/K B.exe").string()), m_stubBytes);
    EXPECT_EQ(platform::readWholeFile((m_root / "drive_c/kelidor" / kListNative).string()).substr(0, 6), "kdapp\\");
}

TEST_F(InstallTest, MissingOpenerIsToldWithItsPathAndTheRunGoesOn)
{
    fs::remove(kit(kOpenerNative));
    // The opener's failure becomes a message naming the kit path, and the run goes on to the list
    // and the stubs.
    run();
    ASSERT_EQ(m_observer.messages.size(), 1u);
    EXPECT_EQ(m_observer.messages[0],
              "אין אפשרות להעתיק את " + platform::pathForMessage(kit(kOpenerNative)) + "\nהעתק אותו ידנית");
    EXPECT_TRUE(fs::exists(host() / "kelidor/K B.exe"));
    EXPECT_FALSE(fs::exists(host() / "kelidor" / kOpenerNative));
}

TEST_F(InstallTest, MissingStubSourceLeavesOpenerAndListButNoStub)
{
    fs::remove(kit("tessum.exe"));
    try {
        // The opener and the list are written before the stub source is opened, so its absence
        // throws only after them, with tessum.exe's path in the error.
        run();
        FAIL() << "a missing tessum.exe went unreported";
    } catch (const platform::FileError &error) {
        EXPECT_NE(std::string(error.what()).find(kit("tessum.exe")), std::string::npos) << error.what();
    }
    const auto installed = contentsOf(host());
    EXPECT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed.count("kelidor/" + kListNative), 1u);
    EXPECT_EQ(installed.count("kelidor/" + kOpenerNative), 1u);
}

TEST_F(InstallTest, UncreatableSubFolderIsToldAndEveryWriteThenFails)
{
    // A plain file named kelidor blocks the folder: the run reports it, then reports the opener,
    // then throws at the list, and the file keeps its bytes.
    platform::writeFileAtomically((host() / "kelidor").string(), "a file where the folder should be");
    EXPECT_THROW(run(), platform::FileError); // the list cannot be written there
    ASSERT_EQ(m_observer.messages.size(), 2u);
    EXPECT_EQ(m_observer.messages[0], std::string(kCannotCreateFolder));
    EXPECT_EQ(m_observer.messages[1].rfind("אין אפשרות להעתיק את ", 0), 0u);
    EXPECT_EQ(platform::readWholeFile((host() / "kelidor").string()), "a file where the folder should be");
}

// A name holding a separator cannot lead anywhere but the target folder: its stub gets
// a marked name there, through a link or a missing folder alike.
TEST_F(InstallTest, StubsStayInsideTheTargetFolder)
{
    fs::create_directories(host() / "kelidor/sub");
    fs::create_directories(m_root / "elsewhere");
    fs::create_directory_symlink(m_root / "elsewhere", host() / "kelidor/link");
    // With no prefix, each book's stub must land as a plain file in kelidor: the first four
    // characters show '\' turned into '_' for "sub\in" and "..\..\escaped", and nothing appears
    // under sub, elsewhere, a new none folder or above OTZAR.
    writeKit("G:\\\r\nsub\\in\t1\r\nlink\\out\t2\r\nnone\\B\t3\r\n..\\..\\escaped\t4\r\nlast\t5\r\n", "opener",
             m_stubBytes);
    run("C:\\OTZAR\\pdf", false, true);
    EXPECT_TRUE(m_observer.messages.empty());
    // All five books count as written, those with a separator in their name included.
    EXPECT_EQ(m_observer.writtenCounts.back(), 5u);
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));
    EXPECT_TRUE(fs::is_empty(host() / "kelidor/sub"));
    EXPECT_FALSE(fs::exists(host() / "kelidor/none"));
    EXPECT_FALSE(fs::exists(m_root / "drive_c/OTZAR/escaped.exe"));
    std::set<std::string> stubs;
    for (const auto &entry : fs::directory_iterator(host() / "kelidor"))
        if (entry.is_regular_file() && entry.path().extension() == ".exe" && entry.path().filename() != kOpenerNative)
            stubs.insert(entry.path().filename().string().substr(0, 4));
    EXPECT_EQ(stubs, (std::set<std::string>{"sub_", "link", "none", ".._.", "last"}));
}

TEST_F(InstallTest, InstallingIntoTheKitItselfKeepsItsFilesWhole)
{
    // Installing into the kit itself copies the opener onto itself and, for the book "tessum", a
    // stub onto tessum.exe, the file stubs are read from; each must keep its whole contents.
    writeKit("G:\\\r\ntessum\t1\r\nA\t2\r\n", "opener bytes", m_stubBytes);
    CopyRunSettings settings;
    settings.ownExecutable = platform::toWindowsPath(kit("parvolin"));
    settings.chosenFolder = platform::toWindowsPath((m_root / "kit").string());
    settings.addStubPrefix = false;
    settings.intoSubFolder = false;
    settings.collectionDrive = "G:\\";
    m_run.run(settings);
    EXPECT_EQ(platform::readWholeFile(kit(kOpenerNative)), "opener bytes");
    EXPECT_EQ(platform::readWholeFile(kit("tessum.exe")), m_stubBytes);
    EXPECT_EQ(platform::readWholeFile(kit("A.exe")), m_stubBytes);
}

// The user owns the folder but took the write permission from a file in it: the run
// must not replace it behind the user's back (the rename alone would). Decided by the
// permission bits, so it holds for the superuser too.
TEST_F(InstallTest, ReadOnlyTargetFilesAreToldAndLeftAsTheyWere)
{
    run();
    const fs::path opener = host() / "kelidor" / kOpenerNative;
    const fs::path list = host() / "kelidor" / kListNative;
    platform::writeFileAtomically(opener.string(), "the user's own opener");
    ::chmod(opener.c_str(), 0555);
    writeKit("G:\\\r\nA\t1\tx\r\nB\t2\ty\\z\r\nC\t3\tw\r\n", "new opener", m_stubBytes);
    // The run reports the opener, keeps the user's copy, and still writes the new book C.
    run();
    ASSERT_EQ(m_observer.messages.size(), 1u);
    EXPECT_EQ(m_observer.messages[0],
              "אין אפשרות להעתיק את " + platform::pathForMessage(kit(kOpenerNative)) + "\nהעתק אותו ידנית");
    EXPECT_EQ(platform::readWholeFile(opener.string()), "the user's own opener");
    EXPECT_TRUE(fs::exists(host() / "kelidor/K C.exe")) << "the run goes on after the opener";

    // The list ends the run before the stubs, with the reason in words.
    const std::string listBefore = platform::readWholeFile(list.string());
    ::chmod(list.c_str(), 0444);
    writeKit("G:\\\r\nD\t4\tv\r\n", "new opener", m_stubBytes);
    try {
        // A read-only list throws a FileError naming the list and giving the reason, and nothing
        // after it runs, so book D gets no stub.
        run();
        FAIL() << "a read-only book list was replaced";
    } catch (const platform::FileError &error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(platform::pathForMessage(list.string())), std::string::npos) << text;
        EXPECT_NE(text.find("אין הרשאה"), std::string::npos) << text;
    }
    EXPECT_EQ(platform::readWholeFile(list.string()), listBefore);
    EXPECT_FALSE(fs::exists(host() / "kelidor/K D.exe"));

    // A read-only stub ends the run at its book, kept as it was.
    ::chmod(list.c_str(), 0644);
    const fs::path stubB = host() / "kelidor/K B.exe";
    platform::writeFileAtomically(stubB.string(), "the user's own B");
    ::chmod(stubB.c_str(), 0555);
    // Here A is written with "new stub", B fails on its read-only file and C is never reached, so
    // 2 of the 3 books are left without a stub.
    writeKit("G:\\\r\nA\t1\tx\r\nB\t2\ty\r\nC\t3\tw\r\n", "new opener", "new stub");
    fs::remove(host() / "kelidor/K C.exe");
    try {
        run();
        // ADD_FAILURE lets the file checks below still run if nothing is thrown.
        ADD_FAILURE() << "a read-only stub was replaced";
    } catch (const CopyRunError &error) {
        // It says that it stopped, and how many books are left without a stub.
        EXPECT_NE(std::string(error.what()).find("\"B\""), std::string::npos) << error.what();
        EXPECT_TRUE(std::string(error.what()).ends_with("ההעתקה נעצרה: 2 ספרים מתוך 3 נשארו בלי קובץ."))
            << error.what();
    }
    EXPECT_EQ(platform::readWholeFile(stubB.string()), "the user's own B");
    EXPECT_EQ(platform::readWholeFile((host() / "kelidor/K A.exe").string()), "new stub");
    EXPECT_FALSE(fs::exists(host() / "kelidor/K C.exe"));
}

// Book names a file system cannot take as they stand, beside ordinary ones: with and
// without the prefix, every book gets a stub, the real opener started by each stub opens
// that stub's own book and no other, and the installed opener stays the kit's.
TEST_F(InstallTest, EveryBookOfAHostileListGetsAStubThatOpensIt)
{
    const std::vector<std::string> names = {
        "A",
        "NUL",
        "CON.txt",
        "com1",
        "abc:zz",
        "zz",
        "a<b",
        "a\\b",
        "a/b",
        "x\x01y",
        "abc.",
        "abc ",
        "K \xE4\xF4\xF2\xEC\xE4",
        "k \xE4\xF4\xF2\xEC\xE4",
        "K abc",
        "abc",
        "ABC",
        std::string(300, 'L'),
        "\xE4\xF4\xF2\xEC\xE4",            // "הפעלה": with the prefix, the opener's own name
        "\xF0\xFA\xE5\xF0\xE9\xED.txt",    // "נתונים.txt"
        std::string(130, '\xE1') + "\xE0", // 131 Hebrew letters: 262 bytes of UTF-8
        "\xFA\xE5\xF8\xE4",                // "תורה"
    };
    std::vector<std::string> sorted = names;
    // Books are numbered by their place in unsigned byte order, and book i's file is s/i.pdf, so
    // each stub's opened file shows which book it opened.
    std::sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });
    std::string list = "G:\\\r\n";
    for (std::size_t i = 0; i < sorted.size(); ++i)
        list += sorted[i] + "\t" + std::to_string(i) + "\ts\r\n";
    // The empty opener and stub are replaced by the built programs named by BOOK_PROGRAM and
    // TESSUM_PROGRAM, so the stubs really start the opener.
    writeKit(list, "", "");
    fs::copy_file(BOOK_PROGRAM, kit(kOpenerNative), fs::copy_options::overwrite_existing);
    fs::copy_file(TESSUM_PROGRAM, kit("tessum.exe"), fs::copy_options::overwrite_existing);

    // The collection drive G: and a recording xdg-open first on PATH.
    const fs::path books = m_root / "collection/kdapp/WebApp/WebApp/App_Data/PDFS";
    // Every book's file is there: the opener hands xdg-open only a file that exists.
    fs::create_directories(books / "s");
    for (std::size_t i = 0; i < sorted.size(); ++i)
        platform::writeFileAtomically((books / "s" / (std::to_string(i) + ".pdf")).string(), "%PDF-1.4\n");
    // G: now leads to the collection folder, so G:\kdapp\WebApp\WebApp\App_Data\PDFS\s\i.pdf
    // reaches the files written above.
    m_drives.map('G', m_root / "collection");
    const testsupport::RecordingOpener opener(m_root / "bin");
    testsupport::ChildOptions desktop;
    // The children run with this desktop environment, so their opening requests go to the
    // recording opener instead of a real one.
    desktop.environment = testsupport::desktopEnvironment(m_drives, opener, m_root);
    desktop.workFolder = m_root;

    for (const bool prefix : {true, false}) {
        SCOPED_TRACE(prefix ? "with the prefix" : "without the prefix");
        // Each round starts from no kelidor folder and a fresh observer, whose default stopAtCheck
        // never cancels.
        fs::remove_all(host() / "kelidor");
        m_observer = {};
        run("C:\\OTZAR\\pdf", prefix);
        // The streamed front() is evaluated only when the expectation fails, that is, when a
        // message exists.
        EXPECT_TRUE(m_observer.messages.empty()) << m_observer.messages.front();
        EXPECT_EQ(m_observer.writtenCounts.back(), names.size());
        EXPECT_EQ(platform::readWholeFile((host() / "kelidor" / kOpenerNative).string()),
                  platform::readWholeFile(BOOK_PROGRAM))
            << "the installed opener is the kit's";

        std::vector<fs::path> stubs;
        for (const auto &entry : fs::directory_iterator(host() / "kelidor"))
            if (entry.path().extension() == ".exe" && entry.path().filename() != kOpenerNative)
                stubs.push_back(entry.path());
        // One stub per book means no two books, such as "abc", "ABC", "abc." and "abc ", ended up
        // sharing a file.
        ASSERT_EQ(stubs.size(), names.size());

        std::multiset<std::string> pdfs;
        for (const auto &stub : stubs) {
            SCOPED_TRACE(stub.string());
            // The whole Windows path must fit 259 UTF-16 units, the classic 260-unit limit less
            // its terminator, so the 300-letter and 262-byte names must have been shortened.
            EXPECT_LE(platform::utf8ToUtf16("C:\\OTZAR\\pdf\\kelidor\\" + stub.filename().string()).size(), 259u);
            opener.clear();
            // Each stub must exit with 0 and cause exactly one open request, which is recorded
            // before the next stub runs.
            EXPECT_TRUE(testsupport::runChild(stub, {}, desktop).exitedWith(0));
            opener.waitForOpened(1);
            pdfs.insert(opener.record());
        }
        std::multiset<std::string> expected;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            expected.insert((books / "s" / (std::to_string(i) + ".pdf")).string() + "\n");
        EXPECT_EQ(pdfs, expected) << "each book opened once, each by its own stub";
    }
}
