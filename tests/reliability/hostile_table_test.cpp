// Every hostile file against every reader that takes it, each reading in a child process
// of its own so that a crash, a hang or a memory blow-up shows in the table as what it
// is. The table is printed (run the program alone to see it) and compared with the
// answers each reader must give.
#include "hostilefiles.h"
#include "isolated.h"

#include "browser/core/datafile.h"
#include "browser/core/desktopsystem.h"
#include "browser/core/locate.h"
#include "browser/core/savename.h"
#include "browser/core/saverun.h"
#include "browser/core/search.h"
#include "browser/qt/thumbnail.h"
#include "integrator/core/copyrun.h"
#include "integrator/core/nativefiles.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"
#include "platform/winpath.h"

#include "tests/support/childprocess.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Name of the book list file in kit, tool and target; the opener, the integrator and the installed
// copy all use this one name.
const std::string listName = "K נתונים.txt";
// Name under which the book program is copied into kit and run by openerReader.
const std::string openerName = "K הפעלה.exe";

// Replaces every occurrence of what, resuming after the inserted text so a replacement that
// contains what is not scanned again; for example "<root>/a <root>/b" with the root replaced by
// "<tmp>" gives "<tmp>/a <tmp>/b".
std::string replaced(std::string text, const std::string &what, const std::string &with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A message on one line, cut short.
std::string shortened(std::string text)
{
    // Everything from a colon followed by U+2066 (a left-to-right isolate) onward is dropped, so a
    // path set apart for right-to-left display never reaches the table.
    if (const auto colon = text.find(": \u2066"); colon != std::string::npos) // a path set apart follows
        text.resize(colon);
    // Each line break becomes " / ", the rest handled recursively: "a\nb\nc" gives "a / b / c", as
    // in the expected answer for NUL bytes in the middle.
    if (const auto cut = text.find('\n'); cut != std::string::npos)
        text = text.substr(0, cut) + " / " + shortened(text.substr(cut + 1));
    // Messages over 120 bytes end in "..."; the result is then at most 123 bytes.
    if (text.size() > 120) {
        size_t cut = 120;
        // Bytes of the form 10xxxxxx continue a UTF-8 character: if byte 120 is the second byte of
        // a two-byte Hebrew letter, cut backs up to 119, the letter's first byte, and the whole
        // letter is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        text = text.substr(0, cut) + "...";
    }
    return text;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    // The unnamed stream is flushed and closed at the end of the statement, so the bytes are on
    // disk when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of a regular file; nothing for anything else.
std::string readFile(const fs::path &path)
{
    // A FIFO or a link to /dev/zero gives an empty string here, so the test itself neither blocks
    // on the FIFO nor reads endlessly while comparing before and after.
    return fs::is_regular_file(path) ? platform::readWholeFile(path.string()) : std::string();
}

// Puts the file where a reader looks for it: a regular file as a hard link (a 3 GB
// sparse file costs nothing), a FIFO as a new FIFO, a symbolic link as the same link.
void putInPlace(const fs::path &file, const fs::path &place)
{
    // The place is emptied first because creating a link fails on an existing name; removing a
    // name that does not exist is not an error.
    fs::remove(place);
    // symlink_status looks at the link itself, so a symbolic link is recreated as a link rather
    // than followed to its target.
    const auto status = fs::symlink_status(file);
    if (fs::is_symlink(status))
        fs::create_symlink(fs::read_symlink(file), place);
    else if (fs::is_fifo(status))
        ::mkfifo(place.c_str(), 0600);
    else
        fs::create_hard_link(file, place);
}

// What became of a line file after a reader may have written it back.
std::string fileFate(const std::string &before, const std::string &after, const std::string &expectedLine0)
{
    if (after == before)
        return "file untouched";
    const platform::LineText old = platform::splitLines(before), now = platform::splitLines(after);
    if (now.lines.size() != old.lines.size() || now.afterEnd != old.afterEnd)
        return "FILE DAMAGED";
    if (now.lines[0] != expectedLine0)
        return "line 0 WRONG";
    for (size_t i = 1; i < old.lines.size(); ++i)
        if (now.lines[i] != old.lines[i])
            return "FILE DAMAGED";
    return "line 0 written back, the rest kept";
}

// Shared by both tests: the folders, fake drives, opener and hostile files are made once for the
// suite, and each reader is a static function that takes a file and returns a one-line answer to
// be run in a child process.
class HostileTable : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so the second test adds its FIFO, link and sparse file
    // to the same files folder.
    static void SetUpTestSuite()
    {
        s_temp = std::make_unique<testsupport::TempFolder>("kelidor-hostile");
        s_root = s_temp->path();
        for (const char *folder :
             {"files", "fdrive/books/s/thumbs", "app", "kit", "tool", "target", "save", "elsewhere"})
            fs::create_directories(s_root / folder);
        s_drives = std::make_unique<testsupport::FakeDrives>(s_root / "wine");
        s_drives->map('F', s_root / "fdrive");
        s_opener = std::make_unique<testsupport::RecordingOpener>(s_root / "bin");
        // The book every catalogue entry points to, reached as F:\books\s\7.pdf by the opener and
        // the save reader.
        writeFile(s_root / "fdrive/books/s/7.pdf", "%PDF-1.4 the book\n");
        // The book program is copied into kit, where openerReader runs it beside the book list.
        fs::copy_file(BOOK_PROGRAM, s_root / "kit" / openerName);
        // The files are written once and dropped from memory: each child reads them from disk.
        for (const HostileFile &file : allHostileFiles()) {
            // Files are numbered in order, 0.bin, 1.bin and so on, since the size is taken before
            // the push.
            const fs::path path = s_root / "files" / (std::to_string(s_files.size()) + ".bin");
            writeFile(path, file.bytes);
            s_files.push_back({file.name, path, file.isText});
        }
        // Set last and kept for the whole suite so that every child and every program it starts
        // sees the fake drives' prefix.
        s_prefix = std::make_unique<testsupport::ScopedVariable>("WINEPREFIX", s_drives->prefix().string());
    }
    static void TearDownTestSuite()
    {
        // Undone in reverse order: the variable is restored first and the temporary folder removed
        // last, after the objects living inside it.
        s_prefix.reset();
        s_opener.reset();
        s_drives.reset();
        s_temp.reset();
    }

    // One hostile file as written to disk: name is the row label matched against the expected
    // answers, isText decides whether the three line-file readers also get it.
    struct FileOnDisk {
        std::string name;
        fs::path path;
        bool isText;
    };

    // A message on one line, cut short, the temporary folder shown as <tmp>.
    static std::string gist(const std::string &text) { return shortened(replaced(text, s_root.string(), "<tmp>")); }

    static platform::DriveTable drives() { return s_drives->table(); }

    // kelidor reading data.txt: the catalogue, the books folder with its write-back,
    // and a search and a locate over whatever came out.
    static std::string dataFileReader(const fs::path &file)
    {
        const fs::path data = s_root / "app/data.txt";
        putInPlace(file, data);
        // Read after putting the file in place, so fileFate judges this reading alone.
        const std::string before = readFile(data);
        try {
            browser::DataFile dataFile(data.string());
            const std::string folder = dataFile.resolveBooksFolder(dataFile.line0());
            const browser::Catalogue &catalogue = dataFile.catalogue();
            // The searches and the locate are run only to see they finish without crashing; their
            // results are not looked at.
            browser::findEntries(catalogue, "a b", browser::SearchField::Titles);
            browser::findEntries(catalogue, knownBookName(), browser::SearchField::Authors);
            browser::locateTitle(catalogue, "b1");
            // Counts what the catalogue kept and what it left out: 200000 entry lines give "40000
            // entries (160001 more lines left out)".
            std::string answer = std::to_string(catalogue.entryCount()) + " entries";
            if (catalogue.leftOut() > 0)
                answer += " (" + std::to_string(catalogue.leftOut()) + " more lines left out)";
            answer += "; books folder ";
            answer += platform::windowsFolderExists(folder, drives()) ? folder : std::string("not found");
            return answer + "; " + fileFate(before, readFile(data), "F:\\books\\");
        } catch (const platform::FileError &error) {
            return "error box: " + gist(error.what()) + "; " + fileFate(before, readFile(data), "");
        }
    }

    // book started by the stub of the book "אבגד", with the file as its book list.
    static std::string openerReader(const fs::path &listFile)
    {
        const fs::path list = s_root / "kit" / listName;
        putInPlace(listFile, list);
        s_opener->clear();
        const std::string before = readFile(list);
        // The stub's path is the kit folder with "K ", the book name converted from Windows-1255
        // to UTF-8, and ".exe"; it is the program's only argument.
        const std::string stub = (s_root / "kit" / ("K " + platform::win1255ToUtf8(knownBookName()) + ".exe")).string();

        testsupport::ChildOptions desktop;
        desktop.environment = testsupport::desktopEnvironment(*s_drives, *s_opener, s_root);
        // The working folder is elsewhere, not kit.
        desktop.workFolder = s_root / "elsewhere";
        desktop.timeLimit = std::chrono::seconds(15); // a program still running then hangs
        // The book program runs in its own child with the desktop environment pointing at the fake
        // drives and the recording opener.
        const testsupport::ChildOutcome outcome = testsupport::runChild(s_root / "kit" / openerName, {stub}, desktop);
        if (outcome.timedOut)
            return "HANG (book stopped after 15 s)";
        // The stand-in xdg-open runs detached: give it a moment to write down what it got.
        const std::string &said = outcome.standardError;
        // Only a silent run is expected to open something, so only then does it wait, up to 2 s,
        // for one opening.
        if (said.empty())
            s_opener->waitForOpened(1, std::chrono::milliseconds(0), std::chrono::seconds(2));
        // A signal shows as 128 plus its number, as a shell reports it: a segmentation fault,
        // signal 11, reads "exit 139".
        std::string answer = "exit " + std::to_string(outcome.signal ? 128 + outcome.signal : outcome.exitCode);
        if (!said.empty())
            answer += ", says \"" + gist(said.substr(0, said.size() - 1)) + "\"";
        if (const std::string opened = s_opener->record(); !opened.empty())
            answer += ", opens " + fs::path(opened.substr(0, opened.size() - 1)).lexically_relative(s_root).string();
        return answer + "; " + fileFate(before, readFile(list), "F:\\books\\");
    }

    // parvolin reading the book list beside it and writing the installed copy.
    static std::string integratorReader(const fs::path &listFile)
    {
        // The list is read from tool and the installed copy written to target under the same name.
        const fs::path list = s_root / "tool" / listName, installed = s_root / "target" / listName;
        putInPlace(listFile, list);
        // Removed first so that a copy from an earlier reading cannot pass for this one; if none
        // is written, readFile gives an empty string.
        fs::remove(installed);
        const std::string before = readFile(list);

        // An observer that ignores every report: only the outcome on disk and the book names
        // matter here.
        struct Observer final : integrator::CopyRunObserver {
            void showMessage(const std::string &) override {}
            void stubsStarting(std::size_t) override {}
            void stubWritten(std::string_view, std::size_t, std::size_t) override {}
        } observer;
        integrator::NativeCopyRunFiles files(drives());
        integrator::CopyRun run(files, observer);
        try {
            run.loadBookNames(platform::toWindowsPath(list.string()));
            run.writeBookList(platform::toWindowsPath(list.string()), platform::toWindowsPath(installed.string()),
                              "G:\\");
        } catch (const std::exception &error) {
            return "error box: " + gist(error.what());
        }
        std::string answer = std::to_string(run.bookNames().size()) + " stub names; installed list: ";
        answer += fileFate(before, readFile(installed), "G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\");
        return answer + (readFile(list) == before ? "" : "; SOURCE LIST CHANGED");
    }

    // kelidor's preview decoding the file as a book's thumbnail.
    static std::string thumbnailReader(const fs::path &file)
    {
        const fs::path thumbnail = s_root / "fdrive/books/s/thumbs/7.jpg";
        putInPlace(file, thumbnail);
        // Asks for a 327 x 425 picture; a null image means the decoder refused, and its reason is
        // shown.
        const browser::qt::JpegPicture picture = browser::qt::readJpegFile(thumbnail.string(), QSize(327, 425));
        if (picture.image.isNull())
            return "notice (" + gist(picture.failure) + ")";
        return "picture " + std::to_string(picture.image.width()) + " x " + std::to_string(picture.image.height());
    }

    // kelidor saving a copy of the book whose PDF the file is.
    static std::string saveReader(const fs::path &file)
    {
        const fs::path pdf = s_root / "fdrive/books/s/7.pdf";
        // The hostile file replaces the book's PDF, so the copy that follows reads it as the book.
        putInPlace(file, pdf);
        const std::string title = "Vol.2 No.3";
        const std::string target =
            platform::toWindowsPath((s_root / "save").string()) + "\\" + browser::makeSaveName(title) + ".pdf";
        browser::DesktopSystem system(drives());
        const browser::SaveResult result = browser::SaveRun({{"F:\\books\\s\\7.pdf", target}}, system).run();
        if (!result.error.empty())
            return "error box: " + gist(result.error);
        // The save name is in Windows-1255, so it is converted to UTF-8 to find the copy on disk.
        const fs::path copy = s_root / "save" / platform::win1255ToUtf8(browser::makeSaveName(title) + ".pdf");
        const std::string copied = readFile(copy);
        // The copy is removed so the next reading starts with an empty save folder.
        fs::remove(copy);
        // Compared with the hostile file itself: any difference in bytes reads as "copied,
        // DIFFERENT".
        return std::string(copied == readFile(file) ? "copied, identical" : "copied, DIFFERENT") + " ("
            + std::to_string(copied.size()) + " bytes)";
    }

    static inline std::unique_ptr<testsupport::TempFolder> s_temp;
    static inline fs::path s_root;
    static inline std::unique_ptr<testsupport::FakeDrives> s_drives;
    static inline std::unique_ptr<testsupport::RecordingOpener> s_opener;
    static inline std::unique_ptr<testsupport::ScopedVariable> s_prefix;
    // Hostile files in the order written, filled once in SetUpTestSuite.
    static inline std::vector<FileOnDisk> s_files;
};

// One row of the printed table; peakMemoryKb is in kilobytes as the child reported it.
struct Cell {
    std::string file, reader, answer;
    long peakMemoryKb;
    double seconds;
};

} // namespace

TEST_F(HostileTable, EveryReaderAnswersEveryHostileFileAsDefined)
{
    using Reader = std::string (*)(const fs::path &);
    // Readers that parse lines; they get only the files marked as text.
    const std::vector<std::pair<std::string, Reader>> textReaders = {
        {"kelidor: data.txt", &dataFileReader},
        {"book: book list", &openerReader},
        {"parvolin: book list", &integratorReader},
    };
    // Readers that take any bytes; every file goes to them.
    const std::vector<std::pair<std::string, Reader>> anyFileReaders = {
        {"kelidor: thumbnail", &thumbnailReader},
        {"kelidor: saved copy", &saveReader},
    };

    std::vector<Cell> cells;
    for (const FileOnDisk &file : s_files) {
        std::vector<std::pair<std::string, Reader>> readers = anyFileReaders;
        if (file.isText)
            readers.insert(readers.begin(), textReaders.begin(), textReaders.end());
        for (const auto &[readerName, reader] : readers) {
            // Each reading runs in a child of its own; its answer, or what describe makes of a
            // crash or hang, goes into the table.
            const IsolatedResult result = runIsolated([&, &reader = reader] { return reader(file.path); });
            cells.push_back({file.name, readerName, describe(result), result.peakMemoryKb, result.seconds});
        }
    }

    // Printed as a Markdown table so the output can be read or pasted as it is.
    std::cout << "\n| file | reader | answer | peak memory | time |\n|---|---|---|---|---|\n";
    for (const Cell &cell : cells)
        std::printf("| %s | %s | %s | %ld MB | %.2f s |\n", cell.file.c_str(), cell.reader.c_str(), cell.answer.c_str(),
                    cell.peakMemoryKb / 1024, cell.seconds);
    std::fflush(stdout);

    // What each reader must answer, up to the wording of messages and of the decoder's
    // reasons. (The memory figures hold the pages shared with the parent too.)
    const std::map<std::pair<std::string, std::string>, std::string> expected = {
        {{"empty file", "kelidor: data.txt"}, "error box: קובץ הנתונים ריק"},
        {{"empty file", "book: book list"}, "exit 0, says \"K הפעלה: "},
        {{"empty file", "parvolin: book list"}, "error box: קובץ רשימת הספרים ריק"},
        {{"empty file", "kelidor: thumbnail"}, "notice ("},
        {{"empty file", "kelidor: saved copy"}, "copied, identical"},
        {{"only line breaks", "kelidor: data.txt"},
         "40000 entries (19999 more lines left out); books folder not found; file untouched"},
        {{"only line breaks", "book: book list"}, "exit 1, says \"שגיאה: הספרים לא נמצאו\"; file untouched"},
        {{"only line breaks", "parvolin: book list"},
         "59999 stub names; installed list: line 0 written back, the rest kept"},
        {{"only line breaks", "kelidor: thumbnail"}, "notice ("},
        {{"only line breaks", "kelidor: saved copy"}, "copied, identical"},
        {{"50 MB single line", "kelidor: data.txt"}, "0 entries; books folder not found; file untouched"},
        {{"50 MB single line", "book: book list"}, "exit 1, says \"שגיאה: הספרים לא נמצאו\"; file untouched"},
        {{"50 MB single line", "parvolin: book list"},
         "0 stub names; installed list: line 0 written back, the rest kept"},
        {{"50 MB single line", "kelidor: thumbnail"}, "notice ("},
        {{"50 MB single line", "kelidor: saved copy"}, "copied, identical"},
        {{"200000 entry lines", "kelidor: data.txt"},
         "40000 entries (160001 more lines left out); books folder F:\\books\\; line 0 written back, the rest kept"},
        {{"200000 entry lines", "book: book list"},
         "exit 0, opens fdrive/books/s/7.pdf; line 0 written back, the rest kept"},
        {{"200000 entry lines", "parvolin: book list"},
         "200001 stub names; installed list: line 0 written back, the rest kept"},
        {{"200000 entry lines", "kelidor: thumbnail"}, "notice ("},
        {{"200000 entry lines", "kelidor: saved copy"}, "copied, identical"},
        {{"NUL bytes in the middle", "kelidor: data.txt"},
         "2 entries; books folder F:\\books\\; line 0 written back, the rest kept"},
        {{"NUL bytes in the middle", "book: book list"},
         "exit 1, says \"שגיאה: הספר לא נמצא! / שם הספר: אבגד\"; line 0 written back, the rest kept"},
        {{"NUL bytes in the middle", "parvolin: book list"},
         "2 stub names; installed list: line 0 written back, the rest kept"},
        {{"NUL bytes in the middle", "kelidor: thumbnail"}, "notice ("},
        {{"NUL bytes in the middle", "kelidor: saved copy"}, "copied, identical"},
        {{"bytes undefined in Windows-1255", "kelidor: data.txt"},
         "4 entries; books folder F:\\books\\; line 0 written back, the rest kept"},
        {{"bytes undefined in Windows-1255", "book: book list"},
         "exit 0, opens fdrive/books/s/7.pdf; line 0 written back, the rest kept"},
        {{"bytes undefined in Windows-1255", "parvolin: book list"},
         "4 stub names; installed list: line 0 written back, the rest kept"},
        {{"bytes undefined in Windows-1255", "kelidor: thumbnail"}, "notice ("},
        {{"bytes undefined in Windows-1255", "kelidor: saved copy"}, "copied, identical"},
        {{"JPEG announcing 65535 x 65535", "kelidor: thumbnail"}, "notice ("},
        {{"JPEG announcing 65535 x 65535", "kelidor: saved copy"}, "copied, identical"},
        {{"JPEG announcing 60000 x 60000", "kelidor: thumbnail"}, "notice ("},
        {{"JPEG announcing 60000 x 60000", "kelidor: saved copy"}, "copied, identical"},
        {{"progressive JPEG 7000 x 7000, data cut short", "kelidor: thumbnail"}, "notice ("},
        {{"progressive JPEG 7000 x 7000, data cut short", "kelidor: saved copy"}, "copied, identical"},
        {{"JPEG cut after its header", "kelidor: thumbnail"}, "notice ("},
        {{"JPEG cut after its header", "kelidor: saved copy"}, "copied, identical"},
        {{"PNG renamed .jpg", "kelidor: thumbnail"}, "notice ("},
        {{"PNG renamed .jpg", "kelidor: saved copy"}, "copied, identical"},
        {{"zero-byte PDF", "kelidor: thumbnail"}, "notice ("},
        {{"zero-byte PDF", "kelidor: saved copy"}, "copied, identical"},
    };
    for (const Cell &cell : cells) {
        const auto wanted = expected.find({cell.file, cell.reader});
        // Every pair must have an answer; a new hostile file or reader without one stops the test
        // here.
        ASSERT_NE(wanted, expected.end()) << cell.file << " / " << cell.reader;
        // A prefix match, so "notice (" accepts any decoder reason and "exit 0, says ..." any
        // wording after the program name.
        EXPECT_TRUE(cell.answer.starts_with(wanted->second))
            << cell.file << " / " << cell.reader << ": " << cell.answer << "\nwanted: " << wanted->second;
        // Below 1 GB, that is 1048576 KB, per reading.
        EXPECT_LT(cell.peakMemoryKb, 1024 * 1024) << cell.file << " / " << cell.reader; // sanitizers included
    }
}

// Files that are not files: a FIFO nobody writes to, an endless device, and a thumbnail
// bigger than any picture the decoder accepts. Each reader refuses them at once instead
// of waiting forever or reading without end.
TEST_F(HostileTable, EveryReaderRefusesFilesThatAreNotFiles)
{
    const fs::path fifo = s_root / "files/fifo";
    // The FIFO has no writer, so a reader that opens it for reading and waits would block forever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = s_root / "files/zero";
    // A symbolic link to an endless device: reading it never reaches an end of file.
    fs::create_symlink("/dev/zero", zero);
    const fs::path huge = s_root / "files/huge";
    {
        std::ofstream out(huge, std::ios::binary);
        const std::string start = smallJpeg(8, 8);
        // The last two bytes, the JPEG end marker, are left off so the bytes after the header pass
        // for image data.
        out << start.substr(0, start.size() - 2); // no end marker: the rest is "data"
    }
    // Extends the file with zeros to 3 << 30 = 3221225472 bytes; the added part is sparse and
    // takes no disk space.
    fs::resize_file(huge, std::uintmax_t{3} << 30); // 3 GB, sparse: takes no disk

    using Reader = std::string (*)(const fs::path &);
    // The FIFO and the link go to every reader; the sparse file only to the thumbnail, the one
    // reader it is built for.
    const std::vector<std::tuple<std::string, fs::path, std::vector<std::pair<std::string, Reader>>>> rows = {
        {"FIFO",
         fifo,
         {{"kelidor: data.txt", &dataFileReader},
          {"book: book list", &openerReader},
          {"parvolin: book list", &integratorReader},
          {"kelidor: thumbnail", &thumbnailReader},
          {"kelidor: saved copy", &saveReader}}},
        {"link to /dev/zero",
         zero,
         {{"kelidor: data.txt", &dataFileReader},
          {"book: book list", &openerReader},
          {"parvolin: book list", &integratorReader},
          {"kelidor: thumbnail", &thumbnailReader},
          {"kelidor: saved copy", &saveReader}}},
        {"3 GB thumbnail", huge, {{"kelidor: thumbnail", &thumbnailReader}}},
    };
    std::cout << "\n| file | reader | answer | peak memory | time |\n|---|---|---|---|---|\n";
    for (const auto &[fileName, path, readers] : rows) {
        for (const auto &[readerName, reader] : readers) {
            // The readers copy the file into place: here it is put there as it is.
            const IsolatedResult result = runIsolated([&, reader = reader, &path = path] { return reader(path); }, 20);
            const std::string answer = describe(result);
            std::printf("| %s | %s | %s | %ld MB | %.2f s |\n", fileName.c_str(), readerName.c_str(), answer.c_str(),
                        result.peakMemoryKb / 1024, result.seconds);
            std::fflush(stdout);
            // The reading must end on its own, neither hanging nor killed.
            EXPECT_TRUE(result.finished) << fileName << " / " << readerName << ": " << answer;
            // Below 256 MB, that is 262144 KB, a quarter of the limit in the first test.
            EXPECT_LT(result.peakMemoryKb, 256 * 1024) << fileName << " / " << readerName;
        }
    }
}
