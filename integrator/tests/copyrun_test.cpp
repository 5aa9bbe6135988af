#include "fakefiles.h"

#include "booklist/booklist.h"
#include "booklist/bookname.h"
#include "booklist/findbook.h"
#include "integrator/core/copyrun.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace integrator;
using integrator::testing::FakeFiles;
using integrator::testing::RecordingObserver;

namespace {

const std::string kKit = "C:\\KIT\\";
const std::string kList = "K \xF0\xFA\xE5\xF0\xE9\xED.txt"; // "K נתונים.txt"
const std::string kOpener = "K \xE4\xF4\xF2\xEC\xE4.exe";   // "K הפעלה.exe"
const std::string kBooksTail = "kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\";
const std::string kCannotCopyTail = "\n\xD7\x94\xD7\xA2\xD7\xAA\xD7\xA7 \xD7\x90\xD7\x95\xD7\xAA\xD7\x95 "
                                    "\xD7\x99\xD7\x93\xD7\xA0\xD7\x99\xD7\xAA"; // "\nהעתק אותו ידנית"

class CopyRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        givenList("F:\\old\\\r\nA\t1\tx\r\nB\t2\ty\r\n");
        files.files[kKit + kOpener] = "opener bytes";
        files.files[kKit + "tessum.exe"] = "stub bytes";
    }
    void givenList(const std::string &bytes) { files.files[kKit + kList] = bytes; }

    void runWith(const std::string &chosen = "C:\\OTZAR\\pdf", bool prefix = true, bool subFolder = true,
                 const std::string &drive = "G:\\")
    {
        CopyRunSettings settings;
        settings.ownExecutable = kKit + "parvolin";
        settings.chosenFolder = chosen;
        settings.addStubPrefix = prefix;
        settings.intoSubFolder = subFolder;
        settings.collectionDrive = drive;
        run.run(settings);
    }

    FakeFiles files;
    RecordingObserver observer;
    CopyRun run{files, observer};
};

} // namespace

