#include "browser/core/browserpresenter.h"

#include "booklist/collection.h"
#include "browser/core/desktopsystem.h"
#include "browser/core/locate.h"
#include "browser/core/savename.h"
#include "browser/core/saveorder.h"
#include "browser/core/saverun.h"
#include "browser/core/windowtexts.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/winpath.h"

#include <numeric>
#include <utility>

namespace browser {
namespace {

// The caption of every message the browser shows.
const std::string kCaption(kApplicationTitle);

// Where the flexible search's choice is kept.
constexpr std::string_view kSearchSection = "search";
constexpr std::string_view kFlexibleKey = "flexible";

} // namespace

BrowserPresenter::BrowserPresenter(DataFile &dataFile, BrowserView &view, BrowserSystem &system,
                                   platform::Settings *settings)
    : m_dataFile(dataFile),
      m_view(view),
      m_system(system),
      m_settings(settings),
      m_saveWorker([&view](platform::WorkerRun::Call call) { view.postToWindowThread(std::move(call)); })
{
}

BrowserPresenter::BrowserPresenter(DataFile &dataFile, BrowserView &view)
    : m_dataFile(dataFile),
      m_view(view),
      m_ownSystem(std::make_unique<DesktopSystem>()),
      m_system(*m_ownSystem),
      m_ownSettings(platform::userSettings()),
      m_settings(m_ownSettings.get()),
      m_saveWorker([&view](platform::WorkerRun::Call call) { view.postToWindowThread(std::move(call)); })
{
}

BrowserPresenter::~BrowserPresenter() = default;

void BrowserPresenter::start()
{
    m_view.setBooksFolderText(m_dataFile.resolveBooksFolder(m_dataFile.line0(), m_system));
    // A missing, unreadable or malformed settings file is simply "off".
    m_flexibleSearch = m_settings && m_settings->flag(kSearchSection, kFlexibleKey).value_or(false);
    m_view.setFlexibleSearchChecked(m_flexibleSearch);
    allBooksPressed();
    // Told once the window shows, over it: a box shown before would stand alone, and the
    // window would then open where the system puts it instead of centred.
    if (const int leftOut = m_dataFile.catalogue().leftOut(); leftOut > 0)
        m_view.postToWindowThread([this, leftOut] {
            m_view.showMessage(kCaption,
                               "בקובץ הנתונים יש יותר מ-" + std::to_string(MaxEntries)
                                   + " ספרים: " + std::to_string(leftOut) + " הספרים האחרונים לא נטענו.",
                               MessageIcon::Warning);
        });
    if (const std::string &problem = m_dataFile.otherNamesProblem(); !problem.empty())
        m_view.postToWindowThread([this, problem] { m_view.showMessage(kCaption, problem, MessageIcon::Warning); });
}

int BrowserPresenter::entryAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return -1;
    return m_rows[static_cast<size_t>(row)];
}

