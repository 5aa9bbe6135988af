#include "browser/core/browserpresenter.h"

#include "browser/core/bookpaths.h"
#include "browser/core/locate.h"
#include "browser/core/savename.h"
#include "browser/core/saveorder.h"
#include "browser/core/saverun.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/winpath.h"

#include <numeric>
#include <utility>

namespace browser {
namespace {

// The caption of every message the browser shows.
const std::string kCaption = "Ondarel";

// Tells the window about a save run from the run's own thread.
class SaveReporter final : public SaveObserver {
public:
    explicit SaveReporter(BrowserView &view) : m_view(view) {}
    void copied(int done, int total) override
    {
        m_view.postToWindowThread([&view = m_view, done, total] { view.showSaveProgress(done, total); });
    }
    void failed(const std::string &message) override
    {
        m_view.callOnWindowThread([&view = m_view, &message] { view.showMessage(kCaption, message, MessageIcon::Stop); });
    }

private:
    BrowserView &m_view;
};

} // namespace

BrowserPresenter::BrowserPresenter(DataFile &dataFile, BrowserView &view) : m_dataFile(dataFile), m_view(view) {}

BrowserPresenter::~BrowserPresenter()
{
    if (m_saveRun)
        m_saveRun->cancel();
}

void BrowserPresenter::start()
{
    m_view.setBooksFolderText(m_dataFile.resolveBooksFolder(m_dataFile.line0()));
    allBooksPressed();
    if (const int leftOut = m_dataFile.catalogue().leftOut(); leftOut > 0)
        m_view.showMessage(kCaption,
                           "בקובץ הנתונים יש יותר מ-" + std::to_string(MaxEntries) + " ספרים: " + std::to_string(leftOut)
                               + " הספרים האחרונים לא נטענו.",
                           MessageIcon::Warning);
}

int BrowserPresenter::entryAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return -1;
    return m_rows[static_cast<size_t>(row)];
}

void BrowserPresenter::showEntries(std::vector<std::int32_t> rows)
{
    m_rows = std::move(rows);
    m_rowShownOnPress = -1;
    m_view.refillList();
}

void BrowserPresenter::showAllEntries()
{
    std::vector<std::int32_t> rows(static_cast<size_t>(m_dataFile.catalogue().entryCount()));
    std::iota(rows.begin(), rows.end(), 0);
    showEntries(std::move(rows));
}

void BrowserPresenter::moveCurrentRow(int row)
{
    const bool wasMoving = std::exchange(m_movingCurrentRow, true);
    m_view.makeRowCurrent(row);
    m_movingCurrentRow = wasMoving;
}

void BrowserPresenter::allBooksPressed()
{
    // Row 0 current, nothing selected; the preview keeps what it showed.
    showAllEntries();
    m_view.selectNone();
    if (!m_rows.empty())
        moveCurrentRow(0);
    m_allBooksShown = true;
}

void BrowserPresenter::searchPressed(const std::string &text, SearchField field)
{
    if (text.empty())
        return;
    m_allBooksShown = false;
    std::vector<std::int32_t> found = findEntries(m_dataFile.catalogue(), text, field);
    if (found.empty()) {
        allBooksPressed();
        m_view.showMessage(kCaption, "לא נמצאה כל תוצאה", MessageIcon::None);
        locateTitle(text);
        return;
    }
    showEntries(std::move(found));
    m_view.scrollToTop();
    moveCurrentRow(0);
    showPreview();
}

void BrowserPresenter::searchBoxKeyDown(Key key, const std::string &text, SearchField field)
{
    if (key == Key::Enter)
        searchPressed(text, field);
}

void BrowserPresenter::searchBoxKeyUp(Key key, const std::string &text)
{
    // Catalogue positions are rows only while all books are shown.
    if (m_allBooksShown && key != Key::Enter)
        locateTitle(text);
}

void BrowserPresenter::locateTitle(const std::string &text)
{
    const auto row = browser::locateTitle(m_dataFile.catalogue(), text);
    if (!row || *row >= static_cast<int>(m_rows.size()))
        return; // an empty catalogue has no title to compare and no row to show
    m_view.scrollRowToTop(*row);
    moveCurrentRow(*row);
    showPreview();
}

void BrowserPresenter::listKeyDown(Key key)
{
    if (key == Key::Enter)
        openPressed();
}

void BrowserPresenter::listMousePressed()
{
    // A press that ends as a drag or elsewhere never clicks: its row must not spare the
    // next click its read.
    m_rowShownOnPress = -1;
}

void BrowserPresenter::currentRowChanged(int row, int previousRow, bool mouseButtonDown)
{
    // A refill makes its first row current from none and shows no preview; the program's
    // own moves show theirs themselves.
    if (m_movingCurrentRow || row < 0 || previousRow < 0)
        return;
    showPreview();
    if (mouseButtonDown)
        m_rowShownOnPress = row;
}

