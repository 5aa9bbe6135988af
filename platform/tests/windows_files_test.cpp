// The platform layer through the real Windows functions (run under Wine in the tests).
#include "platform/codec.h"
#include "platform/copysource.h"
#include "platform/files.h"
#include "platform/folderlist.h"
#include "platform/temporaryname.h"
#include "platform/windows/errortext.h"
#include "platform/windows/handle.h"
#include "platform/winpath.h"
#include "platform/writepermission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include <windows.h>

using namespace platform;

namespace {

std::wstring wide(const std::string &utf8)
{
    const auto text = utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

class WindowsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        const std::u16string folder(temp, temp + wcslen(temp));
        m_folder = utf16ToUtf8(folder) + "kelidor-test-" + std::to_string(GetCurrentProcessId()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        forceDirectories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(wide(m_folder)), ignored);
    }
    std::string path(const std::string &name) const { return m_folder + name; }

    std::string m_folder;
};

// Every name the folder holds, back in Windows-1255.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW(wide(folder + "*").c_str(), &found));
    if (!search)
        return names;
    do {
        const std::u16string name(found.cFileName, found.cFileName + wcslen(found.cFileName));
        if (name != u"." && name != u"..")
            names.push_back(utf16ToWin1255(name));
    } while (FindNextFileW(search.get(), &found));
    return names;
}

} // namespace

TEST_F(WindowsFilesTest, FileNamesKeepEveryByteThroughTheFileSystem)
{
    // Hebrew, quotes (a Windows name holds no '"': gershayim and an apostrophe stand for
    // it), blanks, the sheqel sign and bytes the code page leaves undefined.
    const std::string names[] = {"\xE0\xE1\xE2 \xE3.pdf", "K \xF1\xF4\xF8 \xFA\xF9\xF2\xD4\xE4 '\xE0'.exe",
                                 "\xA4\x81\xDB.txt"};
    for (const auto &name : names)
        writeFileAtomically(path(win1255ToUtf8(name)), name);
    auto found = namesIn(m_folder);
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (const auto &name : names) {
        EXPECT_TRUE(fileExists(path(win1255ToUtf8(name))));
        EXPECT_EQ(readWholeFile(path(win1255ToUtf8(name))), name);
    }
}

TEST_F(WindowsFilesTest, ReplacingGivesTheOldFileOrTheNewOneNeverATornOne)
{
    const std::string target = path("list.txt");
    const std::string small(100, 'a');
    const std::string large(300000, 'b');
    writeFileAtomically(target, small);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::string failure;
    std::thread reader([&] {
        while (!done) {
            try {
                const std::string seen = readWholeFile(target);
                if (seen != small && seen != large)
                    ++torn;
                ++reads;
                Sleep(1); // a reader now and then, as openers are
            } catch (const FileError &) {
                // A read that meets the rename may fail; it must never see a mixture.
            }
        }
    });
    try {
        for (int i = 0; i < 60; ++i)
            writeFileAtomically(target, i % 2 ? small : large);
    } catch (const FileError &error) {
        failure = error.what();
    }
    done = true;
    reader.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(torn, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(readWholeFile(target), small);
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{"list.txt"}); // no temporary file left
}

