#include "integrator/core/installpresenter.h"

#include "integrator/core/nativefiles.h"

#include "booklist/booklist.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/folderlist.h"

#include <chrono>
#include <exception>
#include <utility>

namespace integrator {
namespace {

std::string grouped(std::size_t value, std::string_view separator)
{
    std::string digits = std::to_string(value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), separator);
    return digits;
}

// The run's Windows form of a native folder or file. A name that the code page cannot
// hold (or one holding a backslash) would come back as another path, and the run would
// read or write somewhere the user did not choose: such a path is refused.
std::string windowsFormOf(const std::string &nativePath, const platform::DriveTable &drives)
{
    std::string windowsPath = platform::toWindowsPath(nativePath);
    if (platform::toNativePath(windowsPath, drives) != nativePath)
        throw CopyRunError("שם התיקיה מכיל תווים שהתוכנה אינה יכולה לכתוב: " + platform::pathForMessage(nativePath));
    return windowsPath;
}

std::vector<RootFolder> rootsOf(const platform::DriveTable &drives)
{
    std::vector<RootFolder> roots;
    for (auto &root : platform::folderRoots(drives))
        roots.push_back({std::move(root.name), std::move(root.nativeFolder)});
    return roots;
}

} // namespace

std::string progressText(std::size_t written, std::size_t count, std::string_view groupSeparator)
{
    return grouped(written, groupSeparator) + " מתוך " + grouped(count, groupSeparator);
}

std::optional<std::string> collectionRootOf(std::string_view booksFolder)
{
    std::string folder(booksFolder);
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    if (folder.size() <= kBooksFolderTail.size()
        || !platform::equalsIgnoringAsciiCase(std::string_view(folder).substr(folder.size() - kBooksFolderTail.size()),
                                              kBooksFolderTail))
        return std::nullopt;
    folder.resize(folder.size() - kBooksFolderTail.size());
    // The tail starts a folder of its own, below a folder that is no drive's root ("F:\",
    // "F:", "\": a collection drive itself).
    const bool driveRoot = folder == "\\" || (folder.size() == 3 && platform::hasDrivePrefix(folder));
    if (folder.empty() || folder.back() != '\\' || driveRoot)
        return std::nullopt;
    return folder;
}

std::string spokenFolderName(const FolderRow &row)
{
    return platform::withoutDirectionMarks(row.name);
}

std::string bookLabelText(std::string_view shownName)
{
    return platform::win1255ToUtf8(shownName);
}

std::string runOutcomeText(RunEnd end, std::optional<std::pair<std::size_t, std::size_t>> writtenOfCount)
{
    std::string text = end == RunEnd::Completed ? "ההעתקה הסתיימה"
        : end == RunEnd::Cancelled              ? "ההעתקה נעצרה"
                                                : "ההעתקה נעצרה בשל שגיאה";
    if (writtenOfCount)
        text += ": נכתבו " + progressText(writtenOfCount->first, writtenOfCount->second) + " קבצים";
    return text;
}

InstallPresenter::InstallPresenter(InstallView &view, InstallServices services)
    : m_view(view),
      m_services(std::move(services)),
      m_files(m_services.files ? m_services.files : std::make_shared<NativeCopyRunFiles>(m_services.drives)),
      m_run(*m_files, *this),
      m_worker([&view](platform::WorkerRun::Call call) { view.postToWindowThread(std::move(call)); })
{
}

InstallPresenter::~InstallPresenter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_worker.requestCancel();
    m_answered.notify_all(); // a question left open is answered by the window going
    // m_worker, destroyed first, waits for the run.
}

void InstallPresenter::start()
{
    const auto hostFolder = platform::toNativePath(kDefaultHostFolder, m_services.drives);
    const bool atHost = hostFolder && platform::folderExists(*hostFolder);
    m_currentFolder = platform::canonicalFolder(atHost ? *hostFolder : platform::currentFolder());
    listFolder();
    if (const auto root = ownCollectionRoot()) {
        m_drive = platform::win1255ToUtf8(*root);
        m_view.showCollectionDrive(m_drive);
    }
}

std::optional<std::string> InstallPresenter::ownCollectionRoot()
{
    try {
        const std::string ownExecutable =
            windowsFormOf(m_services.ownExecutable.empty() ? platform::ownExecutablePath() : m_services.ownExecutable,
                          m_services.drives);
        const platform::LineText list = m_files->readLines(std::string(platform::extractFilePath(ownExecutable))
                                                           + std::string(booklist::bookListFileName));
        if (list.lines.empty())
            return std::nullopt;
        auto root = collectionRootOf(list.lines.front());
        if (root && platform::windowsFolderExists(list.lines.front(), m_services.drives))
            return root;
    } catch (const std::exception &) {
        // No book list to read: the field keeps its usual start.
    }
    return std::nullopt;
}

bool InstallPresenter::openFolder(const std::string &nativeFolder)
{
    const bool isFolder = platform::folderExists(nativeFolder);
    if (isFolder)
        m_currentFolder = platform::canonicalFolder(nativeFolder);
    listFolder();
    return isFolder;
}

void InstallPresenter::folderOpened(std::size_t row)
{
    if (row < m_rows.size())
        openFolder(std::string(m_rows[row].path)); // a copy: the rows are rebuilt
}

