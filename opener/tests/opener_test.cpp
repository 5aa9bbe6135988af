/*
 * Drives BookOpener against FakeSystem, an OpenerSystem held in memory. Each test stores a book
 * list under listPath and marks which folders exist. It then calls runOpener with the opener's own
 * path and the command-line tail, and checks the exit code and what the fake recorded. The list's
 * first line is the books folder; each further line holds a name, a number and a subfolder,
 * separated by tabs. A found book opens as folder + subfolder + "\" + number + ".pdf". The tests
 * end with 0 after an opened book or a reported system error, and with 1 after a message box.
 */
#include "opener/core/opener.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "tests/support/stringbytes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace opener;
using namespace std::string_literals;

namespace {

// Turns UTF-8 source literals into Windows-1255 bytes, the form the opener reads, writes and
// compares, so that expected paths and messages match byte for byte.
std::string w(std::string_view utf8)
{
    return platform::utf8ToWin1255(utf8);
}

const std::string listPath = "/kit/K list.txt";
// The folder as the list's first line gives it, trailing backslash included; folderExists matches
// it only in this exact spelling.
const std::string shippedFolder = "G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\";

// A system of files and folders in memory that records what the opener asks of it.
class FakeSystem final : public OpenerSystem {
public:
    // List contents keyed by native path; a path with no entry makes readFile throw with ENOENT,
    // which the "list missing" case depends on.
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    // When false, replaceFile throws with EACCES before recording anything, so writes stays empty
    // for a write-back that failed.
    bool writable = true;

    // Every folder asked about, in call order, so a test can see both which drives were tried and
    // in what sequence.
    std::vector<std::string> folderChecks;
    std::vector<std::string> writes;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> errors;

    std::unique_ptr<FileBytes> readFile(const std::string &nativePath) override
    {
        const auto file = files.find(nativePath);
        if (file == files.end())
            platform::throwFileError("לא ניתן לפתוח את הקובץ", nativePath, ENOENT);
        return std::make_unique<testsupport::StringBytes>(file->second);
    }
    void replaceFile(const std::string &nativePath, std::string_view bytes) override
    {
        if (!writable)
            platform::throwFileError("לא ניתן לכתוב את הקובץ", nativePath, EACCES);
        // Recorded before the store, so writes lists each successful write-back once per call.
        writes.push_back(nativePath);
        files[nativePath] = std::string(bytes);
    }
    bool folderExists(std::string_view windowsPath) override
    {
        folderChecks.emplace_back(windowsPath);
        // An exact string match: the drive letter, the case and the trailing backslash must all
        // agree with the stored folder.
        return folders.count(std::string(windowsPath)) > 0;
    }
    void openDocument(std::string_view windowsPath) override { opened.emplace_back(windowsPath); }
    void showMessage(std::string_view caption, std::string_view text) override { messages.emplace_back(caption, text); }
    void reportError(std::string_view text) override { errors.emplace_back(text); }
};

// The first letter of each folder checked.
std::string driveLetters(const std::vector<std::string> &checks)
{
    std::string letters;
    for (const auto &check : checks)
        letters += check.empty() ? '-' : check.front();
    return letters;
}

std::string bookList(const std::string &folder)
{
    // The list with two books on CRLF lines; for example, the second book, number 102 in subfolder
    // "תורה\2", opens as folder + "תורה\2\102.pdf".
    return folder + "\r\n" + w("בראשית\t101\tתורה\\1\r\nשמות\t102\tתורה\\2\r\n");
}

int runOpener(FakeSystem &system, std::string_view tail, std::string_view ownPath = w("\\kit\\K הפעלה.exe"))
{
    // A fresh BookOpener on each call, so anything that lasts from one run to the next has to go
    // through the fake system's files.
    BookOpener bookOpener(system, listPath);
    return bookOpener.run(ownPath, tail);
}

} // namespace

TEST(Opener, OpensThePdfOfTheStubsBook)
{
    FakeSystem system;
    system.files[listPath] = bookList(shippedFolder);
    system.folders.insert(shippedFolder);

    EXPECT_EQ(runOpener(system, w("C:\\OTZAR\\pdf\\kelidor\\K שמות.exe")), 0);
    EXPECT_EQ(system.opened, std::vector<std::string>{shippedFolder + w("תורה\\2\\102.pdf")});
    // The listed folder exists, so it is the only folder checked, and the list is not rewritten.
    EXPECT_EQ(driveLetters(system.folderChecks), "G");
    EXPECT_TRUE(system.writes.empty());
    EXPECT_TRUE(system.messages.empty());
    EXPECT_TRUE(system.errors.empty());
}

