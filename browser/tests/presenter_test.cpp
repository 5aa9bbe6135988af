// The browser's behaviour through its presenter, with a fake window and an in-memory
// system: the collection on drive F, saves into drive D. Only data.txt lies on disk.
#include "fakesystem.h"

#include "browser/core/browserpresenter.h"
#include "browser/core/windowtexts.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "tests/support/tempfolder.h"
#include "tests/support/windowthread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>
#include <set>

using namespace browser;
using browser::testing::FakeSystem;

namespace {

using Rows = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

// Draws nothing: keeps the list's state as a list box would and logs what it was asked.
// Like a real list it tells a change of current row even when the program made it, and
// its current row follows a press or a drag. Posted calls wait until the test pumps
// them, as a window's event loop would run them.
class FakeView final : public BrowserView {
public:
    explicit FakeView(const FakeSystem &system) : m_system(system) {}

    BrowserPresenter *presenter = nullptr;
    std::string folder;
    int current = -1;
    std::vector<int> selected;
    std::optional<bool> flexibleShown; // the check box, once the presenter set it
    std::string searchedShown;         // the text searched instead of the one typed
    int topRow = 0;
    Names messages;     // "caption|text"
    Names previews;     // the thumbnail file's name, or "notice"
    Names descriptions; // what a screen reader was told the preview shows
    std::optional<std::string> saveAnswer;
    int dialogs = 0;
    Names dialogPlaces; // "folder|name" of each save dialog ("-": no folder)
    Names saveLog;
    Names said;                                      // what a screen reader was told as an outcome
    FocusControl focused = FocusControl::SaveButton; // the reader pressed it

    std::string booksFolderText() const override { return folder; }
    void setBooksFolderText(const std::string &text) override { folder = text; }
    void setFlexibleSearchChecked(bool on) override { flexibleShown = on; }
    void showSearchedText(const std::string &win1255) override { searchedShown = win1255; }
    FocusControl focusedControl() const override { return focused; }
    void moveFocus(FocusControl control) override
    {
        if (control == FocusControl::SaveButton || control == FocusControl::CancelSaveButton)
            focused = control;
        saveLog.push_back(control == FocusControl::SaveButton             ? "keys to save"
                              : control == FocusControl::CancelSaveButton ? "keys to cancel"
                                                                          : "keys nowhere");
    }
    int currentRow() const override { return current; }
    std::vector<int> selectedRows() const override { return selected; }
    void refillList() override
    {
        current = -1;
        selected.clear();
    }
    void makeRowCurrent(int row) override { setCurrent(row); }
    void scrollRowToTop(int row) override { topRow = row; }
    void scrollToTop() override { topRow = 0; }
    void selectNone() override { selected.clear(); }
    void selectAllRows() override
    {
        selected.resize(presenter->rows().size());
        std::iota(selected.begin(), selected.end(), 0);
    }
    void announce(const std::string &text) override
    {
        said.push_back(text);
        saveLog.push_back("said " + text);
    }
    bool showThumbnail(const std::string &nativePath) override
    {
        if (!m_system.fileExists(nativePath))
            return false;
        previews.push_back(nativePath.substr(nativePath.rfind('\\') + 1));
        return true;
    }
    void showNoPictureNotice() override { previews.push_back("notice"); }
    void describePreview(const std::string &text) override { descriptions.push_back(text); }
    void showMessage(const std::string &caption, const std::string &text, MessageIcon) override
    {
        messages.push_back(caption + "|" + text);
        saveLog.push_back("message");
    }
    std::optional<std::string> askSaveFile(const std::optional<std::string> &place, const std::string &name) override
    {
        ++dialogs;
        dialogPlaces.push_back(place.value_or("-") + "|" + name);
        return saveAnswer;
    }
    void showAbout(const std::string &, double) override {}
    void saveStarted(int total) override { saveLog.push_back("started " + std::to_string(total)); }
    void showSaveProgress(int done, int total) override
    {
        saveLog.push_back(std::to_string(done) + "/" + std::to_string(total));
    }
    void saveEnded() override { saveLog.push_back("ended"); }
    void showSaveOutcome(const std::string &text) override { saveLog.push_back("shown " + text); }
    void postToWindowThread(std::function<void()> call) override { m_windowThread.post(std::move(call)); }

    // Runs posted calls until done() holds; false when nothing came for ten seconds.
    bool pumpUntil(const std::function<bool()> &done) { return m_windowThread.runUntil(done); }

    // The user: keys move the current row; the mouse's left button on a row (-1: below
    // the rows) goes down, moves and comes up, as each kit tells it.
    void key(int row) { setCurrent(row); }
    void press(int row)
    {
        presenter->listMousePressed(row);
        if (row >= 0)
            setCurrent(row);
    }
    void drag(int row)
    {
        presenter->listMouseMoved(row);
        if (row >= 0)
            setCurrent(row);
    }
    void release(int row) { presenter->listMouseReleased(row); }
    void doubleClick(int row)
    {
        press(row);
        release(row);
        presenter->listDoubleClicked();
        release(row);
    }

private:
    void setCurrent(int row)
    {
        const int previous = std::exchange(current, row);
        if (row != previous)
            presenter->currentRowChanged(row, previous);
    }

