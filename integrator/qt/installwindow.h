#pragma once
// The integration tool's window: builds its controls where the layout puts them,
// forwards their events to the InstallPresenter and draws what it is told.
#include "integrator/core/installpresenter.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::qt {
class Messenger;
class SpokenStatus;
} // namespace platform::qt

namespace integrator::qt {

class FolderTreeList;

struct InstallWindowServices {
    // The tool's own native path, whose folder holds the sources; empty: the running program's.
    std::string ownExecutable;
    // Where the run's messages go; null: message boxes over the window.
    platform::qt::Messenger *messenger = nullptr;
    // Shows the about box with a title (UTF-8) and a version.
    std::function<void(const std::string &title, double version)> showAbout;
};

class InstallWindow final : public QWidget, private InstallView {
    Q_OBJECT
public:
    explicit InstallWindow(InstallWindowServices services = {}, QWidget *parent = nullptr);
    ~InstallWindow() override;

    InstallPresenter &presenter() { return *m_presenter; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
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
    void reportError(const std::string &text) override;
    void showAbout(const std::string &title, double version) override;
    void postToWindowThread(std::function<void()> call) override;

    InstallWindowServices m_services;
    std::unique_ptr<platform::qt::Messenger> m_ownMessenger;

    QPushButton *m_copyButton;
    QCheckBox *m_prefixBox;
    FolderTreeList *m_folderList;
    QCheckBox *m_subFolderBox;
    QPushButton *m_aboutButton;
    QLabel *m_bookLabel;
    QLabel *m_nowCopyingLabel;
    QLineEdit *m_driveEdit;
    QProgressBar *m_progress;
    QLabel *m_progressText;
    QPushButton *m_cancelButton;
    std::unique_ptr<platform::qt::SpokenStatus> m_spokenStatus;

    // Last: it goes first, and a run it waits for still finds the controls.
    std::unique_ptr<InstallPresenter> m_presenter;
};

} // namespace integrator::qt