void BrowserPresenter::rowClicked()
{
    // The press of this click showed the row already; any other click reads it again
    // (the row current before, a changed file).
    const int row = m_view.currentRow();
    if (row >= 0 && row == std::exchange(m_rowShownOnPress, -1))
        return;
    showPreview();
}

void BrowserPresenter::showPreview()
{
    m_rowShownOnPress = -1;
    const int entry = entryAt(m_view.currentRow());
    if (entry >= 0) {
        const Catalogue &catalogue = m_dataFile.catalogue();
        const auto native = platform::toNativePath(
            thumbnailPath(m_view.booksFolderText(), catalogue.subfolder(entry), catalogue.id(entry)));
        if (native && m_view.showThumbnail(*native))
            return;
    }
    m_view.showNoPictureNotice();
}

void BrowserPresenter::openPressed()
{
    const int entry = entryAt(m_view.currentRow());
    if (entry < 0)
        return; // an empty list has no book to open
    const Catalogue &catalogue = m_dataFile.catalogue();
    const std::string path = pdfPath(m_view.booksFolderText(), catalogue.subfolder(entry), catalogue.id(entry));
    // Without a shell of its own to complain, the browser tells the reader itself when
    // the book is not there or nothing can open it.
    const auto native = platform::toNativePath(path); // no drive: no book
    const std::string shownPath = platform::pathForMessage(platform::win1255ToUtf8(path));
    if (!native || !platform::fileExists(*native))
        m_view.showMessage(kCaption, "הספר לא נמצא:\n" + shownPath, MessageIcon::Stop);
    else if (!platform::openWithShell(*native))
        m_view.showMessage(kCaption, "לא נמצאה תוכנה לפתיחת הספר" + std::string(platform::shellOpenerNote()) + ":\n" + shownPath, MessageIcon::Stop);
}

void BrowserPresenter::aboutPressed()
{
    m_view.showAbout(kCaption, KELIDOR_VERSION);
}

void BrowserPresenter::savePressed()
{
    if (m_saveRun)
        return; // one run at a time
    // A fresh dialog each time; only the folder is remembered. "all.pdf" merely opens it
    // there: whatever name is chosen, the copies are named after their titles, so there
    // is no overwrite question about that name either. At first "C:\" may name no drive
    // here: the dialog then opens in the home folder.
    auto folder = platform::toNativePath(m_defaultFolder);
    if (folder && !platform::folderExists(*folder))
        folder.reset();
    if (const auto chosen = m_view.askSaveFile(folder, "all.pdf"))
        saveChosen(*chosen);
}

void BrowserPresenter::saveChosen(const std::string &nativeFile)
{
    m_defaultFolder = std::string(platform::extractFilePath(platform::toWindowsPath(nativeFile)));
    std::vector<SaveCopy> copies = saveCopies(m_defaultFolder);
    if (copies.empty())
        return;

    // The window stays alive while the copies are made; a failure is shown while the run
    // waits, and the run ends there.
    auto run = std::make_shared<SaveRun>(std::move(copies), platform::DriveTable::fromEnvironment());
    m_saveRun = run;
    m_view.saveStarted(run->total());
    m_view.runInBackground(
        [run, &view = m_view] {
            SaveReporter reporter(view);
            run->run(&reporter);
        },
        [this] { saveFinished(); });
}

std::vector<SaveCopy> BrowserPresenter::saveCopies(const std::string &folder) const
{
    const std::string booksFolder = m_view.booksFolderText();
    const Catalogue &catalogue = m_dataFile.catalogue();
    std::vector<SaveCopy> copies;
    for (const int row : saveOrder(m_view.currentRow(), m_view.selectedRows(), static_cast<int>(m_rows.size()))) {
        const int entry = entryAt(row);
        if (entry >= 0)
            copies.push_back({pdfPath(booksFolder, catalogue.subfolder(entry), catalogue.id(entry)),
                              savePath(folder, catalogue.title(entry))});
    }
    return copies;
}

void BrowserPresenter::cancelSavePressed()
{
    if (m_saveRun)
        m_saveRun->cancel();
}

void BrowserPresenter::saveFinished()
{
    m_saveRun.reset();
    m_view.saveEnded();
}

void BrowserPresenter::closing()
{
    cancelSavePressed();
    // An edited books folder is checked once more; a variant found on drive E, F or G
    // is written back to data.txt.
    const std::string folder = m_view.booksFolderText();
    if (folder != m_dataFile.line0())
        m_dataFile.resolveBooksFolder(folder);
}

} // namespace browser