TEST(Opener, DriveLetterFallbackWritesTheCorrectedFolderBackOnce)
{
    FakeSystem system;
    // Mixed line ends and bytes after a NUL: the write-back keeps the books and the tail.
    system.files[listPath] = shippedFolder + "\n" + w("בראשית\t101\tתורה\\1\rשמות\t102\tתורה\\2") + "\0rest\r"s;
    const std::string onF = "F" + shippedFolder.substr(1);
    system.folders.insert(onF);

    EXPECT_EQ(runOpener(system, w("\\x\\K בראשית.exe")), 0);
    // G is tried first because the list names it, then E and F; the search stops at F because F
    // exists.
    EXPECT_EQ(driveLetters(system.folderChecks), "GEF");
    EXPECT_EQ(system.opened, std::vector<std::string>{onF + w("תורה\\1\\101.pdf")});
    ASSERT_EQ(system.writes, std::vector<std::string>{listPath});
    // The lone "\n" after the folder and the lone "\r" after the first book both become "\r\n",
    // and a "\r\n" follows the last book, while the bytes from the NUL on are kept unchanged.
    EXPECT_EQ(system.files[listPath], onF + "\r\n" + w("בראשית\t101\tתורה\\1\r\nשמות\t102\tתורה\\2\r\n") + "\0rest\r"s);

    // The next run checks F first and writes nothing.
    system.folderChecks.clear();
    system.writes.clear();
    EXPECT_EQ(runOpener(system, w("\\x\\K שמות.exe")), 0);
    // This run reads the corrected list, whose folder already names F, so F is the first folder
    // checked and is found at once.
    EXPECT_EQ(driveLetters(system.folderChecks), "F");
    EXPECT_TRUE(system.writes.empty());
}

TEST(Opener, BooksFolderNowhereShowsTheMessageAndEndsWithOne)
{
    FakeSystem system;
    const std::string listBytes = bookList("H" + shippedFolder.substr(1));
    system.files[listPath] = listBytes;

    EXPECT_EQ(runOpener(system, w("\\x\\K בראשית.exe")), 1);
    // The listed H comes first, then E, F, G and H, so H is checked twice and no folder is found.
    EXPECT_EQ(driveLetters(system.folderChecks), "HEFGH");
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].first, w("שגיאה"));
    EXPECT_EQ(system.messages[0].second, w("הספרים לא נמצאו"));
    EXPECT_TRUE(system.writes.empty());
    EXPECT_EQ(system.files[listPath], listBytes);
    EXPECT_TRUE(system.opened.empty());
}

TEST(Opener, EmptyFolderLineIsAFolderNotFound)
{
    FakeSystem system;
    system.files[listPath] = bookList("");
    // A folder named just "E" exists, so a fallback that tried drive E for the empty line would
    // have been found and counted.
    system.folders.insert("E");

    EXPECT_EQ(runOpener(system, w("\\x\\K בראשית.exe")), 1);
    // Only the empty folder itself is looked for: drive E is not taken for it.
    EXPECT_EQ(system.folderChecks.size(), 1u);
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].second, w("הספרים לא נמצאו"));
}

TEST(Opener, NameNotInTheListShowsItOnTheSecondLine)
{
    FakeSystem system;
    system.files[listPath] = bookList(shippedFolder);
    system.folders.insert(shippedFolder);

    EXPECT_EQ(runOpener(system, w("\\x\\K ויקרא.exe")), 1);
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].first, w("שגיאה"));
    // The message's second line names the book that was looked up, after a "\n".
    EXPECT_EQ(system.messages[0].second, w("הספר לא נמצא!\nשם הספר: ויקרא"));
    EXPECT_TRUE(system.opened.empty());
}

TEST(Opener, WithoutATailTheOpenersOwnNameIsLookedUp)
{
    FakeSystem system;
    system.files[listPath] = shippedFolder + "\r\n" + w("הפעלה\t7\ta\r\n");
    system.folders.insert(shippedFolder);

    // With an empty tail, the name comes from the opener's own file name, here "הפעלה", which the
    // list holds.
    EXPECT_EQ(runOpener(system, ""), 0);
    EXPECT_EQ(system.opened, std::vector<std::string>{shippedFolder + "a\\7.pdf"});

    system.opened.clear();
    EXPECT_EQ(runOpener(system, "", "\\kit\\book"), 1); // four bytes or fewer: the empty name
    EXPECT_EQ(system.messages.back().second, w("הספר לא נמצא!\nשם הספר: "));
}

TEST(Opener, ListWithOnlyTheFolderFindsNothing)
{
    FakeSystem system;
    // The folder exists but there are no book lines, so any name is not found and a message
    // follows.
    system.files[listPath] = shippedFolder + "\r\n";
    system.folders.insert(shippedFolder);

    EXPECT_EQ(runOpener(system, w("\\x\\K בראשית.exe")), 1);
    EXPECT_EQ(system.messages.size(), 1u);
}

TEST(Opener, SystemFailuresAreReportedAndEndWithZero)
{
    struct Case {
        const char *what;
        std::string listBytes;
        bool writable;
    };
    // Every case ends with exit 0 and one reported error that names listPath. In the last case, E
    // exists and is found after the listed H, but writing the correction fails.
    const Case cases[] = {
        {"list missing", "", true},
        {"list empty", "", true},
        {"list holds only a NUL", "\0abc"s, true},
        {"correction not writable", bookList("H" + shippedFolder.substr(1)), false},
    };
    for (const auto &c : cases) {
        FakeSystem system;
        // "list missing" and "list empty" carry the same bytes; only the missing case leaves
        // listPath unstored, so readFile throws.
        if (std::string_view(c.what) != "list missing")
            system.files[listPath] = c.listBytes;
        system.writable = c.writable;
        system.folders.insert("E" + shippedFolder.substr(1));

        EXPECT_EQ(runOpener(system, w("\\x\\K בראשית.exe")), 0) << c.what;
        ASSERT_EQ(system.errors.size(), 1u) << c.what;
        EXPECT_NE(system.errors[0].find(listPath), std::string::npos) << c.what << ": " << system.errors[0];
        EXPECT_TRUE(system.opened.empty()) << c.what;
        EXPECT_TRUE(system.messages.empty()) << c.what;
    }
}
