// The browser's behaviour through its presenter, with a fake window and a temporary
// collection on drive F (a Wine drive table in a temporary prefix).
#include "browser/core/browserpresenter.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include <unistd.h>

using namespace browser;
namespace fs = std::filesystem;

namespace {

// Draws nothing: keeps the list's state as a list box would and logs what it was asked.
// Like a real list it tells a change of current row even when the program made it.
class FakeView final : public BrowserView {
public:
    BrowserPresenter *presenter = nullptr;
    std::string folder;
    int current = -1;
    std::vector<int> selected;
    int topRow = 0;
    std::vector<std::string> messages;   // "caption|text"
    std::vector<std::string> previews;   // the thumbnail file's name, or "notice"
    std::optional<std::string> saveAnswer;
    std::function<void(int done)> onProgress;
    std::vector<std::string> saveLog;

    std::string booksFolderText() const override { return folder; }
    void setBooksFolderText(const std::string &text) override { folder = text; }
    int currentRow() const override { return current; }
    std::vector<int> selectedRows() const override { return selected; }
    void refillList() override
    {
        current = -1;
        selected.clear();
    }
    void makeRowCurrent(int row) override
    {
        const int previous = std::exchange(current, row);
        presenter->currentRowChanged(row, previous, false);
    }
    void scrollRowToTop(int row) override { topRow = row; }
    void scrollToTop() override { topRow = 0; }
    void selectNone() override { selected.clear(); }
    bool showThumbnail(const std::string &nativePath) override
    {
        if (!fs::exists(nativePath))
            return false;
        previews.push_back(fs::path(nativePath).filename().string());
        return true;
    }
    void showNoPictureNotice() override { previews.push_back("notice"); }
    void showMessage(const std::string &caption, const std::string &text, MessageIcon) override
    {
        messages.push_back(caption + "|" + text);
    }
    std::optional<std::string> askSaveFile(const std::optional<std::string> &, const std::string &) override
    {
        return saveAnswer;
    }
    void showAbout(const std::string &, double) override {}
    void saveStarted(int total) override { saveLog.push_back("started " + std::to_string(total)); }
    void showSaveProgress(int done, int total) override
    {
        saveLog.push_back(std::to_string(done) + "/" + std::to_string(total));
        if (onProgress)
            onProgress(done);
    }
    void saveEnded() override { saveLog.push_back("ended"); }
    // The run on a thread of its own; whatever it asks of the window is run here at once,
    // as the window's thread would.
    void runInBackground(std::function<void()> work, std::function<void()> finished) override
    {
        std::thread(std::move(work)).join();
        finished();
    }
    void callOnWindowThread(std::function<void()> call) override { call(); }
    void postToWindowThread(std::function<void()> call) override { call(); }

    // The user moves the current row: with a mouse button down (a press, a drag) or keys.
    void move(int row, bool mouse)
    {
        const int previous = std::exchange(current, row);
        presenter->currentRowChanged(row, previous, mouse);
    }
    // A user's click on a row: press, the row becomes current, release.
    void click(int row)
    {
        presenter->listMousePressed();
        if (row != current)
            move(row, true);
        presenter->rowClicked();
    }
};

struct Book {
    int id;
    std::string title, author;
    bool thumbnail;
};

// Sorted by title; the ids are the thumbnails' names.
const std::vector<Book> books = {
    {10, "apple pie", "Baker", true},  {11, "apple tart", "Smith", true}, {12, "banana", "Baker", true},
    {13, "cherry pie", "Jones", false}, {14, "date", "Smith", true},
};

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("kelidor-presenter-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "dosdevices");
        fs::create_directories(m_root / "books" / "s" / "thumbs");
        fs::create_directories(m_root / "out");
        fs::create_directory_symlink(m_root / "books", m_root / "dosdevices" / "f:");
        fs::create_directory_symlink(m_root / "out", m_root / "dosdevices" / "d:");
        ::setenv("WINEPREFIX", m_root.c_str(), 1);
        std::string data = "F:\\\r\n";
        for (const Book &book : books) {
            const std::string id = std::to_string(book.id);
            data += id + "\t" + book.title + "\ts\t" + book.author + "\r\n";
            platform::writeFileAtomically((m_root / "books" / "s" / (id + ".pdf")).string(), "book " + id);
            if (book.thumbnail)
                platform::writeFileAtomically((m_root / "books" / "s" / "thumbs" / (id + ".jpg")).string(), "jpeg");
        }
        platform::writeFileAtomically((m_root / "data.txt").string(), data);
        m_data = std::make_unique<DataFile>((m_root / "data.txt").string());
        m_presenter = std::make_unique<BrowserPresenter>(*m_data, m_view);
        m_view.presenter = m_presenter.get();
        m_presenter->start();
    }
    void TearDown() override
    {
        m_presenter.reset();
        fs::remove_all(m_root);
    }

    fs::path m_root;
    FakeView m_view;
    std::unique_ptr<DataFile> m_data;
    std::unique_ptr<BrowserPresenter> m_presenter;
};

using Rows = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

