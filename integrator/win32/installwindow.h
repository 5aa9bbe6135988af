#pragma once
// The integration tool's window on Windows: plain Win32 controls where the layout puts
// them, not mirrored, Hebrew read right to left. It forwards the controls' events to
// the InstallPresenter and draws what it is told; the folder list is an owner-drawn
// list box over the presenter's rows.
#include "integrator/core/installlayout.h"
#include "integrator/core/installpresenter.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace integrator {

class Win32InstallWindow final : private InstallView {
public:
    // caption: the caption of the run's messages and error reports.
    Win32InstallWindow(HINSTANCE instance, std::string caption);
    ~Win32InstallWindow() override;
    Win32InstallWindow(const Win32InstallWindow &) = delete;
    Win32InstallWindow &operator=(const Win32InstallWindow &) = delete;

    HWND handle() const { return m_window; }
    // Shows the window and runs its message loop until it is closed.
    int run(int showCommand);

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    HWND control(const wchar_t *className, const std::wstring &text, DWORD style, DWORD exStyle, int id, RECT box);
    RECT scaled(int left, int top, int width, int height) const;
    void command(int id, int code);
    HWND label(const std::wstring &text, layout::Box designed, bool sizedToText);
    void drawLabel(const DRAWITEMSTRUCT &item);
    void drawFolderRow(const DRAWITEMSTRUCT &item);
    void drawProgressBar(const DRAWITEMSTRUCT &item);
    void placeKeptRight();
    void runPosted();

    // InstallView
    void showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow) override;
    void showProgressControls() override;
    void setBookLabel(const std::string &text) override;
    void showProgress(std::size_t written, std::size_t count) override;
    void setRunning(bool running) override;
    void showMessage(const std::string &caption, const std::string &text) override;
    void reportError(const std::string &text) override;
    void showAbout(const std::string &title, double version) override;
    void post(std::function<void()> task) override;

    HINSTANCE m_instance;
    std::string m_caption;
    HWND m_window = nullptr;
    int m_dpi = 96;
    HFONT m_font = nullptr;
    HFONT m_smallFont = nullptr;
    HBRUSH m_background = nullptr;

    HWND m_copyButton = nullptr;
    HWND m_prefixBox = nullptr;
    HWND m_folderList = nullptr;
    HWND m_subFolderBox = nullptr;
    HWND m_aboutButton = nullptr;
    HWND m_bookLabel = nullptr;
    HWND m_nowCopyingLabel = nullptr;
    HWND m_driveEdit = nullptr;
    HWND m_progress = nullptr;
    HWND m_cancelButton = nullptr;

    std::vector<FolderRow> m_rows;
    std::size_t m_written = 0;
    std::size_t m_count = 0;
    std::wstring m_progressText;

    // Tasks posted from any thread, run on the window's thread in order.
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    bool m_gone = false;

    // Last: it goes first, and a run it waits for still finds the controls.
    std::unique_ptr<InstallPresenter> m_presenter;
};

} // namespace integrator
