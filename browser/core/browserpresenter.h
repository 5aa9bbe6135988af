#pragma once
// Everything the browser's main window decides, for any window kit: what the list
// shows and which row is current, what counts as a click, when the preview is read,
// what Enter and Esc do, which message shows, which books a save copies and in which
// order, and the books folder at start and at close. The window forwards its events here
// and draws what it is told through BrowserView; the list reads rows() for its rows.
//
// A save runs on a worker thread (platform/workerrun.h): the window keeps repainting and
// reacting, the progress arrives through postToWindowThread, and the cancel button or
// Esc stops the run between two books. A failure ends the run; it is shown once the
// window is usable again.
//
// The flexible search (the ranked search over the catalogue's words, rankedsearch.h) is
// the reader's choice, kept in the settings between runs; the index of the catalogue's
// words is made the first time it searches.
#include "browser/core/browsersystem.h"
#include "browser/core/browserview.h"
#include "browser/core/datafile.h"
#include "browser/core/rankedsearch.h"
#include "browser/core/saverun.h"
#include "browser/core/search.h"

#include "platform/progresspace.h"
#include "platform/settings.h"
#include "platform/workerrun.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// The most characters the search box takes, in both windows (no title is near it); the
// rest of a longer paste is cut, and the reader told.
inline constexpr int kMaxSearchText = 30000;

// The program's name: the task bar's title, the caption of its messages and the about
// box's title line.
inline constexpr std::string_view kApplicationTitle = "Ondarel";
// The main window's caption (UTF-8).
inline constexpr std::string_view kWindowCaption = "פתיחת ספרים";
// The books-folder field's text as the window is built (Windows-1255, ASCII here); the
// start puts the folder found in its place.
inline constexpr std::string_view kDesignBooksFolder = "F:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\";

class BrowserPresenter final : private SaveObserver {
public:
    // The system's files, folders, drives and shell through system, the reader's choices
    // through settings (null: kept for the run only); both must outlive the presenter.
    BrowserPresenter(DataFile &dataFile, BrowserView &view, BrowserSystem &system,
                     platform::Settings *settings = nullptr);
    // The same on this machine's own system, with the reader's own settings file.
    BrowserPresenter(DataFile &dataFile, BrowserView &view);
    // A save still running is cancelled and waited for.
    ~BrowserPresenter() override;
    BrowserPresenter(const BrowserPresenter &) = delete;
    BrowserPresenter &operator=(const BrowserPresenter &) = delete;

    // The books folder found (a variant on drive E..I when the written one is missing),
    // all books listed, the flexible search as the settings say (off without them), and a
    // warning when the catalogue left books out, posted to show once the window does.
    void start();

    // The row table: row r shows catalogue entry rows()[r].
    const std::vector<std::int32_t> &rows() const { return m_rows; }
    int entryAt(int row) const;
    // What a screen reader says for a row (UTF-8): "title, author"; empty outside the list.
    std::string spokenRow(int row) const;
    bool allBooksShown() const { return m_allBooksShown; }
    bool saveRunning() const { return m_saveWorker.running(); }
    bool flexibleSearch() const { return m_flexibleSearch; }

    // --- events, in the window's terms (texts in Windows-1255) ---
    void searchPressed(const SearchText &text, SearchField field);
    void allBooksPressed();
    void searchBoxKeyDown(Key key, const SearchText &text, SearchField field);
    // The reader turned the flexible search on or off: kept in the settings; a failure to
    // keep it is told once per run, and the choice holds all the same.
    void flexibleSearchToggled(bool on);
    void searchBoxKeyUp(Key key, const std::string &text);
    // Text typed or pasted into the search box went past kMaxSearchText characters and
    // the box kept only the first ones: the reader is told.
    void searchTextCut();
    void listKeyDown(Key key);
    // Ctrl+A in the list: every row selected, and how many told.
    void selectAllPressed();
    // The list's (left) mouse button, with the row under the pointer (-1: no row, as
    // below the last one). A press and a release on one row with no move to another row
    // in between is a click; the second press of a double click is told as
    // listDoubleClicked instead, and its release clicks nothing. Each view tells the
    // press before the list moves its current row, and the release after.
    void listMousePressed(int row);
    void listMouseMoved(int row); // with the button held
    void listMouseReleased(int row);
    // On a row or on the empty part below the rows: opens the current book.
    void listDoubleClicked();
    // The current row changed, by the user or by the program (previousRow -1: the list
    // had no current row). The presenter tells its own moves from the user's.
    void currentRowChanged(int row, int previousRow);
    // Enter in the list, a double click on the preview, the open button.
    void openPressed();
    void savePressed();
    void cancelSavePressed();
    // Esc anywhere in the window: stops a save that runs; nothing else.
    void escapePressed();
    void aboutPressed();
    // The window closes: a save still running is stopped, an edited books folder is
    // checked once more.
    void closing();

    // The preview of the current row, read afresh.
    void showPreview();

    // The save itself, once the dialog gave a file (native path); nothing while a save runs.
    void saveChosen(const std::string &nativeFile);
    // The copies a save into folder (Windows form, with its trailing "\") makes, in
    // order: the selected rows from the current one (see saveOrder).
    std::vector<SaveCopy> saveCopies(const std::string &folder) const;

private:
    void showEntries(std::vector<std::int32_t> rows);
    void showAllEntries();
    void locateTitle(const std::string &text);
    // The program moves the current row: the view's report of it is not the user's.
    void moveCurrentRow(int row);
    void rowClicked();
    void saveFinished(const SaveResult &result);
    std::vector<std::int32_t> searchEntries(const SearchText &text, SearchField field);

    // SaveObserver, called on the save's thread.
    void copied(int done, int total) override;
    bool cancelRequested() const override { return m_saveWorker.cancelRequested(); }

    DataFile &m_dataFile;
    BrowserView &m_view;
    std::unique_ptr<BrowserSystem> m_ownSystem;
    BrowserSystem &m_system;
    std::unique_ptr<platform::Settings> m_ownSettings;
    platform::Settings *m_settings = nullptr;

    std::vector<std::int32_t> m_rows;
    bool m_allBooksShown = false;
    bool m_movingCurrentRow = false; // the program, not the user, moves the current row

    bool m_flexibleSearch = false;
    bool m_settingsFailureTold = false;
    std::optional<SearchIndex> m_searchIndex; // made the first time the flexible search runs

    // The mouse on the list.
    bool m_pressed = false;     // the button went down on the list and is held
    int m_pressedRow = -1;      // where it went down
    bool m_dragged = false;     // it moved to another row since
    int m_rowShownOnPress = -1; // shown when a press reached it; its click needs no second read

    // The folder the last save went into, in Windows form with its trailing "\" (or ":");
    // kept for the run only.
    std::string m_defaultFolder = "C:\\";
    // On the save's thread: how often its progress is shown.
    platform::ProgressPace m_savePace;
    // Last: a save still running is stopped and waited for before anything it uses goes.
    platform::WorkerRun m_saveWorker;
};

} // namespace browser
