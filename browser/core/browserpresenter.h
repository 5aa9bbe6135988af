#pragma once
// Everything the browser's main window decides, for any window kit: what the list
// shows and which row is current, when the preview is read, what Enter does, which
// message shows, which books a save copies and in which order, and the books folder
// at start and at close. The window forwards its events here and draws what it is told
// through BrowserView; the list reads rows() for its rows.
#include "browser/core/browserview.h"
#include "browser/core/datafile.h"
#include "browser/core/saverun.h"
#include "browser/core/search.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace browser {

class BrowserPresenter {
public:
    BrowserPresenter(DataFile &dataFile, BrowserView &view);
    ~BrowserPresenter();
    BrowserPresenter(const BrowserPresenter &) = delete;
    BrowserPresenter &operator=(const BrowserPresenter &) = delete;

    // The books folder found (a variant on drive E..I when the written one is missing),
    // all books listed, and a warning when the catalogue left books out.
    void start();

    // The row table: row r shows catalogue entry rows()[r].
    const std::vector<std::int32_t> &rows() const { return m_rows; }
    int entryAt(int row) const;
    bool allBooksShown() const { return m_allBooksShown; }
    bool saveRunning() const { return m_saveRun != nullptr; }

    // --- events, in the window's terms (texts in Windows-1255) ---
    void searchPressed(const std::string &text, SearchField field);
    void allBooksPressed();
    void searchBoxKeyDown(Key key, const std::string &text, SearchField field);
    void searchBoxKeyUp(Key key, const std::string &text);
    void listKeyDown(Key key);
    // A mouse button went down on the list (before any change of row it makes).
    void listMousePressed();
    // The user moved the current row (keys, a press, a drag); mouseButtonDown tells a
    // press or drag. previousRow -1: the list had no current row.
    void currentRowChanged(int row, int previousRow, bool mouseButtonDown);
    // A plain click released on a row.
    void rowClicked();
    // Enter in the list, a double click on the list or the preview, the open button.
    void openPressed();
    void savePressed();
    void cancelSavePressed();
    void aboutPressed();
    // The window closes: a save still running is stopped, an edited books folder is
    // checked once more.
    void closing();

    // The preview of the current row, read afresh.
    void showPreview();

    // The save itself, once the dialog gave a file (native path).
    void saveChosen(const std::string &nativeFile);
    // The copies a save into folder (Windows form, with its trailing "\") makes, in
    // order: the selected rows from the current one (see saveOrder).
    std::vector<SaveCopy> saveCopies(const std::string &folder) const;

private:
    void showAllEntries();
    void showEntries(std::vector<std::int32_t> rows);
    void locateTitle(const std::string &text);
    void moveCurrentRow(int row);
    void saveFinished();

    DataFile &m_dataFile;
    BrowserView &m_view;
    std::vector<std::int32_t> m_rows;
    bool m_allBooksShown = false;
    bool m_movingCurrentRow = false; // the program, not the user, moves the current row
    int m_rowShownOnPress = -1;      // shown when a press reached it; its click needs no second read
    // The folder the last save went into, in Windows form with its trailing "\" (or ":");
    // kept for the run only.
    std::string m_defaultFolder = "C:\\";
    std::shared_ptr<SaveRun> m_saveRun;
};

} // namespace browser
