#pragma once
// The browser's main window "פתיחת ספרים" on Qt: the controls at their design places
// (object names as in the window's design), each event forwarded to the presenter, and
// the presenter's requests drawn.
#include "browser/core/browserpresenter.h"
#include "browser/core/browserview.h"
#include "browser/core/datafile.h"
#include "browser/qt/booklistmodel.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QColorDialog;
class QFontDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform {
class Settings;
}
namespace platform::qt {
class Messenger;
class SpokenStatus;
} // namespace platform::qt

namespace browser::qt {

// The preview area: paints the off-screen preview picture and nothing else.
class PreviewBox final : public QWidget {
    Q_OBJECT
public:
    PreviewBox(const QImage &picture, QWidget *parent);

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QImage &m_picture;
};

// What the window needs from outside; tests pass their own.
struct BrowserWindowServices {
    platform::qt::Messenger &messenger;
    // Shows the about box with a title and a version.
    std::function<void(const std::string &title, double version)> showAbout;
    // The files, folders, drives and shell the presenter works on; null: this machine's,
    // with the reader's own settings file.
    BrowserSystem *system = nullptr;
    // With a system of the caller's: the settings the reader's choices go to (null: kept
    // for the run only).
    platform::Settings *settings = nullptr;
};

class BrowserWindow final : public QMainWindow, private BrowserView {
    Q_OBJECT
public:
    // Builds the window and loads the catalogue from dataFile (already read).
    BrowserWindow(DataFile &dataFile, BrowserWindowServices services, QWidget *parent = nullptr);
    ~BrowserWindow() override;

    const BookListModel &listModel() const { return *m_model; }
    const QImage &previewImage() const { return m_previewImage; }
    BrowserPresenter &presenter() { return *m_presenter; }
    bool allBooksShown() const { return m_presenter->allBooksShown(); }
    bool saveRunning() const { return m_presenter->saveRunning(); }
    // The about box is made after the window; this is how the window reaches it.
    void setAboutBox(std::function<void(const std::string &title, double version)> showAbout)
    {
        m_services.showAbout = std::move(showAbout);
    }

public Q_SLOTS:
    void search();
    void showAllBooks();
    void chooseListFont();
    void chooseListColour();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void layOut();
    void listCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    SearchField searchField() const;
    SearchText searchText() const;

    // BrowserView
    std::string booksFolderText() const override;
    void setBooksFolderText(const std::string &win1255) override;
    void setFlexibleSearchChecked(bool on) override;
    void showSearchedText(const std::string &win1255) override;
    int currentRow() const override;
    std::vector<int> selectedRows() const override;
    FocusControl focusedControl() const override;
    void moveFocus(FocusControl control) override;
    void refillList() override;
    void makeRowCurrent(int row) override;
    void scrollRowToTop(int row) override;
    void scrollToTop() override;
    void selectNone() override;
    void selectAllRows() override;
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
    void postToWindowThread(std::function<void()> call) override;

    BrowserWindowServices m_services;
    std::unique_ptr<BrowserPresenter> m_presenter;
    bool m_centredOnce = false;

    QWidget *m_clientArea = nullptr;
    QLabel *m_titleHeading = nullptr;
    QLabel *m_authorHeading = nullptr;
    QPushButton *m_openButton = nullptr;
    BookListView *m_bookList = nullptr;
    QLineEdit *m_searchBox = nullptr;
    QPushButton *m_searchButton = nullptr;
    QRadioButton *m_searchTitlesRadio = nullptr;
    QRadioButton *m_searchAuthorsRadio = nullptr;
    QCheckBox *m_flexibleSearchBox = nullptr;
    QPushButton *m_allBooksButton = nullptr;
    QPushButton *m_aboutButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelSaveButton = nullptr;
    QProgressBar *m_saveProgress = nullptr;
    QLabel *m_saveOutcome = nullptr;
    std::unique_ptr<platform::qt::SpokenStatus> m_spokenStatus;
    QFrame *m_previewPanel = nullptr;
    PreviewBox *m_previewBox = nullptr;
    QLabel *m_booksFolderLabel = nullptr;
    QLineEdit *m_booksFolderEdit = nullptr;
    QMenu *m_viewMenu = nullptr;
    QAction *m_fontAction = nullptr;
    QAction *m_backgroundAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QFontDialog *m_fontDialog = nullptr;
    QColorDialog *m_colourDialog = nullptr;

    QImage m_previewImage;
    QFont m_noticeFont;
    BookListModel *m_model = nullptr;
    BookRowDelegate *m_rowDelegate = nullptr;
};

} // namespace browser::qt
