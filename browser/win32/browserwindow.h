#pragma once
// The browser's main window "פתיחת ספרים" in Win32: the design's controls (found by the
// ids below), each event forwarded to the presenter, the presenter's requests drawn.
// Right to left through WS_EX_LAYOUTRTL; design places count from the left edge.
#include "browser/core/browserpresenter.h"
#include "browser/core/browserview.h"
#include "browser/core/datafile.h"
#include "browser/core/layout.h"

#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/picturebox.h"
#include "platform/win32/window.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace browser::win32 {

// Control and menu ids.
enum ControlId : int {
    IdOpenButton = 101, // Button1, hidden
    IdBookList,         // ListBox1
    IdSearchBox,        // Edit2
    IdSearchButton,     // Button2
    IdSearchTitles,     // RadioButton1
    IdSearchAuthors,    // RadioButton2
    IdAllBooksButton,   // Button3
    IdAboutButton,      // Button4, hidden
    IdSaveButton,       // Button5
    IdCancelSaveButton,
    IdSaveProgress,
    IdPreviewPanel,     // Panel1
    IdPreviewBox,       // PaintBox1
    IdBooksFolderLabel, // Label3
    IdBooksFolderEdit,  // Edit1
    IdTitleHeading,     // Label1
    IdAuthorHeading,    // Label2
    IdFlexibleSearch,   // FlexibleSearch, under the radio buttons
    IdSaveOutcome,      // where the save's progress was, once it ended
    IdSpokenStatus,     // said, not drawn
    IdFontMenu = 201,   // N2
    IdBackgroundMenu,   // N4
    IdAboutMenu,        // N3
};

using platform::win32::FontChoice;

// What the window needs from outside: the boxes and dialogs it opens, the system and
// the settings its presenter works on; tests pass their own.
struct BrowserWindowServices {
    std::function<void(HWND owner, const std::string &caption, const std::string &text, MessageIcon icon)> showMessage;
    std::function<std::optional<std::string>(HWND owner, const std::optional<std::string> &nativeFolder,
                                             const std::string &fileName)>
        askSaveFile;
    std::function<void(HWND owner, const std::string &title, double version)> showAbout;
    std::function<std::optional<FontChoice>(HWND owner, UINT dpi, const FontChoice &current)> chooseFont;
    std::function<std::optional<COLORREF>(HWND owner, COLORREF current)> chooseColour;
    // The files, folders, drives and shell the presenter works on; null: this machine's,
    // with the reader's own settings file.
    BrowserSystem *system = nullptr;
    // With a system of the caller's: the settings the reader's choices go to (null: kept
    // for the run only).
    platform::Settings *settings = nullptr;
};

// The system's own boxes and dialogs, on this machine with the reader's own settings file.
BrowserWindowServices systemServices();

class BrowserWindow final : public platform::win32::Window, private BrowserView {
public:
    // Builds the window (hidden) and loads the catalogue from dataFile.
    BrowserWindow(DataFile &dataFile, BrowserWindowServices services);
    ~BrowserWindow() override;

    HWND control(int id) const;
    BrowserPresenter &presenter() { return *m_presenter; }
    // Shown in the middle of the monitor's work area, the list focused.
    void showCentred();
    // The preview as drawn: 0x00RRGGBB pixels of the preview area, top row first.
    std::uint32_t previewPixel(int x, int y) const { return m_preview.pixel(x, y); }
    int previewWidth() const { return m_preview.width(); }
    int previewHeight() const { return m_preview.height(); }
    COLORREF listColour() const { return m_list.background(); }
    const FontChoice &listFont() const { return m_listFont; }

    // The message loop: Tab, Enter and the arrow keys of the window's controls go
    // through IsDialogMessage. Returns when the window is gone.
    static int runMessageLoop(HWND window);

    void chooseListFont();
    void chooseListColour();
    void reportError(const std::string &text) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onCommand(int id, int notification) override;
    void onClose() override;
    void onDpiChanged() override;

    void buildMenu();
    void buildControls();
    void makeFonts();
    void applyListFont();
    void layOut();
    void drawRow(HDC dc, const RECT &row, int index);
    SearchField searchField() const;
    SearchText searchText() const;

    // BrowserView
    std::string booksFolderText() const override;
    void setBooksFolderText(const std::string &win1255) override;
    void setFlexibleSearchChecked(bool on) override { m_flexibleSearch.setChecked(on); }
    void showSearchedText(const std::string &win1255) override;
    int currentRow() const override { return m_list.currentRow(); }
    std::vector<int> selectedRows() const override { return m_list.selectedRows(); }
    FocusControl focusedControl() const override;
    void moveFocus(FocusControl control) override;
    void refillList() override;
    void makeRowCurrent(int row) override { m_list.makeRowCurrent(row); }
    void scrollRowToTop(int row) override { m_list.scrollRowToTop(row); }
    void scrollToTop() override { m_list.scrollRowToTop(0); }
    void selectNone() override { m_list.selectNone(); }
    void selectAllRows() override { m_list.selectAll(); }
    void announce(const std::string &text) override;
    bool showThumbnail(const std::string &nativePath) override;
    void showNoPictureNotice() override;
    void describePreview(const std::string &text) override;
    void showMessage(const std::string &caption, const std::string &text, MessageIcon icon) override;
    std::optional<std::string> askSaveFile(const std::optional<std::string> &nativeFolder,
                                           const std::string &fileName) override;
    void showAbout(const std::string &title, double version) override;
    void saveStarted(int total) override;
    void showSaveProgress(int done, int total) override;
    void saveEnded() override;
    void showSaveOutcome(const std::string &text) override;
    void postToWindowThread(std::function<void()> call) override { post(std::move(call)); }

    DataFile &m_dataFile;
    BrowserWindowServices m_services;

    platform::win32::ListView m_list;
    platform::win32::EditBox m_searchBox;
    platform::win32::Button m_searchButton, m_searchTitles, m_searchAuthors, m_flexibleSearch, m_allBooksButton,
        m_saveButton, m_cancelSaveButton, m_openButton, m_aboutButton;
    platform::win32::Label m_titleHeading, m_authorHeading, m_booksFolderLabel, m_saveOutcome;
    platform::win32::SpokenStatus m_spokenStatus;
    platform::win32::Panel m_panel;
    platform::win32::PictureBox m_preview;
    // The preview heard as a picture named after its book.
    platform::win32::AccessibleAnnotation m_annotation;
    platform::win32::EditBox m_booksFolderBox;
    HWND m_booksFolderEdit = nullptr; // its handle
    HWND m_saveProgress = nullptr;

    platform::win32::Font m_windowFont;
    platform::win32::Font m_noticeFont;
    platform::win32::Font m_listFontObject;
    FontChoice m_listFont;
    UINT m_listFontDpi = 96;
    std::array<COLORREF, 16> m_customColours{};

    bool m_cursorBusy = false;
    bool m_previewShown = false; // a picture or the notice, not the first white
    int m_tabUnits = kDesignTabUnits;

    // Last: it goes first (a save it runs stops), while the controls still stand.
    std::unique_ptr<BrowserPresenter> m_presenter;
};

} // namespace browser::win32