std::string BrowserPresenter::spokenRow(int row) const
{
    const int entry = entryAt(row);
    if (entry < 0)
        return {};
    const Catalogue &catalogue = m_dataFile.catalogue();
    return browser::spokenRow(catalogue.title(entry), catalogue.author(entry));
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

std::vector<std::int32_t> BrowserPresenter::searchEntries(const SearchText &text, SearchField field)
{
    // A character the catalogue's code page cannot hold is in no title or author.
    if (!m_flexibleSearch)
        return text.typedFindsNothing ? std::vector<std::int32_t>{}
                                      : browser::findEntries(m_dataFile.catalogue(), text.typed, field);
    if (text.unmarkedFindsNothing)
        return {};
    if (!m_searchIndex)
        m_searchIndex.emplace(m_dataFile.catalogue());
    FlexibleSearchResult result =
        browser::flexibleSearch(*m_searchIndex, text.unmarked, field, &m_dataFile.otherNames());
    if (result.searchedInstead)
        m_view.showSearchedText(*result.searchedInstead);
    return std::move(result.rows);
}

void BrowserPresenter::searchPressed(const SearchText &text, SearchField field)
{
    if (text.typed.empty())
        return;
    m_allBooksShown = false;
    std::vector<std::int32_t> found = searchEntries(text, field);
    if (found.empty()) {
        allBooksPressed();
        m_view.showMessage(kCaption, "לא נמצאה כל תוצאה", MessageIcon::None);
        locateTitle(text.typed);
        return;
    }
    const int count = static_cast<int>(found.size());
    showEntries(std::move(found));
    m_view.scrollToTop();
    moveCurrentRow(0);
    showPreview();
    m_view.announce(foundText(count));
}

void BrowserPresenter::searchBoxKeyDown(Key key, const SearchText &text, SearchField field)
{
    if (key == Key::Enter)
        searchPressed(text, field);
}

void BrowserPresenter::searchTextCut()
{
    m_view.showMessage(
        kCaption, "הטקסט ארוך מדי לתיבת החיפוש: נשמרו בה רק " + std::to_string(kMaxSearchText) + " התווים הראשונים.",
        MessageIcon::Warning);
}

void BrowserPresenter::flexibleSearchToggled(bool on)
{
    if (on == m_flexibleSearch)
        return;
    m_flexibleSearch = on;
    if (!m_settings)
        return;
    try {
        m_settings->setFlag(kSearchSection, kFlexibleKey, on);
    } catch (const platform::FileError &error) {
        if (!std::exchange(m_settingsFailureTold, true))
            m_view.showMessage(kCaption,
                               std::string("הבחירה בחיפוש גמיש תחול עד לסגירת התוכנה, אך לא נשמרה לפעם הבאה:\n")
                                   + error.what(),
                               MessageIcon::Warning);
    }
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

void BrowserPresenter::selectAllPressed()
{
    if (m_rows.empty())
        return;
    m_view.selectAllRows();
    m_view.announce(selectedText(static_cast<int>(m_rows.size())));
}

void BrowserPresenter::listMousePressed(int row)
{
    m_pressed = true;
    m_pressedRow = row;
    m_dragged = false;
    // A press that ends as a drag or elsewhere never clicks: its row must not spare the
    // next click its read.
    m_rowShownOnPress = -1;
}

void BrowserPresenter::listMouseMoved(int row)
{
    if (m_pressed && row != m_pressedRow)
        m_dragged = true; // a drag is no click, even one that comes back to its row
}

void BrowserPresenter::listMouseReleased(int row)
{
    if (!std::exchange(m_pressed, false))
        return; // the release of a double click, or of a press made elsewhere
    if (!m_dragged && row >= 0 && row == m_pressedRow)
        rowClicked();
}

void BrowserPresenter::listDoubleClicked()
{
    m_pressed = false;
    openPressed();
}

void BrowserPresenter::currentRowChanged(int row, int previousRow)
{
    // A refill makes its first row current from none and shows no preview; the program's
    // own moves show theirs themselves.
    if (m_movingCurrentRow || row < 0 || previousRow < 0)
        return;
    showPreview();
    if (m_pressed)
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
        const auto native = m_system.nativePath(booklist::bookThumbnailPath(
            m_view.booksFolderText(), catalogue.subfolder(entry), std::to_string(catalogue.id(entry))));
        if (native && m_view.showThumbnail(*native)) {
            m_view.describePreview(browser::spokenRow(catalogue.title(entry), {}));
            return;
        }
    }
    m_view.showNoPictureNotice();
    m_view.describePreview(std::string(kNoPictureNotice));
}

void BrowserPresenter::openPressed()
{
    const int entry = entryAt(m_view.currentRow());
    if (entry < 0)
        return; // an empty list has no book to open
    const Catalogue &catalogue = m_dataFile.catalogue();
    const std::string path = booklist::bookPdfPath(m_view.booksFolderText(), catalogue.subfolder(entry),
                                                   std::to_string(catalogue.id(entry)));
    // On Windows the shell answers for itself (the file is missing, "Open with"); on
    // Linux xdg-open says nothing, and the browser tells the reader what went wrong.
    const auto native = m_system.nativePath(path); // no drive: no book
    const auto result = native ? m_system.openWithShell(*native) : platform::ShellOpen::FileMissing;
    const std::string text = platform::bookOpenFailureText(result, platform::win1255ToUtf8(path));
    if (!text.empty())
        m_view.showMessage(kCaption, text, MessageIcon::Stop);
}

void BrowserPresenter::aboutPressed()
{
    m_view.showAbout(kCaption, KELIDOR_VERSION);
}

void BrowserPresenter::savePressed()
{
    if (saveRunning())
        return; // one run at a time
    // A fresh dialog each time; only the folder is remembered. "all.pdf" merely opens it
    // there: whatever name is chosen, the copies are named after their titles, so there
    // is no overwrite question about that name either. At first "C:\" may name no drive
    // here: the dialog then opens in the home folder.
    auto folder = m_system.nativePath(m_defaultFolder);
    if (folder && !m_system.folderExists(*folder))
        folder.reset();
    if (const auto chosen = m_view.askSaveFile(folder, "all.pdf"))
        saveChosen(*chosen);
}

void BrowserPresenter::saveChosen(const std::string &nativeFile)
{
    if (saveRunning())
        return; // its end would be taken for the new run's
    m_defaultFolder = std::string(platform::extractFilePath(m_system.windowsPath(nativeFile)));
    std::vector<SaveCopy> copies = saveCopies(m_defaultFolder);
    if (copies.empty())
        return;

    // The window stays alive while the copies are made.
    m_view.saveStarted(static_cast<int>(copies.size()));
    // The save button is off: the keys go to the button that stops the run.
    m_view.moveFocus(FocusControl::CancelSaveButton);
    m_savePace.restart();
    m_saveWorker.start([this, copies = std::move(copies)]() mutable -> platform::WorkerRun::Call {
        SaveResult result = SaveRun(std::move(copies), m_system).run(this);
        return [this, result = std::move(result)] { saveFinished(result); };
    });
}

std::vector<SaveCopy> BrowserPresenter::saveCopies(const std::string &folder) const
{
    const std::string booksFolder = m_view.booksFolderText();
    const Catalogue &catalogue = m_dataFile.catalogue();
    std::vector<int> entries;
    for (const int row : saveOrder(m_view.currentRow(), m_view.selectedRows(), static_cast<int>(m_rows.size())))
        if (const int entry = entryAt(row); entry >= 0)
            entries.push_back(entry);
    // Two books of one title are saved under two names.
    std::vector<std::string_view> titles;
    for (const int entry : entries)
        titles.push_back(catalogue.title(entry));
    const std::vector<std::string> targets = savePaths(folder, titles);
    std::vector<SaveCopy> copies;
    for (size_t i = 0; i < entries.size(); ++i)
        copies.push_back({booklist::bookPdfPath(booksFolder, catalogue.subfolder(entries[i]),
                                                std::to_string(catalogue.id(entries[i]))),
                          targets[i]});
    return copies;
}

void BrowserPresenter::copied(int done, int total)
{
    // The last copy is shown by the end of the run.
    if (done >= total || !m_savePace.due())
        return;
    m_view.postToWindowThread([this, done, total] { m_view.showSaveProgress(done, total); });
}

void BrowserPresenter::cancelSavePressed()
{
    if (saveRunning())
        m_saveWorker.requestCancel();
}

void BrowserPresenter::escapePressed()
{
    cancelSavePressed();
}

void BrowserPresenter::saveFinished(const SaveResult &result)
{
    const std::string outcome = saveOutcomeText(result.saved, result.total);
    m_view.showSaveProgress(result.saved, result.total);
    // The keys come back to the save button, unless the reader took them elsewhere;
    // before the cancel button that holds them is hidden, so that a reader hears one
    // move only.
    const FocusControl focus = m_view.focusedControl();
    m_view.saveEnded();
    if (focus == FocusControl::CancelSaveButton || focus == FocusControl::None)
        m_view.moveFocus(FocusControl::SaveButton);
    m_view.showSaveOutcome(outcome);
    m_view.announce(outcome);
    if (!result.error.empty())
        m_view.showMessage(kCaption, result.error, MessageIcon::Stop);
}

void BrowserPresenter::closing()
{
    cancelSavePressed();
    // An edited books folder is checked once more; a variant found on drive E, F or G
    // is written back to data.txt.
    const std::string folder = m_view.booksFolderText();
    if (folder != m_dataFile.line0())
        m_dataFile.resolveBooksFolder(folder, m_system);
}

} // namespace browser