TEST_F(CopyRunTest, ExampleRunWritesEverythingInOrder)
{
    runWith();
    const std::string target = "C:\\OTZAR\\pdf\\kelidor\\";
    const std::vector<std::string> expected = {
        "folder " + target,           "copy " + kKit + kOpener + " > " + target + kOpener,
        "write " + target + kList,    "stub " + target + "K A.exe",
        "stub " + target + "K B.exe",
    };
    EXPECT_EQ(files.log, expected);
    EXPECT_EQ(files.files[target + kList], "G:\\" + kBooksTail + "\r\nA\t1\tx\r\nB\t2\ty\r\n");
    EXPECT_EQ(files.files[target + kOpener], "opener bytes");
    EXPECT_EQ(files.files[target + "K A.exe"], "stub bytes");
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(observer.starts, std::vector<std::size_t>{2});
    EXPECT_EQ(observer.shownNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(observer.writtenCounts, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(observer.lastCount, 2u);
    // The tool's own list is only read.
    EXPECT_EQ(files.files[kKit + kList], "F:\\old\\\r\nA\t1\tx\r\nB\t2\ty\r\n");
}

TEST_F(CopyRunTest, OptionsShapeTheTargetNamesAndFirstLine)
{
    const struct {
        const char *chosen;
        bool prefix;
        bool subFolder;
        const char *drive;
        const char *target;
        const char *firstStub;
        std::string firstLine;
    } cases[] = {
        {"C:\\OTZAR\\pdf", true, false, "G:\\", "C:\\OTZAR\\pdf\\", "K A.exe", "G:\\" + kBooksTail},
        {"C:\\OTZAR\\pdf", false, true, "G:\\", "C:\\OTZAR\\pdf\\kelidor\\", "A.exe", "G:\\" + kBooksTail},
        {"C:\\", true, true, "G:\\", "C:\\\\kelidor\\", "K A.exe", "G:\\" + kBooksTail},
        {"C:\\", false, false, "G:\\", "C:\\\\", "A.exe", "G:\\" + kBooksTail},
        {"D:\\x", true, true, "G:", "D:\\x\\kelidor\\", "K A.exe", "G:" + kBooksTail},
        {"D:\\x", true, true, "", "D:\\x\\kelidor\\", "K A.exe", kBooksTail},
        {"D:\\x", true, true, " H:\\ ", "D:\\x\\kelidor\\", "K A.exe", " H:\\ " + kBooksTail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.prefix ? " prefix" : "") + (c.subFolder ? " sub" : "") + " [" + c.drive
                     + "]");
        FakeFiles fresh;
        fresh.files = files.files;
        RecordingObserver seen;
        CopyRun freshRun(fresh, seen);
        CopyRunSettings settings{kKit + "parvolin", c.chosen, c.prefix, c.subFolder, c.drive};
        freshRun.run(settings);
        const std::string target = c.target;
        EXPECT_EQ(fresh.folders, c.subFolder ? std::set<std::string>{target} : std::set<std::string>{});
        EXPECT_EQ(fresh.files[target + kOpener], "opener bytes");
        EXPECT_EQ(fresh.files[target + kList].substr(0, c.firstLine.size() + 2), c.firstLine + "\r\n");
        EXPECT_EQ(fresh.files[target + c.firstStub], "stub bytes");
    }
}

TEST_F(CopyRunTest, BookListFailuresEndTheRunBeforeAnythingIsWritten)
{
    files.files.erase(kKit + kList);
    EXPECT_THROW(runWith(), platform::FileError);
    EXPECT_TRUE(files.log.empty());

    givenList("");
    try {
        runWith();
        FAIL() << "an empty book list was accepted";
    } catch (const CopyRunError &error) {
        EXPECT_NE(platform::withoutDirectionMarks(error.what()).find(kKit), std::string::npos) << error.what();
    }
    EXPECT_TRUE(files.log.empty());
    EXPECT_TRUE(observer.starts.empty());
}

TEST_F(CopyRunTest, FolderAndSupportFileFailuresAreToldAndTheRunGoesOn)
{
    files.uncreatableFolders.insert("C:\\OTZAR\\pdf\\kelidor\\");
    files.files.erase(kKit + kOpener);
    runWith();
    const std::vector<std::string> messages = {
        std::string(kCannotCreateFolder),
        "\xD7\x90\xD7\x99\xD7\x9F \xD7\x90\xD7\xA4\xD7\xA9\xD7\xA8\xD7\x95\xD7\xAA "
        "\xD7\x9C\xD7\x94\xD7\xA2\xD7\xAA\xD7\x99\xD7\xA7 "
        "\xD7\x90\xD7\xAA " // "אין אפשרות להעתיק את "
                            // the path set apart left to right inside the right-to-left text
            + platform::pathForMessage(platform::win1255ToUtf8(kKit + kOpener)) + kCannotCopyTail,
    };
    EXPECT_EQ(observer.messages, messages);
    EXPECT_EQ(files.files.count("C:\\OTZAR\\pdf\\kelidor\\" + kList), 1u);
    EXPECT_EQ(files.files.count("C:\\OTZAR\\pdf\\kelidor\\K B.exe"), 1u);
}

TEST_F(CopyRunTest, UnwritableListOrMissingStubSourceWritesNoStub)
{
    files.unwritable.insert("C:\\OTZAR\\pdf\\kelidor\\" + kList);
    EXPECT_THROW(runWith(), platform::FileError);
    EXPECT_TRUE(observer.starts.empty());

    FakeFiles noStub;
    noStub.files = files.files;
    noStub.files.erase(kKit + "tessum.exe");
    RecordingObserver seen;
    CopyRun noStubRun(noStub, seen);
    EXPECT_THROW(noStubRun.run({kKit + "parvolin", "C:\\OTZAR\\pdf", true, true, "G:\\"}), platform::FileError);
    const std::string target = "C:\\OTZAR\\pdf\\kelidor\\";
    EXPECT_EQ(noStub.log.back(), "write " + target + kList);
    EXPECT_EQ(noStub.files.count(target + kOpener), 1u);
    EXPECT_TRUE(seen.shownNames.empty());
}

TEST_F(CopyRunTest, AStubThatCannotBeWrittenEndsTheRunAtItsBook)
{
    givenList("G:\\\r\nA\r\n\xE1\xF8\xE0\xF9\xE9\xFA\t1\tx\r\nC\t3\tz\r\n"); // A, בראשית, C
    files.unwritable.insert("C:\\OTZAR\\pdf\\kelidor\\K \xE1\xF8\xE0\xF9\xE9\xFA.exe");
    try {
        runWith();
        FAIL() << "the failing stub went unreported";
    } catch (const CopyRunError &error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("\"\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA\""), std::string::npos)
            << text; // "בראשית"
        EXPECT_NE(text.find("cannot write"), std::string::npos) << "the reason is kept: " << text;
        EXPECT_TRUE(text.ends_with("\n\nההעתקה נעצרה: 2 ספרים מתוך 3 נשארו בלי קובץ.")) << text;
    }
    EXPECT_EQ(observer.shownNames, std::vector<std::string>{""});
    EXPECT_EQ(observer.handled, (std::vector<std::string>{"", "\xE1\xF8\xE0\xF9\xE9\xFA"}))
        << "the failing book shows before its message";
    EXPECT_EQ(files.files.count("C:\\OTZAR\\pdf\\kelidor\\K .exe"), 1u);
    EXPECT_EQ(files.files.count("C:\\OTZAR\\pdf\\kelidor\\K C.exe"), 0u);
}