    const FakeSystem &m_system;
    testsupport::WindowThread m_windowThread;
};

struct Book {
    int id;
    std::string title, author;
    bool thumbnail;
};

// Sorted by title; the ids are the thumbnails' names.
const std::vector<Book> books = {
    {10, "apple pie", "Baker", true},   {11, "apple tart", "Smith", true}, {12, "banana", "Baker", true},
    {13, "cherry pie", "Jones", false}, {14, "date", "Smith", true},
};

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    // A fresh system, window and presenter over the five books, with the reader's
    // choices in settings (null: none).
    void fresh(platform::Settings *settings = nullptr, const std::vector<Book> &list = books)
    {
        m_presenter.reset();
        m_systemObject = std::make_unique<FakeSystem>();
        m_viewObject = std::make_unique<FakeView>(*m_systemObject);
        system().drives = {'C', 'D', 'F'};
        system().addFolder("C:\\");
        system().addFolder("D:\\out\\");
        std::string data = "F:\\\r\n";
        for (const Book &book : list) {
            const std::string id = std::to_string(book.id);
            data += id + "\t" + book.title + "\ts\t" + book.author + "\r\n";
            system().addFile("F:\\s\\" + id + ".pdf", "book " + id);
            if (book.thumbnail)
                system().addFile("F:\\s\\thumbs\\" + id + ".jpg", "jpeg");
        }
        platform::writeFileAtomically(m_dataPath, data);
        m_data = std::make_unique<DataFile>(m_dataPath);
        m_presenter = std::make_unique<BrowserPresenter>(*m_data, view(), system(), settings);
        view().presenter = m_presenter.get();
        m_presenter->start();
    }

    // Saves the selected rows from the current one into the answer's folder and waits
    // for the run's end.
    void save(const std::optional<std::string> &answer)
    {
        view().saveAnswer = answer;
        m_presenter->savePressed();
        ASSERT_TRUE(view().pumpUntil([this] { return !m_presenter->saveRunning(); })) << "the save never ended";
    }

    FakeSystem &system() { return *m_systemObject; }
    FakeView &view() { return *m_viewObject; }

    testsupport::TempFolder m_temp{"kelidor-presenter"};
    const std::string m_dataPath = m_temp.at("data.txt");
    std::unique_ptr<FakeSystem> m_systemObject;
    std::unique_ptr<FakeView> m_viewObject;
    std::unique_ptr<DataFile> m_data;
    std::unique_ptr<BrowserPresenter> m_presenter;
};

TEST_F(PresenterTest, StartListsAllBooksWithTheFirstCurrentAndNoPreview)
{
    EXPECT_EQ(view().folder, "F:\\");
    EXPECT_EQ(m_presenter->rows(), (Rows{0, 1, 2, 3, 4}));
    EXPECT_EQ(view().current, 0);
    EXPECT_TRUE(m_presenter->allBooksShown());
    EXPECT_TRUE(view().previews.empty());
    EXPECT_TRUE(view().messages.empty());
}

TEST_F(PresenterTest, StartFindsTheBooksOnAnotherDriveAndWritesItBack)
{
    platform::writeFileAtomically(m_dataPath, "X:\\\r\n10\tapple pie\ts\tBaker\r\n");
    DataFile data(m_dataPath);
    BrowserPresenter presenter(data, view(), system());
    view().presenter = &presenter;
    presenter.start();
    EXPECT_EQ(view().folder, "F:\\");
    EXPECT_EQ(system().file(m_dataPath).value_or("none"), "F:\\\r\n10\tapple pie\ts\tBaker\r\n");
}

// Each case: what the user does, then the rows listed, the current and top rows, the
// previews read on the way and the messages shown.
TEST_F(PresenterTest, SearchNoResultAndLocate)
{
    struct Case {
        const char *name;
        std::function<void(BrowserPresenter &)> act;
        Rows rows;
        int current;
        int top;
        Names previews;
        Names messages;
        bool allBooks;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"search in titles", [](auto &p) { p.searchPressed("pie", SearchField::Titles); }, {0, 3}, 0, 0, {"10.jpg"}, {}, false},
        {"search in authors", [](auto &p) { p.searchPressed("Smith", SearchField::Authors); }, {1, 4}, 0, 0, {"11.jpg"}, {}, false},
        {"Enter in the search box searches",
         [](auto &p) { p.searchBoxKeyDown(Key::Enter, "banana", SearchField::Titles); }, {2}, 0, 0, {"12.jpg"}, {}, false},
        {"other keys down do not search",
         [](auto &p) { p.searchBoxKeyDown(Key::Other, "banana", SearchField::Titles); }, {0, 1, 2, 3, 4}, 0, 0, {}, {}, true},
        {"an empty search does nothing", [](auto &p) { p.searchPressed("", SearchField::Titles); }, {0, 1, 2, 3, 4}, 0, 0, {}, {}, true},
        {"no result: all books at the nearest title, its notice",
         [](auto &p) { p.searchPressed("cherry", SearchField::Authors); }, {0, 1, 2, 3, 4}, 3, 3, {"notice"},
         {"Ondarel|לא נמצאה כל תוצאה"}, true},
        {"typing locates", [](auto &p) { p.searchBoxKeyUp(Key::Other, "ban"); }, {0, 1, 2, 3, 4}, 2, 2, {"12.jpg"}, {}, true},
        {"past every title: the last", [](auto &p) { p.searchBoxKeyUp(Key::Other, "zzz"); }, {0, 1, 2, 3, 4}, 4, 4, {"14.jpg"}, {}, true},
        {"Enter released does not locate", [](auto &p) { p.searchBoxKeyUp(Key::Enter, "ban"); }, {0, 1, 2, 3, 4}, 0, 0, {}, {}, true},
        {"typing does not locate among results",
         [](auto &p) {
             p.searchPressed("a", SearchField::Titles);
             p.searchBoxKeyUp(Key::Other, "date");
         },
         {0, 1, 2, 4}, 0, 0, {"10.jpg"}, {}, false},
        {"all books after a search: row 0, the preview kept",
         [](auto &p) {
             p.searchPressed("date", SearchField::Titles);
             p.allBooksPressed();
             p.searchBoxKeyUp(Key::Other, "apple t");
         },
         {0, 1, 2, 3, 4}, 1, 1, {"14.jpg", "11.jpg"}, {}, true},
        {"after a search without result typing locates again",
         [](auto &p) {
             p.searchPressed("cherry", SearchField::Authors);
             p.searchBoxKeyUp(Key::Other, "b");
         },
         {0, 1, 2, 3, 4}, 2, 2, {"notice", "12.jpg"}, {"Ondarel|לא נמצאה כל תוצאה"}, true},
        {"the search box erased: row 0 at the top",
         [](auto &p) {
             p.searchBoxKeyUp(Key::Other, "ban");
             p.searchBoxKeyUp(Key::Other, "");
         },
         {0, 1, 2, 3, 4}, 0, 0, {"12.jpg", "10.jpg"}, {}, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter->allBooksPressed();
        view().previews.clear();
        view().messages.clear();
        view().topRow = 0;
        c.act(*m_presenter);
        EXPECT_EQ(m_presenter->rows(), c.rows);
        EXPECT_EQ(view().current, c.current);
        EXPECT_EQ(view().topRow, c.top);
        EXPECT_TRUE(view().selected.empty());
        EXPECT_EQ(view().previews, c.previews);
        EXPECT_EQ(view().messages, c.messages);
        EXPECT_EQ(m_presenter->allBooksShown(), c.allBooks);
    }
}

