#pragma once
// The integration tool's window "העתקת קבצים" in Win32: plain controls where the layout
// puts them, not mirrored, their Hebrew read right to left. It forwards the controls'
// events to the InstallPresenter and draws what it is told; the folder list is a list
// over the presenter's rows.
#include "integrator/core/installpresenter.h"

#include "platform/messageicon.h"
#include "platform/win32/controls.h"
#include "platform/win32/window.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace integrator::win32 {

enum ControlId : int {
    IdCopyButton = 101,
    IdPrefixBox,
    IdFolderList,
    IdSubFolderBox,
    IdAboutButton,
    IdDriveEdit,
    IdCancelButton,
    IdProgress,
    IdFolderHeading,
    IdSubFolderSecondLine,
    IdDriveHeading,
    IdBookLabel,
    IdNowCopyingLabel,
    IdSpokenStatus, // said, not drawn
};

// The boxes the window opens; tests pass their own.
struct InstallWindowServices {
    std::function<void(HWND owner, const std::string &caption, const std::string &text, platform::MessageIcon icon)>
        showMessage;
    std::function<void(HWND owner, const std::string &title, double version)> showAbout;
};

// The system's own boxes and the about box.
InstallWindowServices systemServices();

class InstallWindow final : public platform::win32::Window, private InstallView {
public:
    // services.caption: the caption of the run's messages and of the error reports.
    InstallWindow(InstallServices services, InstallWindowServices windowServices);
    ~InstallWindow() override;

    HWND control(int id) const { return GetDlgItem(handle(), id); }
    InstallPresenter &presenter() { return *m_presenter; }
    // Shown centred on its monitor's work area, the copy button focused.
    void showCentred(int showCommand = SW_SHOW);
    void reportError(const std::string &text) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onCommand(int id, int notification) override;
    void onClose() override;
    void onDpiChanged() override;

    void buildControls();
    void makeFonts();
    void layOut();
    void drawFolderRow(HDC dc, const RECT &row, int index);
    void openSelectedFolder();

    // InstallView
    void showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow) override;
    void showProgressControls() override;
    void showCollectionDrive(const std::string &text) override;
    void setBookLabel(const std::string &text) override;
    void showProgress(std::size_t written, std::size_t count) override;
    void setRunning(bool running) override;
    FocusControl focusedControl() const override;
    void moveFocus(FocusControl control) override;
    void showRunOutcome(const std::string &text) override;
    void announce(const std::string &text) override;
    void showMessage(const std::string &caption, const std::string &text) override;
    void showAbout(const std::string &title, double version) override;
    void postToWindowThread(std::function<void()> call) override { post(std::move(call)); }

    std::string m_caption;
    InstallWindowServices m_services;
    platform::win32::Font m_font, m_smallFont;

    platform::win32::Button m_copyButton, m_prefixBox, m_subFolderBox, m_aboutButton, m_cancelButton;
    platform::win32::ListBox m_folderList;
    platform::win32::EditBox m_driveEdit;
    platform::win32::Label m_folderHeading, m_subFolderSecondLine, m_driveHeading, m_bookLabel, m_nowCopying;
    platform::win32::ProgressBar m_progress;
    platform::win32::SpokenStatus m_spokenStatus;
    // The sub-folder box heard by its whole caption, which it draws only in part.
    platform::win32::AccessibleAnnotation m_annotation;

    std::vector<FolderRow> m_rows;

    // Last: it goes first, and a run it waits for still finds the controls.
    std::unique_ptr<InstallPresenter> m_presenter;
};

} // namespace integrator::win32
