#pragma once
// The browser's main window "פתיחת ספרים" as a plain Win32 window: the design's controls
// (found by the ids below), each event forwarded to the presenter, the presenter's
// requests drawn. Right to left through WS_EX_LAYOUTRTL; design places count from the
// left edge, so they are mirrored when placed.
#include "browser/core/browserpresenter.h"
#include "browser/core/browserview.h"
#include "browser/core/datafile.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace browser::win32 {

// Control and menu ids.
enum ControlId : int {
    IdOpenButton = 101,   // Button1, hidden
    IdBookList,           // ListBox1
    IdSearchBox,          // Edit2
    IdSearchButton,       // Button2
    IdSearchTitles,       // RadioButton1
    IdSearchAuthors,      // RadioButton2
    IdAllBooksButton,     // Button3
    IdAboutButton,        // Button4, hidden
    IdSaveButton,         // Button5
    IdCancelSaveButton,
    IdSaveProgress,
    IdPreviewPanel,       // Panel1
    IdPreviewBox,         // PaintBox1
    IdBooksFolderLabel,   // Label3
    IdBooksFolderEdit,    // Edit1
    IdTitleHeading,       // Label1
    IdAuthorHeading,      // Label2
    IdFontMenu = 201,     // N2
    IdBackgroundMenu,     // N4
    IdAboutMenu,          // N3
};

// What the window needs from outside; tests pass their own.
struct WindowServices {
    std::function<void(HWND owner, const std::string &caption, const std::string &text, MessageIcon icon)> showMessage;
    std::function<std::optional<std::string>(HWND owner, const std::optional<std::string> &nativeFolder,
                                             const std::string &fileName)>
        askSaveFile;
    std::function<void(HWND owner, const std::string &title, double version)> showAbout;
};

// The system's own boxes and dialogs.
WindowServices systemServices();

class BrowserWindow final : private BrowserView {
public:
    // Builds the window (hidden) and loads the catalogue from dataFile.
    BrowserWindow(DataFile &dataFile, WindowServices services);
    ~BrowserWindow() override;
    BrowserWindow(const BrowserWindow &) = delete;
    BrowserWindow &operator=(const BrowserWindow &) = delete;

    HWND handle() const { return m_window; }
    HWND control(int id) const { return GetDlgItem(m_window, id); }
    BrowserPresenter &presenter() { return *m_presenter; }
    // Shown in the middle of the monitor's work area.
    void showCentred();
    // The preview as drawn: 0x00RRGGBB pixels of the preview area, top row first.
    std::uint32_t previewPixel(int x, int y) const;
    int previewWidth() const { return m_previewWidth; }
    int previewHeight() const { return m_previewHeight; }
    COLORREF listColour() const { return m_listColour; }
    LOGFONTW listFont() const { return m_listLogFont; }

    // The message loop: Tab, Enter and the arrow keys of the window's controls go
    // through IsDialogMessage. Returns when the window is gone.
    static int runMessageLoop(HWND window);

    void chooseListFont();
    void chooseListColour();

private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK previewProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK controlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT searchBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

    void buildControls();
    void buildMenu();
    void makeFonts();
    void layOut();
    void place(int id, int left, int top, int width, int height);
    int scaled(int designPixels) const;
    void command(int id, int notification);
    void drawRow(const DRAWITEMSTRUCT &item);
    void applyListFont();
    SearchField searchField() const;
    std::string searchText() const;
    void resetPreview();
    void runPosted();

    // BrowserView
    std::string booksFolderText() const override;
    void setBooksFolderText(const std::string &win1255) override;
    int currentRow() const override;
    std::vector<int> selectedRows() const override;
    void refillList() override;
    void makeRowCurrent(int row) override;
    void scrollRowToTop(int row) override;
    void scrollToTop() override;
    void selectNone() override;
    bool showThumbnail(const std::string &nativePath) override;
    void showNoPictureNotice() override;
    void showMessage(const std::string &caption, const std::string &text, MessageIcon icon) override;
    std::optional<std::string> askSaveFile(const std::optional<std::string> &nativeFolder,
                                           const std::string &fileName) override;
    void showAbout(const std::string &title, double version) override;
    void saveStarted(int total) override;
    void showSaveProgress(int done, int total) override;
    void saveEnded() override;
    void postToWindowThread(std::function<void()> call) override;

    struct GdiDeleter {
        void operator()(HGDIOBJ object) const { DeleteObject(object); }
    };
    using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiDeleter>;
    struct DcDeleter {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };

    DataFile &m_dataFile;
    WindowServices m_services;
    HWND m_window = nullptr;
    HWND m_list = nullptr;
    HWND m_searchBox = nullptr;
    HWND m_panel = nullptr;
    HWND m_previewBox = nullptr;
    UINT m_dpi = 96;
    std::unique_ptr<BrowserPresenter> m_presenter;

    GdiObject m_windowFont;
    GdiObject m_listFontObject;
    GdiObject m_noticeFont;
    GdiObject m_listBrush;
    LOGFONTW m_listLogFont{};
    COLORREF m_listColour = GetSysColor(COLOR_WINDOW);
    COLORREF m_customColours[16]{};

    // The preview picture, kept off screen: a paint only copies it.
    std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> m_previewDc;
    GdiObject m_previewBitmap;
    HGDIOBJ m_previewDcOldBitmap = nullptr;
    std::uint32_t *m_previewBits = nullptr;
    int m_previewWidth = 0;
    int m_previewHeight = 0;

    // The list's current row as last told to the presenter, and the mouse's part in it.
    int m_knownCaret = -1;
    bool m_cursorBusy = false;
    bool m_previewShown = false; // a picture or the notice, not the first white
    int m_tabUnits = 220;

    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
};

} // namespace browser::win32
