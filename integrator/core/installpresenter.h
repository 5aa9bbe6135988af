#pragma once
// Everything the integration tool's window decides, free of any window kit: which
// folders the folder list shows and which is current, what the copy button does, how a
// run reports, which message shows. The window forwards its events here and draws what
// it is told through InstallView.
//
// A copy run goes on a worker thread (platform/workerrun.h): the window keeps repainting
// and reacting, the progress arrives through the run's observer, and the cancel button
// stops the run between two files. A message the run must show while it runs is shown on the
// window's thread while the run waits for the user to close it.
#include "integrator/core/copyrun.h"
#include "integrator/core/foldertree.h"

#include "platform/progresspace.h"
#include "platform/winpath.h"
#include "platform/workerrun.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace integrator {

// The host library's default books folder, opened at start when it exists.
inline constexpr std::string_view kDefaultHostFolder = "C:\\OTZAR\\pdf";
// The collection drive's field as the window opens (UTF-8), unless the tool's own book
// list names a collection laid out in a folder (collectionRootOf).
inline constexpr std::string_view kDefaultCollectionDrive = "G:\\";
// The window's caption (UTF-8).
inline constexpr std::string_view kWindowCaption = "העתקת קבצים";
inline constexpr std::string_view kAboutTitle = "העתקת קבצי Kelidor";
inline constexpr std::string_view kWaitingText = "מחכה...";

// The visible labels, which also name their controls for a screen reader (UTF-8).
inline constexpr std::string_view kFolderListLabel = "מקום הספרים של אוצר החכמה";
inline constexpr std::string_view kDriveLabel = "הכונן של Kelidor";
inline constexpr std::string_view kNowCopyingLabel = "כעת מעתיק:";
// The sub-folder box's caption, drawn over two lines and read as one.
inline constexpr std::string_view kSubFolderBoxCaption = "העתקה בתיקיה";
inline constexpr std::string_view kSubFolderSecondLine = "     נפרדת";
inline constexpr std::string_view kSubFolderBoxName = "העתקה בתיקיה נפרדת";
// The run's progress bar has no label.
inline constexpr std::string_view kRunProgressName = "התקדמות ההעתקה";

// The folder that stands for a collection drive's root when a book list's first line
// names books in a folder laid out as a drive's: "<folder>\kdapp\WebApp\WebApp\App_Data\PDFS\"
// below a folder that is no drive's root, as the setup lays out the sample. The folder
// with its closing "\"; nothing for a drive's own books folder or any other line.
//   "C:\Kelidor\sample\kdapp\WebApp\WebApp\App_Data\PDFS\" -> "C:\Kelidor\sample\"
//   "F:\kdapp\WebApp\WebApp\App_Data\PDFS\"                -> nothing
std::optional<std::string> collectionRootOf(std::string_view booksFolder);

// A folder row as a screen reader says it: its name without the marks that set its
// direction on screen.
std::string spokenFolderName(const FolderRow &row);

// "n מתוך N", the counts grouped by thousands with the given separator.
std::string progressText(std::size_t written, std::size_t count, std::string_view groupSeparator = ",");

// What the book label shows for a book: the name (UTF-8). Each kit reads it right to left
// whatever its letters; no mark in it reaches a screen reader.
std::string bookLabelText(std::string_view shownName);

// How a run ended, for the book label and a screen reader: "ההעתקה הסתיימה: נכתבו 32 מתוך
// 32 קבצים", or stopped by the reader or by a failure; without counts when it ended
// before its files were counted.
enum class RunEnd { Completed, Cancelled, Failed };
std::string runOutcomeText(RunEnd end, std::optional<std::pair<std::size_t, std::size_t>> writtenOfCount);

// The window as the presenter sees it. Texts are UTF-8. Every call comes on the
// window's thread.
// The controls the presenter gives the keyboard focus to, and where the focus may be.
enum class FocusControl {
    None, // no shown control of the window has it
    CopyButton,
    CancelButton,
    Other, // any other control
};