TEST_F(CopyRunTest, BookNamesMakeTheStubNames)
{
    // Only the first line: no stubs, and the labels are still shown.
    givenList("G:\\\r\n");
    runWith();
    EXPECT_EQ(observer.starts, std::vector<std::size_t>{0});
    EXPECT_TRUE(observer.shownNames.empty());
    EXPECT_EQ(files.log.back(), "write C:\\OTZAR\\pdf\\kelidor\\" + kList);

    // No tab or a leading tab: an empty name. The same name twice: one file, written twice.
    // A "\" or a ":" cannot stand in a file name: the stub gets the marked form, in the
    // target folder itself, and the label shows the part after it.
    givenList("G:\\\r\nno tab\r\n\tleading\r\nsame\t1\r\nsame\t2\r\nsub\\deep\t3\r\nvol:2\t4\r\n");
    files.log.clear();
    observer.shownNames.clear();
    runWith("C:\\T", false, false);
    const std::vector<std::string> stubs = {"stub C:\\T\\.exe", "stub C:\\T\\.exe", "stub C:\\T\\same.exe",
                                            "stub C:\\T\\same.exe"};
    EXPECT_EQ(std::vector<std::string>(files.log.end() - 6, files.log.end() - 2), stubs);
    const std::string deep = files.log[files.log.size() - 2], vol = files.log.back();
    EXPECT_TRUE(deep.starts_with("stub C:\\T\\sub_deep~") && deep.ends_with(".exe")) << deep;
    EXPECT_TRUE(vol.starts_with("stub C:\\T\\vol_2~") && vol.ends_with(".exe")) << vol;
    EXPECT_EQ(observer.shownNames, (std::vector<std::string>{"", "", "same", "same", "deep", "2"}));

    files.log.clear();
    runWith("C:\\T", true, false);
    EXPECT_EQ(files.log[2], "stub C:\\T\\K .exe");
}

namespace {

// The stub file names a run wrote, each once, in order.
std::vector<std::string> stubsOf(const FakeFiles &files, const std::string &folder)
{
    std::vector<std::string> stubs;
    for (const std::string &line : files.log)
        if (line.starts_with("stub " + folder)
            && std::find(stubs.begin(), stubs.end(), line.substr(5 + folder.size())) == stubs.end())
            stubs.push_back(line.substr(5 + folder.size()));
    return stubs;
}

} // namespace