TEST_F(PresenterTest, StartListsAllBooksWithTheFirstCurrentAndNoPreview)
{
    EXPECT_EQ(m_view.folder, "F:\\");
    EXPECT_EQ(m_presenter->rows(), (Rows{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_view.current, 0);
    EXPECT_TRUE(m_presenter->allBooksShown());
    EXPECT_TRUE(m_view.previews.empty());
    EXPECT_TRUE(m_view.messages.empty());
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter->allBooksPressed();
        m_view.previews.clear();
        m_view.messages.clear();
        m_view.topRow = 0;
        c.act(*m_presenter);
        EXPECT_EQ(m_presenter->rows(), c.rows);
        EXPECT_EQ(m_view.current, c.current);
        EXPECT_EQ(m_view.topRow, c.top);
        EXPECT_TRUE(m_view.selected.empty());
        EXPECT_EQ(m_view.previews, c.previews);
        EXPECT_EQ(m_view.messages, c.messages);
        EXPECT_EQ(m_presenter->allBooksShown(), c.allBooks);
    }
}

TEST_F(PresenterTest, EveryPlainClickReadsThePreviewOnce)
{
    m_view.click(2); // the press moved the current row and read it; the click reads nothing more
    EXPECT_EQ(m_view.previews, (Names{"12.jpg"}));
    m_view.click(2); // the current row clicked again: read again
    EXPECT_EQ(m_view.previews, (Names{"12.jpg", "12.jpg"}));

    // A drag from row 0 to row 4 ends without a click; the next click on row 4 reads it.
    m_view.previews.clear();
    m_presenter->listMousePressed();
    m_view.move(0, true);
    m_view.move(4, true);
    m_view.click(4);
    EXPECT_EQ(m_view.previews, (Names{"10.jpg", "14.jpg", "14.jpg"}));

    // Keys move the row and read it; a refill's first current row reads nothing.
    m_view.previews.clear();
    m_view.move(3, false);
    m_view.current = -1;
    m_view.move(0, false);
    EXPECT_EQ(m_view.previews, (Names{"notice"}));
}

TEST_F(PresenterTest, OpeningAMissingBookIsTold)
{
    fs::remove(m_root / "books" / "s" / "12.pdf");
    m_view.current = 2;
    m_presenter->listKeyDown(Key::Enter);
    ASSERT_EQ(m_view.messages.size(), 1u);
    EXPECT_EQ(m_view.messages[0].rfind("Ondarel|הספר לא נמצא:\n", 0), 0u);
    EXPECT_NE(m_view.messages[0].find("F:\\s\\12.pdf"), std::string::npos);
    m_presenter->listKeyDown(Key::Other);
    EXPECT_EQ(m_view.messages.size(), 1u);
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
        m_view.current = c.current;
        m_view.selected = c.selected;
        Names targets;
        for (const SaveCopy &copy : m_presenter->saveCopies("D:\\x\\")) {
            const std::string title = copy.target.substr(5, copy.target.size() - 9);
            targets.push_back(title);
            const Book &book = *std::find_if(books.begin(), books.end(), [&](const Book &b) { return b.title == title; });
            EXPECT_EQ(copy.source, "F:\\s\\" + std::to_string(book.id) + ".pdf");
            EXPECT_EQ(copy.target, "D:\\x\\" + title + ".pdf");
        }
        EXPECT_EQ(targets, c.targets);
    }
    // The rows of a search result save their own books.
    m_presenter->searchPressed("Smith", SearchField::Authors);
    m_view.selected = {1};
    const auto copies = m_presenter->saveCopies("D:\\");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].source, "F:\\s\\14.pdf");
}

TEST_F(PresenterTest, SaveRunsReportsAndCancelsBetweenTwoCopies)
{
    m_view.current = 0;
    m_view.selected = {0, 1, 2, 3, 4};
    m_view.saveAnswer = (m_root / "out" / "all.pdf").string();
    m_view.onProgress = [this](int done) {
        if (done == 2)
            m_presenter->cancelSavePressed();
    };
    m_presenter->savePressed();
    EXPECT_EQ(m_view.saveLog, (Names{"started 5", "1/5", "2/5", "ended"}));
    EXPECT_FALSE(m_presenter->saveRunning());
    std::vector<std::string> written;
    for (const auto &entry : fs::directory_iterator(m_root / "out"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (Names{"apple pie.pdf", "apple tart.pdf"})); // whole copies, nothing partial
    EXPECT_EQ(platform::readWholeFile((m_root / "out" / "apple tart.pdf").string()), "book 11");
    EXPECT_TRUE(m_view.messages.empty());

    // A failure in the middle is shown while the run waits; the run stops there.
    m_view.onProgress = nullptr;
    m_view.saveLog.clear();
    fs::remove(m_root / "books" / "s" / "12.pdf");
    m_presenter->savePressed();
    EXPECT_EQ(m_view.saveLog, (Names{"started 5", "1/5", "2/5", "ended"}));
    ASSERT_EQ(m_view.messages.size(), 1u);
    EXPECT_NE(m_view.messages[0].find("Ondarel|"), std::string::npos);
    EXPECT_NE(m_view.messages[0].find("12.pdf"), std::string::npos);

    // A cancelled dialog copies nothing.
    m_view.saveLog.clear();
    m_view.saveAnswer.reset();
    m_presenter->savePressed();
    EXPECT_TRUE(m_view.saveLog.empty());
}

TEST_F(PresenterTest, ClosingWritesBackAFolderFoundOnDriveF)
{
    m_view.folder = "X:\\";
    m_presenter->closing();
    EXPECT_EQ(platform::readWholeFile((m_root / "data.txt").string()).substr(0, 5), "F:\\\r\n");
}

} // namespace