void InstallPresenter::listFolder()
{
    if (m_currentFolder.empty())
        m_currentFolder = "/";
    std::vector<std::string> names = platform::subfolderNames(m_currentFolder);
    sortFolderNames(names);
    m_rows = folderTreeRows(m_currentFolder, names, rootsOf(m_services.drives));
    m_view.showFolderRows(m_rows, currentRowOf(m_rows));
}

void InstallPresenter::copyPressed()
{
    if (running())
        return;
    CopyRunSettings settings;
    try {
        const std::string ownExecutable =
            m_services.ownExecutable.empty() ? platform::ownExecutablePath() : m_services.ownExecutable;
        settings.ownExecutable = windowsFormOf(ownExecutable, m_services.drives);
        settings.chosenFolder = windowsFormOf(m_currentFolder, m_services.drives);
    } catch (const std::exception &error) {
        m_view.reportError(error.what());
        return;
    }
    settings.addStubPrefix = m_addPrefix;
    settings.intoSubFolder = m_intoSubFolder;
    settings.collectionDrive = platform::utf8ToWin1255(m_drive);

    {
        const std::lock_guard lock(m_mutex);
        m_progress.written = 0;
        m_progress.started = false;
        m_pace.restart();
    }
    m_worker.start([this, settings = std::move(settings)] { return runOnWorker(settings); });
    m_view.setRunning(true);
    // The copy button is off: the keys go to the button that stops the run.
    m_view.moveFocus(FocusControl::CancelButton);
}

void InstallPresenter::cancelPressed()
{
    m_worker.requestCancel();
}

void InstallPresenter::escapePressed()
{
    if (running())
        cancelPressed();
}

void InstallPresenter::aboutPressed()
{
    m_view.showAbout(std::string(kAboutTitle), KELIDOR_VERSION);
}

platform::WorkerRun::Call InstallPresenter::runOnWorker(const CopyRunSettings &settings)
{
    Outcome outcome;
    try {
        outcome.cancelled = !m_run.run(settings);
    } catch (const std::exception &error) {
        outcome.error = error.what();
    } catch (...) {
        outcome.error = "שגיאה לא ידועה";
    }
    return [this, outcome] { finishRun(outcome); };
}

void InstallPresenter::finishRun(const Outcome &outcome)
{
    // The progress shows the book the run ended at, also before an error's box.
    drawProgress();
    // The keys come back to the copy button, unless the reader took them elsewhere;
    // before the cancel button that holds them is hidden, which would pass them on to
    // whatever comes next.
    const FocusControl focus = m_view.focusedControl();
    m_view.setRunning(false);
    if (focus == FocusControl::CancelButton || focus == FocusControl::None)
        m_view.moveFocus(FocusControl::CopyButton);
    Progress progress;
    {
        const std::lock_guard lock(m_mutex);
        progress = m_progress;
    }
    const RunEnd end = outcome.error ? RunEnd::Failed : outcome.cancelled ? RunEnd::Cancelled : RunEnd::Completed;
    const std::string said = runOutcomeText(
        end, progress.started ? std::optional(std::pair(progress.written, progress.count)) : std::nullopt);
    m_view.showRunOutcome(said);
    m_view.announce(said);
    if (outcome.error)
        m_view.reportError(*outcome.error);
    listFolder(); // a new "kelidor" folder shows
}

void InstallPresenter::drawProgress()
{
    Progress progress;
    {
        const std::lock_guard lock(m_mutex);
        m_drawPending = false;
        progress = m_progress;
    }
    if (!progress.started)
        return;
    if (progress.named)
        m_view.setBookLabel(bookLabelText(progress.shownName));
    m_view.showProgress(progress.written, progress.count);
}

void InstallPresenter::showMessage(const std::string &text)
{
    std::unique_lock lock(m_mutex);
    if (m_closing)
        return;
    m_waitingForAnswer = true;
    m_view.postToWindowThread([this, text] {
        drawProgress(); // the book the message is about shows first
        m_view.showMessage(m_services.caption, text);
        const std::lock_guard answered(m_mutex);
        m_waitingForAnswer = false;
        m_answered.notify_all();
    });
    m_answered.wait(lock, [this] { return !m_waitingForAnswer || m_closing; });
}

void InstallPresenter::stubsStarting(std::size_t count)
{
    {
        const std::lock_guard lock(m_mutex);
        m_progress.started = true;
        m_progress.written = 0;
        m_progress.count = count;
    }
    m_view.postToWindowThread([this] {
        m_view.showProgressControls();
        drawProgress();
    });
}

void InstallPresenter::handlingStub(std::string_view shownName)
{
    // Drawn with the next progress, or before a message about this book.
    const std::lock_guard lock(m_mutex);
    m_progress.shownName.assign(shownName);
    m_progress.named = true;
}

void InstallPresenter::stubWritten(std::string_view shownName, std::size_t written, std::size_t count)
{
    bool post = false;
    {
        const std::lock_guard lock(m_mutex);
        m_progress.shownName.assign(shownName);
        m_progress.named = true;
        m_progress.written = written;
        m_progress.count = count;
        // One drawing waits at a time, a few a second at most (each is an event a screen
        // reader speaks): each shows the latest state when it runs, and the end is
        // always drawn.
        const auto now = std::chrono::steady_clock::now();
        if (!m_drawPending && m_pace.due(now)) {
            m_drawPending = true;
            post = true;
        }
    }
    if (post)
        m_view.postToWindowThread([this] { drawProgress(); });
}

} // namespace integrator