// The opener and the book list are never written over by a stub, with or without the
// prefix, and no two books share a stub file where Windows would make them one.
TEST_F(CopyRunTest, NoStubTakesTheOpenersOrAnotherBooksFile)
{
    const std::string opener = "\xE4\xF4\xF2\xEC\xE4"; // "הפעלה"
    givenList("G:\\\r\nABC\t1\r\nK " + opener + "\t2\r\nabc\t3\r\nk " + opener + "\t4\r\n" + opener + "\t5\r\n");
    for (const bool prefix : {true, false}) {
        SCOPED_TRACE(prefix ? "prefix" : "no prefix");
        files.log.clear();
        runWith("C:\\T", prefix, false);
        EXPECT_EQ(files.files["C:\\T\\" + kOpener], "opener bytes");
        const std::vector<std::string> stubs = stubsOf(files, "C:\\T\\");
        ASSERT_EQ(stubs.size(), 5u);
        std::set<std::string> lowerCase;
        for (std::string stub : stubs) {
            EXPECT_NE(stub, kOpener);
            std::transform(stub.begin(), stub.end(), stub.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
            EXPECT_TRUE(lowerCase.insert(stub).second) << "two books in one file: " << stub;
        }
        const std::string k = prefix ? "K " : "";
        EXPECT_EQ(stubs[0], k + "ABC.exe") << "the first of two names alike keeps its own";
        EXPECT_TRUE(stubs[2].starts_with(k + "abc~")) << stubs[2];
        EXPECT_TRUE(observer.messages.empty());
    }
}

// A book whose stub has no place (its path too long in this folder, or its marked name
// another book's own name) is skipped; the run goes on and names it at the end.
TEST_F(CopyRunTest, BooksWithoutAPlaceAreNamedAtTheEndAndTheRunGoesOn)
{
    // A marked name that is the name of another book of the list.
    // (Its id, no number, cannot mark it either.)
    const std::string stem = *booklist::markedStubStem("a:b", booklist::hostFolderUnits("C:\\T\\"));
    givenList("G:\\\r\nA\t1\r\na:b\tx4\r\nB\t3\r\n" + stem + "\t5\r\n");
    runWith("C:\\T", true, false);
    EXPECT_EQ(stubsOf(files, "C:\\T\\"), (std::vector<std::string>{"K A.exe", "K B.exe", "K " + stem + ".exe"}));
    EXPECT_EQ(observer.messages,
              std::vector<std::string>{"לספרים האלה לא נוצר קובץ:\n\u200F\"a:b\": " + std::string(kStubNameTaken)});

    // A folder so deep that only short names fit: 246 units leave 7 for a name.
    const std::string deep = "C:\\" + std::string(242, 'd');
    givenList("G:\\\r\nA\t1\r\n" + std::string(8, 'L') + "\t2\r\nB\t3\r\n");
    observer = {};
    runWith(deep, true, false);
    EXPECT_EQ(stubsOf(files, deep + "\\"), (std::vector<std::string>{"K A.exe", "K B.exe"}));
    EXPECT_EQ(observer.writtenCounts, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(observer.lastCount, 3u);
    EXPECT_EQ(
        observer.messages,
        std::vector<std::string>{"לספרים האלה לא נוצר קובץ:\n\u200F\"LLLLLLLL\": " + std::string(kStubPathTooLong)});

    // A long list of them is cut short.
    std::string list = "G:\\\r\n";
    for (int i = 0; i < 25; ++i)
        list += std::string(8, static_cast<char>('a' + i)) + "\t1\r\n";
    givenList(list);
    observer.messages.clear();
    runWith(deep, true, false);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(std::count(observer.messages[0].begin(), observer.messages[0].end(), '\n'), 11);
    EXPECT_TRUE(observer.messages[0].ends_with("\nועוד 15 ספרים")) << observer.messages[0];
}

TEST_F(CopyRunTest, EachRunReplacesTheBookNames)
{
    runWith();
    givenList("G:\\\r\nZ\t9\tq\r\n");
    runWith();
    EXPECT_EQ(run.bookNames(), std::vector<std::string>{"Z"});
}

// The observer stops the run between two files: what was written stays whole, and
// nothing after the stop is touched.
TEST_F(CopyRunTest, CancelStopsBetweenTwoFiles)
{
    givenList("G:\\\r\nA\t1\r\nB\t2\r\nC\t3\r\nD\t4\r\n");
    struct Case {
        std::size_t allowedChecks; // checks answered "go on" before the stop
        std::size_t logLength;     // folder, opener, list, then one line per stub
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{4, 5}, Case{6, 7}}) {
        SCOPED_TRACE(c.allowedChecks);
        FakeFiles fresh;
        fresh.files = files.files;
        RecordingObserver seen;
        seen.stopAtCheck = c.allowedChecks;
        CopyRun freshRun(fresh, seen);
        EXPECT_EQ(freshRun.run({kKit + "parvolin", "C:\\T", true, true, "G:\\"}), c.allowedChecks >= 6);
        EXPECT_EQ(fresh.log.size(), c.logLength);
        const std::size_t stubs = c.logLength > 3 ? c.logLength - 3 : 0;
        EXPECT_EQ(seen.writtenCounts.size(), stubs);
        for (std::size_t i = 0; i < stubs; ++i)
            EXPECT_EQ(fresh.files["C:\\T\\kelidor\\K " + std::string(1, static_cast<char>('A' + i)) + ".exe"],
                      "stub bytes");
    }
}

namespace {

// The book each stub of a run opens, as the opener finds it in the installed list:
// stub file name -> "name<TAB>id".
std::map<std::string, std::string> booksOpenedBy(const FakeFiles &files, const std::string &folder)
{
    const platform::LineText list = platform::splitLines(files.files.at(folder + kList));
    const std::vector<std::string_view> lines(list.lines.begin(), list.lines.end());
    std::map<std::string, std::string> opened;
    for (const std::string &stub : stubsOf(files, folder)) {
        const int book = booklist::resolveBook(lines, booklist::bookNameFromPath(folder + stub));
        opened[stub] = book < 0 ? "<none>"
                                : std::string(booklist::bookNameOf(lines[static_cast<std::size_t>(book) + 1])) + "\t"
                + std::string(booklist::bookIdOf(lines[static_cast<std::size_t>(book) + 1]));
    }
    return opened;
}

} // namespace

// A marked name stands for its book by the kept text and a 32-bit hash, which another
// book's name can share: crafted ("a_b0Bdsky" and "a|b"), or two long names alike in all
// the text a stub keeps. Every stub still opens its own book, the other one by a marker
// that carries its id, and every book gets one.
TEST_F(CopyRunTest, BooksWhoseMarkedNamesCollideEachOpenTheirOwn)
{
    std::string longName;
    for (int i = 0; i < 120; ++i)
        longName += static_cast<char>(0xE0 + i % 20); // Hebrew letters
    // FNV-1a: a_b0Bdsky and a|b share 294C7DD6; the two long names share 47C353E1.
    const std::vector<std::pair<std::string, std::string>> books = {
        {"Plain", "1"}, {"a_b0Bdsky", "2"},        {"a|b", "3"},
        {"x:y", "4"},   {longName + "iikxw", "5"}, {longName + "sjtra", "6"},
    };
    std::string list = "G:\\\r\n";
    for (const auto &[name, id] : books)
        list += name + "\t" + id + "\ts\r\n";
    givenList(list);
    for (const bool prefix : {true, false}) {
        SCOPED_TRACE(prefix ? "prefix" : "no prefix");
        files.log.clear();
        observer = {};
        runWith("C:\\OTZAR\\pdf", prefix, true);
        const std::string folder = "C:\\OTZAR\\pdf\\kelidor\\";
        const std::map<std::string, std::string> opened = booksOpenedBy(files, folder);
        ASSERT_EQ(opened.size(), books.size());
        std::set<std::string> openedBooks;
        for (const auto &[stub, book] : opened)
            openedBooks.insert(book);
        for (const auto &[name, id] : books)
            EXPECT_TRUE(openedBooks.count(name + "\t" + id)) << "no stub opens book " << id;
        const std::string k = prefix ? "K " : "";
        EXPECT_TRUE(opened.count(k + "a_b~294C7DD6~3.exe")) << "the second of a pair carries its id";
        EXPECT_TRUE(observer.messages.empty());
    }
}

// Windows reaches a file by its 8.3 short name too: a stub name that reaches the opener,
// the book list or another stub that way never writes over it; the book gets a marked
// name. A name shaped like a short name is marked from the start.
TEST_F(CopyRunTest, NoStubWritesThroughAnotherFilesShortName)
{
    const std::string folder = "C:\\OTZAR\\pdf\\";
    givenList("G:\\\r\nK___~IYW\t1\ts\r\nOther\t2\ts\r\nPlain\t3\ts\r\n\xE1\xF8\xE0\xF9\xE9\xFA\t4\ts\r\n");
    files.aliases[folder + "K___~IYW.exe"] = folder + kOpener;
    files.aliases[folder + "Plain.exe"] = folder + kList;
    files.aliases[folder + "\xE1\xF8\xE0\xF9\xE9\xFA.exe"] = folder + "Other.exe";
    runWith("C:\\OTZAR\\pdf", false, false);
    EXPECT_EQ(files.files[folder + kOpener], "opener bytes");
    EXPECT_EQ(files.files[folder + kList].substr(0, 3), "G:\\");
    const std::vector<std::string> stubs = stubsOf(files, folder);
    ASSERT_EQ(stubs.size(), 4u);
    EXPECT_TRUE(stubs[0].starts_with("K___~IYW~")) << stubs[0];
    EXPECT_EQ(stubs[1], "Other.exe");
    EXPECT_TRUE(stubs[2].starts_with("Plain~")) << stubs[2];
    EXPECT_TRUE(stubs[3].starts_with("\xE1\xF8\xE0\xF9\xE9\xFA~")) << stubs[3];
    const std::map<std::string, std::string> opened = booksOpenedBy(files, folder);
    EXPECT_EQ(opened.at(stubs[0]), "K___~IYW\t1");
    EXPECT_EQ(opened.at(stubs[2]), "Plain\t3");
    EXPECT_EQ(opened.at(stubs[3]), "\xE1\xF8\xE0\xF9\xE9\xFA\t4");
    EXPECT_TRUE(observer.messages.empty());
}