// What killed writes left: the next write of the same file removes a leftover whose
// writer has ended; one another program holds open (even sharing everything), one of a
// running writer and one of another file stay.
TEST_F(WindowsFilesTest, TheNextWriteRemovesLeftoversOfItsOwnFileOnly)
{
    const std::string mine = temporaryNamePrefix("data.txt");
    const std::string ended = "4000000000"; // no process has this id
    const std::string gone = mine + ended + "-7.tmp", held = mine + ended + "-8.tmp";
    const std::vector<std::string> kept = {held, mine + std::to_string(GetCurrentProcessId()) + "-1.tmp",
                                           temporaryNamePrefix("other.txt") + ended + "-7.tmp"};
    for (const auto &name : kept)
        writeFileAtomically(path(name), "left");
    writeFileAtomically(path(gone), "left");
    KernelHandle holder(CreateFileW(wide(path(held)).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    ASSERT_TRUE(holder);

    writeFileAtomically(path("data.txt"), "new");
    holder.reset();
    EXPECT_EQ(readWholeFile(path("data.txt")), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("data.txt");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found = namesIn(m_folder);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

// The writer that the next test kills: it replaces a large data file over and over.
TEST(WindowsFilesChild, DISABLED_WritesUntilKilled)
{
    const char *folder = std::getenv("KELIDOR_KILL_FOLDER");
    ASSERT_NE(folder, nullptr);
    const std::string bytes(20 << 20, 'x');
    for (;;)
        writeFileAtomically(std::string(folder) + "data.txt", bytes);
}

// A writer killed while it writes leaves its temporary file; the next write of the
// same file, by another process, removes it.
TEST_F(WindowsFilesTest, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    SetEnvironmentVariableW(L"KELIDOR_KILL_FOLDER", wide(m_folder).c_str());
    std::wstring line = L"\"" + wide(ownExecutablePath())
        + L"\" --gtest_also_run_disabled_tests --gtest_filter=WindowsFilesChild.DISABLED_WritesUntilKilled";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    const KernelHandle thread(child.hThread), process(child.hProcess);
    const auto temporaries = [&] {
        std::vector<std::string> found;
        for (const std::string &name : namesIn(m_folder))
            if (name.starts_with(".kelidor-"))
                found.push_back(name);
        return found;
    };
    for (int i = 0; i < 3000 && temporaries().empty(); ++i)
        Sleep(5);
    TerminateProcess(process.get(), 9);
    WaitForSingleObject(process.get(), 10000);
    ASSERT_EQ(temporaries().size(), 1u) << "the killed writer left no temporary file";

    writeFileAtomically(path("data.txt"), "new");
    EXPECT_EQ(readWholeFile(path("data.txt")), "new");
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{"data.txt"});
}

// A handle owner closes what it holds when it goes or takes another, hands it on whole
// when moved, and takes both "none" values (null, INVALID_HANDLE_VALUE) for empty. A
// file held without sharing tells whether its handle is still open.
TEST_F(WindowsFilesTest, HandleOwnersCloseWhatTheyHoldOnce)
{
    writeFileAtomically(path("held.txt"), "x");
    const auto openAlone = [&] {
        return KernelHandle(
            CreateFileW(wide(path("held.txt")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    {
        KernelHandle first = openAlone();
        ASSERT_TRUE(first);
        EXPECT_FALSE(openAlone()) << "held without sharing";
        KernelHandle moved = std::move(first);
        EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): what a move leaves is checked
        EXPECT_FALSE(openAlone()) << "the move closed it";
        moved = KernelHandle();
        KernelHandle again = openAlone();
        EXPECT_TRUE(again) << "the assignment did not close the old handle";
    }
    EXPECT_TRUE(openAlone()) << "the owner that went did not close its handle";

    EXPECT_FALSE(KernelHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(KernelHandle(nullptr));
    WIN32_FIND_DATAW found;
    EXPECT_FALSE(FindHandle(FindFirstFileW(wide(path("missing*")).c_str(), &found)));
    const FindHandle search(FindFirstFileW(wide(path("held*")).c_str(), &found));
    ASSERT_TRUE(search);
    EXPECT_EQ(std::wstring(found.cFileName), L"held.txt");
}

TEST_F(WindowsFilesTest, AReadOnlyTargetIsReportedAndNeverReplaced)
{
    const std::string target = path("\xD7\xA1\xD7\xA4\xD7\xA8.txt"); // UTF-8 "ספר"
    writeFileAtomically(target, "old");
    ASSERT_TRUE(SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        writeFileAtomically(target, "new");
        FAIL() << "a read-only file was replaced";
    } catch (const FileError &error) {
        EXPECT_NE(withoutDirectionMarks(error.what()).find(target), std::string::npos) << error.what();
    }
    EXPECT_EQ(readWholeFile(target), "old");
    EXPECT_EQ(namesIn(m_folder).size(), 1u);
    SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);

    // A folder in the file's place is told as such at once (the rename's "access denied"
    // is not waited out as a reader's passing hold would be).
    const std::string folder = path("folder.ini");
    ASSERT_TRUE(CreateDirectoryW(wide(folder).c_str(), nullptr));
    try {
        writeFileAtomically(folder, "new");
        FAIL() << "written over a folder";
    } catch (const FileError &error) {
        EXPECT_NE(std::string(error.what()).find("במקום הקובץ נמצאת תיקיה"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(folderExists(folder));
}

TEST_F(WindowsFilesTest, ReadingRefusesWhatIsNoFile)
{
    EXPECT_THROW(readWholeFile(path("missing.txt")), FileError);
    EXPECT_THROW(readWholeFile(m_folder), FileError);
    EXPECT_THROW(readWholeFile("NUL"), FileError); // a device
    writeFileAtomically(path("big.txt"), std::string(1000, 'x'));
    EXPECT_THROW(readWholeFileUpTo(path("big.txt"), 999), FileError);
    EXPECT_EQ(readWholeFileUpTo(path("big.txt"), 1000).size(), 1000u);
}

TEST_F(WindowsFilesTest, CopiesAreFilesOfTheirOwn)
{
    writeFileAtomically(path("stub.exe"), "MZ stub");
    writeFileAtomically(path("old.exe"), "an older, longer stub");
    SetFileAttributesW(wide(path("old.exe")).c_str(), FILE_ATTRIBUTE_READONLY);
    CopySource source(path("stub.exe"));
    source.copyTo(path("K \xD7\x90.exe"));
    source.copyTo(path("old.exe"));
    EXPECT_EQ(readWholeFile(path("K \xD7\x90.exe")), "MZ stub");
    EXPECT_EQ(readWholeFile(path("old.exe")), "MZ stub");
    EXPECT_THROW(source.copyTo(path("no folder\\x.exe")), FileError);

    copyFile(path("stub.exe"), path("atomic.exe"), CopyMode::Atomically);
    EXPECT_EQ(readWholeFile(path("atomic.exe")), "MZ stub");
}

// Windows reaches a file by its 8.3 short name too ("K___~IYW.EXE" for "K הפעלה.exe"):
// no write through that name lands on the file, whichever way it writes, and the file
// stays byte for byte. Its own name, in any letter case, is written as ever.
TEST_F(WindowsFilesTest, AShortNameOfAnotherFileIsNeverWrittenThrough)
{
    const std::string name = "K \xD7\x94\xD7\xA4\xD7\xA2\xD7\x9C\xD7\x94.exe"; // "K הפעלה.exe"
    writeFileAtomically(path(name), "the opener");
    writeFileAtomically(path("source.exe"), "a stub");
    std::wstring shortPath(1024, L'\0');
    shortPath.resize(GetShortPathNameW(wide(path(name)).c_str(), shortPath.data(), 1024));
    const std::string alias = path(utf16ToUtf8(
        std::u16string(shortPath.begin() + static_cast<std::ptrdiff_t>(shortPath.rfind(L'\\')) + 1, shortPath.end())));
    if (shortPath.empty() || alias == path(name))
        GTEST_SKIP() << "this volume makes no 8.3 names";
    EXPECT_EQ(storedFileName(alias), name) << alias;
    EXPECT_EQ(storedFileName(path(name)), name);
    EXPECT_EQ(storedFileName(path("none.exe")), std::nullopt);

    const std::pair<const char *, std::function<void()>> writes[] = {
        {"replace", [&] { writeFileAtomically(alias, "x"); }},
        {"copy whole", [&] { copyFile(path("source.exe"), alias, CopyMode::Atomically); }},
        {"copy", [&] { copyFile(path("source.exe"), alias, CopyMode::Direct); }},
        {"stub copy", [&] { CopySource(path("source.exe")).copyTo(alias); }},
    };
    for (const auto &[how, write] : writes) {
        SCOPED_TRACE(how);
        try {
            write();
            ADD_FAILURE() << "written through " << alias;
        } catch (const FileError &error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos)
                << "the other file is named: " << error.what();
        }
        EXPECT_EQ(readWholeFile(path(name)), "the opener");
    }
    copyFile(path("source.exe"), path("k \xD7\x94\xD7\xA4\xD7\xA2\xD7\x9C\xD7\x94.EXE"), CopyMode::Atomically);
    EXPECT_EQ(readWholeFile(path(name)), "a stub");
}

// A name longer than a file system takes is told as such before anything is written, not
// as a missing folder.
TEST_F(WindowsFilesTest, ANameTooLongIsToldSo)
{
    writeFileAtomically(path("book.pdf"), "%PDF");
    const std::string target = path(std::string(296, 'a') + ".pdf");
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"replace", [&] { writeFileAtomically(target, "x"); }},
        {"copy whole", [&] { copyFile(path("book.pdf"), target, CopyMode::Atomically); }},
        {"copy", [&] { copyFile(path("book.pdf"), target, CopyMode::Direct); }},
        {"stub copy", [&] { CopySource(path("book.pdf")).copyTo(target); }},
    };
    for (const auto &[how, write] : writes) {
        SCOPED_TRACE(how);
        try {
            write();
            ADD_FAILURE() << "a 300-character name was written";
        } catch (const FileError &error) {
            EXPECT_NE(std::string(error.what())
                          .find("\xD7\xA9\xD7\x9D \xD7\x94\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 "
                                "\xD7\x90\xD7\xA8\xD7\x95\xD7\x9A \xD7\x9E\xD7\x93\xD7\x99"),
                      std::string::npos)
                << error.what(); // "שם הקובץ ארוך מדי"
        }
    }
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{"book.pdf"});
}

TEST(WindowsDrives, FoldersAreFoundThroughThePrefixDriveTable)
{
    // The test prefix maps F: to a folder holding PDFS\ and leaves E:, G: and H: unset.
    const char *drives = std::getenv("KELIDOR_WINE_DRIVES");
    if (!drives)
        GTEST_SKIP() << "not in the test prefix";
    EXPECT_TRUE(windowsFolderExists("F:\\PDFS\\"));
    EXPECT_TRUE(windowsFolderExists("f:\\PDFS"));
    EXPECT_FALSE(windowsFolderExists("F:\\PDFS\\nothing\\"));
    EXPECT_FALSE(windowsFolderExists("G:\\PDFS\\"));
    EXPECT_FALSE(toNativePath("G:\\PDFS\\1.pdf").has_value());
    EXPECT_EQ(toNativePath("F:\\PDFS\\\xE0.pdf"), std::optional<std::string>("F:\\PDFS\\\xD7\x90.pdf"));
    EXPECT_TRUE(windowsFolderExists("C:\\"));
}

TEST(WindowsOwnPath, TheExecutableIsFoundWhole)
{
    const std::string own = ownExecutablePath();
    EXPECT_TRUE(fileExists(own)) << own;
    EXPECT_NE(own.find("platform_test"), std::string::npos) << own;
}

TEST(WindowsErrorText, CommonReasonsReadInHebrewTheRestKeepTheSystemsText)
{
    const struct {
        unsigned long code;
        const char *text; // null: the system's own text
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "הקובץ או התיקיה אינם קיימים"},
        {ERROR_PATH_NOT_FOUND, "הקובץ או התיקיה אינם קיימים"},
        {ERROR_ACCESS_DENIED, "אין הרשאה לגשת לקובץ"},
        {ERROR_DISK_FULL, "אין מספיק מקום פנוי בדיסק"},
        {ERROR_FILENAME_EXCED_RANGE, "שם הקובץ ארוך מדי"},
        {ERROR_INVALID_NAME, "השם אינו יכול לשמש שם של קובץ"},
        {ERROR_SHARING_VIOLATION, "הקובץ פתוח בתוכנה אחרת"},
        {ERROR_INVALID_FUNCTION, nullptr},
        {kErrorDirectoryNotSupported, "במקום הקובץ נמצאת תיקיה"},
    };
    for (const auto &c : cases) {
        const std::string text = systemErrorText(c.code);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.code;
        } else {
            EXPECT_FALSE(text.empty()) << c.code;
            EXPECT_EQ(failureReasonOfWindowsError(c.code), FailureReason::Other) << c.code;
        }
    }
}

// Paths past 260 characters: folders made, files written, read and copied, the folder
// listed, all through the long-path form.
TEST_F(WindowsFilesTest, LongPathsHaveNoCut)
{
    std::string deep = m_folder;
    for (int level = 0; utf8ToUtf16(deep).size() < 320; ++level)
        deep += "תיקיה ארוכה מאוד מאוד " + std::to_string(level) + "\\";
    ASSERT_GT(utf8ToUtf16(deep).size(), 300u);
    forceDirectories(deep);
    ASSERT_TRUE(folderExists(deep));

    const std::string book = deep + "ספר.txt";
    writeFileAtomically(book, "bytes of a book");
    EXPECT_EQ(readWholeFile(book), "bytes of a book");
    copyFile(book, deep + "copy.txt", CopyMode::Atomically);
    EXPECT_EQ(readWholeFile(deep + "copy.txt"), "bytes of a book");
    copyFile(book, deep + "direct.txt");
    EXPECT_TRUE(fileExists(deep + "direct.txt"));

    const std::string parent = deep.substr(0, deep.size() - 1);
    const std::string last = parent.substr(parent.find_last_of('\\') + 1);
    const std::string grandParent = parent.substr(0, parent.find_last_of('\\'));
    EXPECT_EQ(subfolderNames(grandParent), std::vector<std::string>{last});
    // "." and ".." resolved in the long form too.
    EXPECT_EQ(canonicalFolder(deep + ".\\..\\" + last + "\\"), parent);
}

// What the folder list and the copy run ask of the disk.
TEST_F(WindowsFilesTest, FolderListAndWritePermission)
{
    forceDirectories(path("b\\c"));
    forceDirectories(path("א"));
    writeFileAtomically(path("file.txt"), "x");
    auto names = subfolderNames(m_folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "א"})); // files left out

    const auto roots = folderRoots(DriveTable::fromEnvironment());
    ASSERT_FALSE(roots.empty());
    EXPECT_TRUE(std::any_of(roots.begin(), roots.end(),
                            [](const FolderRoot &root) { return root.name == "C:" && root.nativeFolder == "C:\\"; }));
    EXPECT_EQ(canonicalFolder("c:\\windows\\..\\windows\\"), "C:\\windows");
    EXPECT_EQ(canonicalFolder("C:"), "C:\\");

    EXPECT_TRUE(writePermitted(path("none yet.txt")));
    EXPECT_TRUE(writePermitted(path("file.txt")));
    ASSERT_TRUE(SetFileAttributesW(wide(path("file.txt")).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(writePermitted(path("file.txt")));
    SetFileAttributesW(wide(path("file.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
}