class InstallView {
public:
    virtual ~InstallView() = default;
    // The folder list's rows, the current one highlighted and in sight.
    virtual void showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow) = 0;
    // The collection drive's field shows this text (as the window opens).
    virtual void showCollectionDrive(const std::string &text) = 0;
    // The book label, its heading and the progress appear (and stay).
    virtual void showProgressControls() = 0;
    virtual void setBookLabel(const std::string &text) = 0;
    virtual void showProgress(std::size_t written, std::size_t count) = 0;
    // While a run goes the copy button is off and the cancel button shown; as it ends the
    // copy button is on again, and the cancel button stays until the outcome is shown.
    virtual void setRunning(bool running) = 0;
    // The run ended: the book label tells how, in place of the book in hand, and the
    // "now copying" heading and the cancel button go.
    virtual void showRunOutcome(const std::string &text) = 0;
    // The control that has the keys; while another window is active, the one that takes
    // them back when this window is active again.
    virtual FocusControl focusedControl() const = 0;
    // The control takes the keys (while another window is active: once this one is).
    // None and Other move nothing.
    virtual void moveFocus(FocusControl control) = 0;
    // An outcome a screen reader says; nothing is drawn for it.
    virtual void announce(const std::string &text) = 0;
    // A modal message box with one OK button; returns when the user has closed it.
    virtual void showMessage(const std::string &caption, const std::string &text) = 0;
    // A failure that ended the run, in the program's general error report.
    virtual void reportError(const std::string &text) = 0;
    virtual void showAbout(const std::string &title, double version) = 0;
    // From any thread: runs call on the window's thread soon, without waiting for it.
    // Calls run in the order posted, and not at all once the window is gone.
    virtual void postToWindowThread(std::function<void()> call) = 0;
};

struct InstallServices {
    // The tool's own native path, whose folder holds the sources; empty: the running program's.
    std::string ownExecutable;
    // The caption of the run's messages.
    std::string caption;
    platform::DriveTable drives = platform::DriveTable::fromEnvironment();
    // The run's file operations; null: this machine's.
    std::shared_ptr<CopyRunFiles> files;
};

class InstallPresenter final : private CopyRunObserver {
public:
    InstallPresenter(InstallView &view, InstallServices services);
    // A run still going is cancelled and waited for.
    ~InstallPresenter() override;
    InstallPresenter(const InstallPresenter &) = delete;
    InstallPresenter &operator=(const InstallPresenter &) = delete;

    // The window is built: the folder list opens at the host library's folder when it
    // exists, else at the working folder; the collection drive's field starts at the
    // collection the tool's own book list names, when it lies in an existing folder laid
    // out as a drive's (the sample), else at "G:\".
    void start();

    // Events of the window.
    void folderOpened(std::size_t row); // a double click or Enter on a row
    void prefixToggled(bool checked) { m_addPrefix = checked; }
    void subFolderToggled(bool checked) { m_intoSubFolder = checked; }
    void driveEdited(std::string text) { m_drive = std::move(text); }
    void copyPressed();
    void cancelPressed();
    // Esc anywhere in the window: stops a run that goes; nothing else.
    void escapePressed();
    void aboutPressed();

    // Makes an existing native folder current; false (the list shown again) when it is none.
    bool openFolder(const std::string &nativeFolder);
    const std::string &currentFolder() const { return m_currentFolder; }
    const std::vector<FolderRow> &folderRows() const { return m_rows; }
    bool running() const { return m_worker.running(); }

private:
    struct Progress {
        std::string shownName;
        std::size_t written = 0;
        std::size_t count = 0;
        bool started = false;
        bool named = false;
    };
    struct Outcome {
        bool cancelled = false;
        std::optional<std::string> error;
    };

    void listFolder();
    // The root of the collection the tool's own book list names (collectionRootOf), when
    // its books folder exists.
    std::optional<std::string> ownCollectionRoot();
    // On the worker thread; the run's end, for the window's thread.
    platform::WorkerRun::Call runOnWorker(const CopyRunSettings &settings);
    void finishRun(const Outcome &outcome);
    void drawProgress();

    // The run's observer, called on the worker thread.
    void showMessage(const std::string &text) override;
    void stubsStarting(std::size_t count) override;
    void handlingStub(std::string_view shownName) override;
    void stubWritten(std::string_view shownName, std::size_t written, std::size_t count) override;
    bool cancelRequested() override { return m_worker.cancelRequested(); }

    InstallView &m_view;
    InstallServices m_services;
    std::shared_ptr<CopyRunFiles> m_files;
    CopyRun m_run;

    std::string m_currentFolder;
    std::vector<FolderRow> m_rows;
    bool m_addPrefix = true;
    bool m_intoSubFolder = true;
    std::string m_drive{kDefaultCollectionDrive};

    // Shared between the worker and the window's thread.
    std::mutex m_mutex;
    Progress m_progress;
    bool m_drawPending = false;
    platform::ProgressPace m_pace;
    std::condition_variable m_answered;
    bool m_waitingForAnswer = false;
    bool m_closing = false;

    // Last: a run still going is stopped and waited for before anything it uses goes.
    platform::WorkerRun m_worker;
};

} // namespace integrator