// The mouse on the list, from all books with row 0 current: which previews are read
// and which books open. A press and a release on one row with no move to another row
// in between is a click; a click reads the row's preview unless its press just did.
TEST_F(PresenterTest, ClicksDragsAndDoubleClicks)
{
    struct Case {
        const char *name;
        std::function<void(FakeView &)> act;
        int current;
        Names previews;
        Names opened;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a click on another row reads it once", [](FakeView &v) { v.press(2); v.release(2); }, 2, {"12.jpg"}, {}},
        {"a click on the current row reads it again", [](FakeView &v) { v.press(0); v.release(0); }, 0, {"10.jpg"}, {}},
        {"a click, then the same row again",
         [](FakeView &v) { v.press(2); v.release(2); v.press(2); v.release(2); }, 2, {"12.jpg", "12.jpg"}, {}},
        {"a drag reads every row it reaches and clicks nothing",
         [](FakeView &v) { v.press(1); v.drag(2); v.drag(4); v.release(4); }, 4, {"11.jpg", "12.jpg", "14.jpg"}, {}},
        {"a drag out of the list and back is no click",
         [](FakeView &v) { v.press(0); v.drag(-1); v.drag(0); v.release(0); }, 0, {}, {}},
        {"a release on another row is no click", [](FakeView &v) { v.press(0); v.release(1); }, 0, {}, {}},
        {"a press below the rows is no click", [](FakeView &v) { v.press(-1); v.release(-1); }, 0, {}, {}},
        {"the click after a drag reads its row", [](FakeView &v) { v.press(1); v.drag(3); v.release(3); v.press(3); v.release(3); },
         3, {"11.jpg", "notice", "notice"}, {}},
        {"a double click opens the book it clicked, read once",
         [](FakeView &v) { v.doubleClick(2); }, 2, {"12.jpg"}, {"F:\\s\\12.pdf"}},
        {"a double click below the rows opens the current book",
         [](FakeView &v) { v.doubleClick(-1); }, 0, {}, {"F:\\s\\10.pdf"}},
        {"keys read every row they reach", [](FakeView &v) { v.key(3); v.key(4); }, 4, {"notice", "14.jpg"}, {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter->allBooksPressed();
        view().previews.clear();
        const std::size_t openedBefore = system().opened().size();
        c.act(view());
        EXPECT_EQ(view().current, c.current);
        EXPECT_EQ(view().previews, c.previews);
        const Names opened = system().opened();
        EXPECT_EQ(Names(opened.begin() + static_cast<std::ptrdiff_t>(openedBefore), opened.end()), c.opened);
    }
    // A refill's first current row reads nothing.
    view().previews.clear();
    m_presenter->searchPressed("pie", SearchField::Titles);
    m_presenter->allBooksPressed();
    EXPECT_EQ(view().previews, Names{"10.jpg"}) << "only the search's own preview";
}

TEST_F(PresenterTest, OpeningTellsAMissingBookAndAMissingViewer)
{
    system().removeFile("F:\\s\\12.pdf");
    view().current = 2;
    m_presenter->listKeyDown(Key::Enter);
    ASSERT_EQ(view().messages.size(), 1u);
    EXPECT_EQ(view().messages[0].rfind("Ondarel|הספר לא נמצא:\n", 0), 0u);
    EXPECT_NE(view().messages[0].find("F:\\s\\12.pdf"), std::string::npos);
    m_presenter->listKeyDown(Key::Other);
    EXPECT_EQ(view().messages.size(), 1u);
    EXPECT_TRUE(system().opened().empty());

    system().shellAnswer = platform::ShellOpen::NoProgram;
    view().current = 1;
    m_presenter->openPressed();
    ASSERT_EQ(view().messages.size(), 2u);
    EXPECT_EQ(view().messages[1].rfind("Ondarel|לא נמצאה תוכנה לפתיחת הספר", 0), 0u);
    EXPECT_EQ(system().opened(), Names{"F:\\s\\11.pdf"});

    // On Windows the shell has told the reader itself: no box of ours on top of its own.
    system().shellAnswer = platform::ShellOpen::ToldByShell;
    m_presenter->openPressed();
    EXPECT_EQ(view().messages.size(), 2u);
}

// What opens is the book of the current row, whatever else is selected and whatever the
// list shows, from the books folder as the field reads at that moment.
TEST_F(PresenterTest, OpeningTakesTheCurrentRowsBookFromTheFolderInTheField)
{
    view().selected = {0, 2, 4};
    view().current = 2;
    m_presenter->listKeyDown(Key::Enter);
    EXPECT_EQ(system().opened(), Names{"F:\\s\\12.pdf"});

    // A search's row opens its own book, not the one of that row among all books.
    m_presenter->searchPressed("Smith", SearchField::Authors);
    view().current = 1;
    m_presenter->openPressed();
    EXPECT_EQ(system().opened().back(), "F:\\s\\14.pdf");

    // The folder typed into the field, also for the thumbnail.
    system().addFile("C:\\other\\s\\10.pdf", "elsewhere");
    view().folder = "C:\\other\\";
    m_presenter->allBooksPressed();
    m_presenter->openPressed();
    EXPECT_EQ(system().opened().back(), "C:\\other\\s\\10.pdf");
    view().previews.clear();
    m_presenter->showPreview();
    EXPECT_EQ(view().previews, Names{"notice"});

    // A drive that is not there holds no book.
    view().folder = "Q:\\books\\";
    m_presenter->openPressed();
    EXPECT_EQ(system().opened().size(), 3u);
    ASSERT_EQ(view().messages.size(), 1u);
    EXPECT_EQ(view().messages[0].rfind("Ondarel|הספר לא נמצא:\n", 0), 0u) << view().messages[0];
}

// An empty catalogue: nothing to locate, open or preview, and a search finds nothing.
TEST_F(PresenterTest, AnEmptyCatalogueLocatesAndOpensNothing)
{
    fresh(nullptr, {});
    EXPECT_TRUE(m_presenter->rows().empty());
    EXPECT_EQ(view().current, -1);
    m_presenter->searchBoxKeyUp(Key::Other, "ab");
    m_presenter->listKeyDown(Key::Enter);
    m_presenter->openPressed();
    EXPECT_EQ(view().current, -1);
    EXPECT_TRUE(view().previews.empty());
    EXPECT_TRUE(view().messages.empty());
    EXPECT_TRUE(system().opened().empty());

    m_presenter->searchBoxKeyDown(Key::Enter, "ab", SearchField::Titles);
    EXPECT_EQ(view().messages, Names{"Ondarel|לא נמצאה כל תוצאה"});
    EXPECT_TRUE(m_presenter->rows().empty());
    m_presenter->showPreview();
    EXPECT_EQ(view().previews, Names{"notice"});
}

TEST_F(PresenterTest, SaveCopiesTheSelectedRowsFromTheCurrentOne)
{
    struct Case {
        const char *name;
        int current;
        std::vector<int> selected;
        Names targets;
    };
    const std::vector<Case> cases = {
        {"block below the current row", 1, {1, 2, 3}, {"apple tart", "banana", "cherry pie"}},
        {"block above the current row", 3, {1, 2, 3}, {"cherry pie", "banana", "apple tart"}},
        {"scattered rows", 3, {0, 3, 4}, {"cherry pie", "date", "apple pie"}},
        {"current row not selected", 4, {1, 2}, {"banana", "apple tart"}},
        {"nothing selected", 2, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view().current = c.current;
        view().selected = c.selected;
        Names targets;
        for (const SaveCopy &copy : m_presenter->saveCopies("D:\\x\\")) {
            const std::string title = copy.target.substr(5, copy.target.size() - 9);
            targets.push_back(title);
            const Book &book =
                *std::find_if(books.begin(), books.end(), [&](const Book &b) { return b.title == title; });
            EXPECT_EQ(copy.source, "F:\\s\\" + std::to_string(book.id) + ".pdf");
            EXPECT_EQ(copy.target, "D:\\x\\" + title + ".pdf");
        }
        EXPECT_EQ(targets, c.targets);
    }
    // The rows of a search result save their own books.
    m_presenter->searchPressed("Smith", SearchField::Authors);
    view().selected = {1};
    const auto copies = m_presenter->saveCopies("D:\\");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].source, "F:\\s\\14.pdf");
}

// A save of all five books, and what the user or the files do while its third copy is
// under way: the run's log, the books saved whole, the messages.
TEST_F(PresenterTest, SaveRunsOnItsOwnThreadAndStopsBetweenTwoBooks)
{
    struct Case {
        const char *name;
        std::function<void(BrowserPresenter &)> duringThirdCopy; // nothing: the run goes on
        const char *missingBook;                                 // its source is gone
        Names log;
        Names saved;
    };
    const Names all = {"apple pie.pdf", "apple tart.pdf", "banana.pdf", "cherry pie.pdf", "date.pdf"};
    const Names firstThree = {"apple pie.pdf", "apple tart.pdf", "banana.pdf"};
    // clang-format off
    const std::string allSaved = "השמירה הסתיימה: נשמרו 5 ספרים";
    const std::string threeSaved = "השמירה נעצרה: נשמרו 3 ספרים מתוך 5";
    const std::string twoSaved = "השמירה נעצרה: נשמרו 2 ספרים מתוך 5";
    const auto ended = [](const std::string &progress, const std::string &outcome) {
        return Names{"started 5", "keys to cancel", progress, "ended", "keys to save", "shown " + outcome, "said " + outcome};
    };
    const std::vector<Case> cases = {
        {"the whole run", nullptr, nullptr, ended("5/5", allSaved), all},
        {"Esc stops it after the copy in hand",
         [](BrowserPresenter &p) { p.escapePressed(); }, nullptr, ended("3/5", threeSaved), firstThree},
        {"the cancel button stops it after the copy in hand",
         [](BrowserPresenter &p) { p.cancelSavePressed(); }, nullptr, ended("3/5", threeSaved), firstThree},
        {"a second save waits for the first",
         [](BrowserPresenter &p) { p.savePressed(); }, nullptr, ended("5/5", allSaved), all},
        {"a file chosen for another save meanwhile starts nothing",
         [](BrowserPresenter &p) { p.saveChosen("D:\\other\\x.pdf"); }, nullptr, ended("5/5", allSaved), all},
        {"a failure stops it and is told once the window is usable",
         nullptr, "F:\\s\\12.pdf", [&] { Names log = ended("2/5", twoSaved); log.push_back("message"); return log; }(),
         {"apple pie.pdf", "apple tart.pdf"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.missingBook)
            system().removeFile(c.missingBook);
        if (c.duringThirdCopy)
            system().holdCopy(3);
        view().current = 0;
        view().selected = {0, 1, 2, 3, 4};
        view().saveAnswer = "D:\\out\\all.pdf";
        m_presenter->savePressed();
        if (c.duringThirdCopy) {
            ASSERT_TRUE(system().waitForHeldCopy());
            EXPECT_TRUE(m_presenter->saveRunning());
            c.duringThirdCopy(*m_presenter);
            system().releaseCopy();
        }
        ASSERT_TRUE(view().pumpUntil([this] { return !m_presenter->saveRunning(); })) << "the save never ended";
        // Progress in between comes a few times a second at most (how many depends on
        // the run's speed); the last state is always shown, and the end said.
        Names log = view().saveLog;
        for (std::size_t i = 1; i + 1 < log.size();)
            if (log[i].find('/') != std::string::npos && log[i + 1].find('/') != std::string::npos)
                log.erase(log.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(system().filesIn("D:\\out\\"), c.saved);
        EXPECT_EQ(system().file("D:\\out\\apple tart.pdf").value_or("none"), "book 11");
        EXPECT_EQ(view().dialogs, 1);
        if (c.missingBook) {
            ASSERT_EQ(view().messages.size(), 1u);
            EXPECT_EQ(view().messages[0].rfind("Ondarel|", 0), 0u);
            EXPECT_NE(view().messages[0].find("12.pdf"), std::string::npos) << view().messages[0];
        } else {
            EXPECT_TRUE(view().messages.empty());
        }
    }
}

// A run's progress is shown at most a few times a second however fast its copies go,
// and its end always.
TEST_F(PresenterTest, AFastSaveShowsItsProgressAFewTimesASecond)
{
    constexpr int bookCount = 2000;
    std::string data = "F:\\\r\n";
    for (int k = 0; k < bookCount; ++k) {
        data += std::to_string(1000 + k) + "\tbook " + std::to_string(k) + "\ts\tx\r\n";
        system().addFile("F:\\s\\" + std::to_string(1000 + k) + ".pdf", "b");
    }
    platform::writeFileAtomically(m_dataPath, data);
    m_data = std::make_unique<DataFile>(m_dataPath);
    m_presenter = std::make_unique<BrowserPresenter>(*m_data, view(), system());
    view().presenter = m_presenter.get();
    m_presenter->start();
    view().current = 0;
    view().selected.resize(bookCount);
    std::iota(view().selected.begin(), view().selected.end(), 0);
    const auto began = std::chrono::steady_clock::now();
    save("D:\\out\\all.pdf");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const auto shown = std::count_if(view().saveLog.begin(), view().saveLog.end(),
                                     [](const std::string &entry) { return entry.find('/') != std::string::npos; });
    EXPECT_LE(shown, 2 + static_cast<long>(seconds * 4)) << seconds << " s";
    EXPECT_EQ(view().saveLog.back(), "said השמירה הסתיימה: נשמרו 2000 ספרים");
}

TEST_F(PresenterTest, ASearchAndSelectingAllSayHowManyBooks)
{
    m_presenter->searchPressed("pie", SearchField::Titles);
    m_presenter->selectAllPressed();
    EXPECT_EQ(view().said, (Names{"נמצאו 2 ספרים", "נבחרו 2 ספרים"}));
    EXPECT_EQ(view().selected, (std::vector<int>{0, 1}));
    m_presenter->searchPressed("date", SearchField::Titles);
    EXPECT_EQ(view().said.back(), "נמצא ספר אחד");
    // No result is a message of its own, not a count.
    view().said.clear();
    m_presenter->searchPressed("zzz", SearchField::Titles);
    EXPECT_TRUE(view().said.empty());
}

// Books of one title, all saved: each copy under a name of its own, a file already in
// the folder replaced as ever.
TEST_F(PresenterTest, BooksOfOneTitleAreSavedUnderNamesOfTheirOwn)
{
    fresh(nullptr, {{1, "psalms", "A", false}, {2, "psalms", "B", false}, {3, "x", "C", false}});
    system().addFile("D:\\out\\psalms.pdf", "older");
    view().current = 0;
    view().selected = {0, 1, 2};
    save("D:\\out\\all.pdf");
    EXPECT_EQ(system().filesIn("D:\\out\\"), (Names{"psalms (2).pdf", "psalms.pdf", "x.pdf"}));
    std::multiset<std::string> saved;
    for (const char *name : {"psalms.pdf", "psalms (2).pdf", "x.pdf"})
        saved.insert(system().file(std::string("D:\\out\\") + name).value_or("none"));
    EXPECT_EQ(saved, (std::multiset<std::string>{"book 1", "book 2", "book 3"}));
    EXPECT_TRUE(view().messages.empty());
}

TEST_F(PresenterTest, EscWithoutASaveDoesNothing)
{
    view().selected = {0, 1};
    m_presenter->escapePressed();
    save("D:\\out\\all.pdf");
    EXPECT_EQ(system().filesIn("D:\\out\\"), (Names{"apple pie.pdf", "apple tart.pdf"}));
}

// Only the folder of the dialog's answer is kept, for the next dialog; the copies are
// named after their titles whatever name it gave.
TEST_F(PresenterTest, TheNextSaveDialogOpensWhereTheLastSaveWent)
{
    view().selected = {1};
    view().current = 1;
    save("D:\\out\\mine.pdf");
    save(std::nullopt); // cancelled: nothing copied, the folder kept
    system().addFolder("D:\\other\\");
    save("D:\\other\\x.pdf");
    system().drives.erase('D'); // the drive went away: the dialog opens where it likes
    save(std::nullopt);
    EXPECT_EQ(view().dialogPlaces, (Names{"C:\\|all.pdf", "D:\\out\\|all.pdf", "D:\\out\\|all.pdf", "-|all.pdf"}));
    EXPECT_EQ(system().filesIn("D:\\out\\"), Names{"apple tart.pdf"});
    EXPECT_EQ(system().filesIn("D:\\other\\"), Names{"apple tart.pdf"});
    const std::string one = "השמירה הסתיימה: נשמר ספר אחד";
    const Names run = {"started 1", "keys to cancel", "1/1", "ended", "keys to save", "shown " + one, "said " + one};
    Names twice = run;
    twice.insert(twice.end(), run.begin(), run.end());
    EXPECT_EQ(view().saveLog, twice);
}

// The keys go to the cancel button as the run starts, and back to the save button as it
// ends, before the cancel button is hidden; unless the reader took them elsewhere meanwhile.
TEST_F(PresenterTest, TheKeysFollowTheSaveRunUnlessTheReaderTookThemElsewhere)
{
    struct Case {
        const char *name;
        FocusControl duringRun;
        FocusControl atEnd;
        bool movedBack;
    };
    const std::vector<Case> cases = {
        {"left on the cancel button", FocusControl::CancelSaveButton, FocusControl::SaveButton, true},
        {"on no control", FocusControl::None, FocusControl::SaveButton, true},
        {"taken to the list", FocusControl::Other, FocusControl::Other, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        system().holdCopy(1);
        view().selected = {0, 1};
        view().saveAnswer = "D:\\out\\all.pdf";
        m_presenter->savePressed();
        ASSERT_TRUE(system().waitForHeldCopy());
        EXPECT_EQ(view().focused, FocusControl::CancelSaveButton);
        view().focused = c.duringRun;
        system().releaseCopy();
        ASSERT_TRUE(view().pumpUntil([this] { return !m_presenter->saveRunning(); })) << "the save never ended";
        EXPECT_EQ(view().focused, c.atEnd);
        const Names &log = view().saveLog;
        const auto ended = std::find(log.begin(), log.end(), "ended");
        ASSERT_NE(ended, log.end());
        EXPECT_EQ(ended + 1 != log.end() && ended[1] == "keys to save", c.movedBack);
        EXPECT_EQ(std::count(log.begin(), log.end(), "keys to save"), c.movedBack ? 1 : 0);
    }
}

TEST_F(PresenterTest, ClosingDuringASaveStopsItWithoutWaitingForTheWindow)
{
    system().holdCopy(2);
    view().current = 0;
    view().selected = {0, 1, 2, 3, 4};
    view().saveAnswer = "D:\\out\\all.pdf";
    m_presenter->savePressed();
    ASSERT_TRUE(system().waitForHeldCopy());
    m_presenter->closing();
    system().releaseCopy();
    m_presenter.reset(); // the window goes: nothing posted is run any more
    EXPECT_EQ(system().filesIn("D:\\out\\"), (Names{"apple pie.pdf", "apple tart.pdf"}));
}

// The flexible search box decides which search runs; the no-result box and the nearest
// title take the text as typed, as the exact search does.
TEST_F(PresenterTest, TheFlexibleSearchBoxSelectsTheSearch)
{
    struct Case {
        const char *name;
        bool flexible;
        std::function<void(BrowserPresenter &)> act;
        Rows rows;
        int current;
        Names messages;
    };
    const Names noResult = {"Ondarel|לא נמצאה כל תוצאה"};
    // clang-format off
    const std::vector<Case> cases = {
        {"exact: case counts", false, [](auto &p) { p.searchPressed("PIE", SearchField::Titles); }, {0, 1, 2, 3, 4}, 0, noResult},
        {"flexible: case folded", true, [](auto &p) { p.searchPressed("PIE", SearchField::Titles); }, {0, 3}, 0, {}},
        {"flexible: Enter, punctuation dropped",
         true, [](auto &p) { p.searchBoxKeyDown(Key::Enter, "ba-na-na.", SearchField::Titles); }, {2}, 0, {}},
        {"flexible: authors", true, [](auto &p) { p.searchPressed("SMITH", SearchField::Authors); }, {1, 4}, 0, {}},
        {"flexible searches the text without its marks",
         true, [](auto &p) { p.searchPressed(SearchText("t?rt", "tart"), SearchField::Titles); }, {1}, 0, {}},
        {"exact searches the text as typed",
         false, [](auto &p) { p.searchPressed(SearchText("tart", "t?rt"), SearchField::Titles); }, {1}, 0, {}},
        // The text searched, "bx", would stand at row 3; as typed, "cherry!" comes after "cherry pie".
        {"flexible, no result: the nearest title to the text as typed",
         true, [](auto &p) { p.searchPressed(SearchText("cherry!", "bx"), SearchField::Authors); }, {0, 1, 2, 3, 4}, 4, noResult},
        {"flexible: title and author in one query",
         true, [](auto &p) { p.searchPressed("smith tart", SearchField::Authors); }, {1}, 0, {}},
        {"exact: a character the code page cannot hold finds nothing, not a title with \"?\"",
         false, [](auto &p) { p.searchPressed(searchTextFromUtf8("what\u4E2D"), SearchField::Titles); }, {0, 1, 2, 3, 4}, 4, noResult},
        {"flexible: the same",
         true, [](auto &p) { p.searchPressed(searchTextFromUtf8("\u4E2D"), SearchField::Titles); }, {0, 1, 2, 3, 4}, 0, noResult},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter->allBooksPressed();
        m_presenter->flexibleSearchToggled(c.flexible);
        view().messages.clear();
        c.act(*m_presenter);
        EXPECT_EQ(m_presenter->rows(), c.rows);
        EXPECT_EQ(view().current, c.current);
        EXPECT_EQ(view().messages, c.messages);
    }
}

// The keeper's own other names beside data.txt: their groups search, a bad line is told by
// its number at start and the other lines count.
TEST_F(PresenterTest, TheKeepersOtherNamesAreReadAndABadLineIsToldByItsNumber)
{
    platform::writeFileAtomically(m_temp.at("othernames.txt"),
                                  "# ours\r\nthe sweet one = apple pie\r\njust one name\r\n");
    fresh();
    // Told once the window shows.
    ASSERT_TRUE(view().pumpUntil([this] { return !view().messages.empty(); }));
    ASSERT_EQ(view().messages.size(), 1u);
    EXPECT_NE(view().messages[0].find("\xD7\xA9\xD7\x95\xD7\xA8\xD7\x94 3: "), std::string::npos)
        << view().messages[0]; // "שורה 3: "
    EXPECT_NE(view().messages[0].find("othernames.txt"), std::string::npos);
    m_presenter->flexibleSearchToggled(true);
    m_presenter->searchPressed("the sweet one", SearchField::Titles);
    EXPECT_EQ(m_presenter->rows(), (Rows{0}));
    // A file that cannot be read (here, too large to be a table of names): told once, and
    // the search goes on with the shipped names.
    platform::writeFileAtomically(m_temp.at("othernames.txt"), std::string(size_t{5} * 1024 * 1024, 'x'));
    fresh();
    ASSERT_TRUE(view().pumpUntil([this] { return !view().messages.empty(); }));
    ASSERT_EQ(view().messages.size(), 1u);
    EXPECT_NE(view().messages[0].find("othernames.txt"), std::string::npos) << view().messages[0];
    m_presenter->flexibleSearchToggled(true);
    m_presenter->searchPressed("the sweet one", SearchField::Titles);
    EXPECT_EQ(m_presenter->rows(), (Rows{0, 1, 2, 3, 4})); // no such name now: nothing found
}

// Latin letters typed with the keyboard left in English: searched again as the Hebrew
// keys, and the search box shows the text searched.
TEST_F(PresenterTest, ATextInLatinKeysIsSearchedOnTheHebrewKeyboard)
{
    platform::writeFileAtomically(m_dataPath,
                                  "F:\\\r\n10\t\xFA\xE9\xF7\xE5\xF0\xE9 \xE6\xE5\xE4\xF8\ts\tx\r\n"); // תיקוני זוהר
    DataFile data(m_dataPath);
    BrowserPresenter presenter(data, view(), system());
    view().presenter = &presenter;
    presenter.start();
    presenter.flexibleSearchToggled(true);
    presenter.searchPressed("zuvr", SearchField::Titles);
    EXPECT_EQ(presenter.rows(), (Rows{0}));
    EXPECT_EQ(view().searchedShown, "\xE6\xE5\xE4\xF8"); // זוהר
    EXPECT_TRUE(view().messages.empty());
    view().searchedShown.clear();
    presenter.searchPressed("qqqq", SearchField::Titles);
    EXPECT_EQ(view().searchedShown, "");
    EXPECT_EQ(view().messages, (Names{"Ondarel|לא נמצאה כל תוצאה"}));
}

// The other names the program ships with serve the flexible search, and only it.
TEST_F(PresenterTest, TheShippedOtherNamesServeTheFlexibleSearch)
{
    platform::writeFileAtomically(m_dataPath,
                                  platform::utf8ToWin1255("F:\\\r\n2\tבית יוסף\ts\tר' יוסף קארו\r\n"
                                                          "3\tכף החיים\ts\tר' יעקב חיים סופר\r\n"));
    DataFile data(m_dataPath);
    BrowserPresenter presenter(data, view(), system());
    view().presenter = &presenter;
    presenter.start();
    const std::string karo = platform::utf8ToWin1255("בעל השולחן ערוך"); // another name of the first book's author
    presenter.searchPressed(karo, SearchField::Titles);
    EXPECT_EQ(view().messages, Names{"Ondarel|לא נמצאה כל תוצאה"});
    view().messages.clear();
    presenter.flexibleSearchToggled(true);
    presenter.searchPressed(karo, SearchField::Titles);
    EXPECT_EQ(presenter.rows(), (Rows{0}));
    EXPECT_TRUE(view().messages.empty());
}

// The choice between runs: off without a settings file or with one it cannot read, on
// when the file says so; each toggle writes the file.
TEST_F(PresenterTest, TheFlexibleSearchChoiceIsKeptInTheSettingsFile)
{
    platform::SettingsFile settings(m_temp.at("config/kelidor/kelidor.ini"));
    struct Case {
        const char *name = nullptr;
        std::optional<std::string> file; // nothing: no file
        bool on = false;
    };
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"on", "[search]\nflexible=true\n", true},
        {"off", "[search]\nflexible=false\n", false},
        {"malformed", "[search\nflexible\xFF=tru", false},
        {"another section's key", "[view]\nflexible=true\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "config");
        if (c.file) {
            platform::forceDirectories(m_temp.at("config/kelidor"));
            platform::writeFileAtomically(settings.path(), *c.file);
        }
        fresh(&settings);
        EXPECT_EQ(view().flexibleShown, c.on);
        EXPECT_EQ(m_presenter->flexibleSearch(), c.on);
        m_presenter->searchPressed("PIE", SearchField::Titles);
        EXPECT_EQ(m_presenter->rows(), (c.on ? Rows{0, 3} : Rows{0, 1, 2, 3, 4}));
        EXPECT_EQ(view().messages.size(), c.on ? 0u : 1u) << "only the no-result box, never one of the file";
    }

    // Toggled: written at once, and the next run starts with it.
    std::filesystem::remove_all(m_temp / "config");
    fresh(&settings);
    m_presenter->flexibleSearchToggled(true);
    EXPECT_EQ(settings.flag("search", "flexible"), true);
    fresh(&settings);
    EXPECT_EQ(view().flexibleShown, true);
    m_presenter->flexibleSearchToggled(false);
    EXPECT_EQ(settings.flag("search", "flexible"), false);
    EXPECT_TRUE(view().messages.empty());
}

TEST_F(PresenterTest, AnUnwritableSettingsFileIsToldOnceAndTheChoiceHolds)
{
    // A file where the settings folder should be.
    platform::writeFileAtomically(m_temp.at("config"), "not a folder");
    platform::SettingsFile settings(m_temp.at("config/kelidor/kelidor.ini"));
    fresh(&settings);
    EXPECT_EQ(view().flexibleShown, false);
    m_presenter->flexibleSearchToggled(true);
    ASSERT_EQ(view().messages.size(), 1u);
    EXPECT_EQ(view().messages[0].rfind("Ondarel|הבחירה בחיפוש גמיש תחול עד לסגירת התוכנה, אך לא נשמרה", 0), 0u)
        << view().messages[0];
    EXPECT_NE(view().messages[0].find("config"), std::string::npos) << "names the place";
    m_presenter->searchPressed("PIE", SearchField::Titles);
    EXPECT_EQ(m_presenter->rows(), (Rows{0, 3}));
    m_presenter->flexibleSearchToggled(false);
    m_presenter->flexibleSearchToggled(true);
    EXPECT_EQ(view().messages.size(), 1u) << "once per run";
}

TEST_F(PresenterTest, ClosingWritesBackAFolderFoundOnDriveF)
{
    view().folder = "X:\\";
    m_presenter->closing();
    EXPECT_EQ(system().file(m_dataPath).value_or("").substr(0, 5), "F:\\\r\n");
}

} // namespace

TEST_F(PresenterTest, SpokenRowsAndThePreviewsDescriptionFollowTheCurrentBook)
{
    EXPECT_EQ(m_presenter->spokenRow(0), "apple pie, Baker");
    EXPECT_EQ(m_presenter->spokenRow(4), "date, Smith");
    EXPECT_EQ(m_presenter->spokenRow(5), "");
    EXPECT_EQ(m_presenter->spokenRow(-1), "");

    view().key(1); // a thumbnail: its book's title
    view().key(3); // none: the notice
    view().key(4);
    EXPECT_EQ(view().descriptions, (Names{"apple tart", "לא נמצאה תמונה", "date"}));

    // A search's rows speak their own books.
    m_presenter->searchPressed("Smith", SearchField::Authors);
    EXPECT_EQ(m_presenter->spokenRow(1), "date, Smith");
    EXPECT_EQ(view().descriptions.back(), "apple tart");
}

TEST(SpokenText, ARowIsTitleAndAuthorOrTheTitleAlone)
{
    struct Case {
        std::string title, author, spoken;
    };
    const std::vector<Case> cases = {
        {"apple pie", "Baker", "apple pie, Baker"},
        {"banana", "", "banana"},
        {"banana", " \t", "banana"},
        {"\xF9\xEC\xE5\xED", "\xE0", "שלום, א"}, // Windows-1255 in, UTF-8 out
        {"\xFE\xF9\xFD", "\xFEx", "ש, x"},       // the code page's own direction marks go
        {"", "Baker", ", Baker"},                // no title: the author still heard
        {std::string(10000, 'a'), "b", std::string(4096, 'a') + ", b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spokenRow(c.title, c.author), c.spoken) << c.title.substr(0, 20);
}
