// The integration tool's decisions through a fake window: the folder list, and copy
// runs on the worker thread over an in-memory file system.
#include "fakefiles.h"

#include "integrator/core/installpresenter.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"
#include "tests/support/windowthread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>

using namespace integrator;
using integrator::testing::FakeFiles;
namespace fs = std::filesystem;

namespace {

// Records what the window is told; posted tasks wait until the test pumps them, as a
// window's event loop would run them.
class FakeView final : public InstallView {
public:
    std::vector<std::string> calls;
    std::vector<FolderRow> rows;
    std::size_t currentRow = 0;
    std::function<void()> duringMessage;
    FocusControl focused = FocusControl::CopyButton; // the reader pressed it

    void showFolderRows(const std::vector<FolderRow> &shown, std::size_t current) override
    {
        rows = shown;
        currentRow = current;
        calls.push_back("rows");
    }
    void showCollectionDrive(const std::string &text) override { calls.push_back("drive " + text); }
    void showProgressControls() override { calls.push_back("controls"); }
    void setBookLabel(const std::string &text) override { calls.push_back("label " + text); }
    void showProgress(std::size_t written, std::size_t count) override
    {
        calls.push_back("progress " + std::to_string(written) + "/" + std::to_string(count));
    }
    void setRunning(bool running) override { calls.push_back(running ? "running" : "idle"); }
    FocusControl focusedControl() const override { return focused; }
    void moveFocus(FocusControl control) override
    {
        if (control == FocusControl::CopyButton || control == FocusControl::CancelButton)
            focused = control;
        calls.push_back(control == FocusControl::CopyButton         ? "keys to copy"
                            : control == FocusControl::CancelButton ? "keys to cancel"
                                                                    : "keys nowhere");
    }
    void showRunOutcome(const std::string &text) override { calls.push_back("outcome " + text); }
    void announce(const std::string &text) override { calls.push_back("said " + text); }
    void showMessage(const std::string &caption, const std::string &text) override
    {
        calls.push_back("message " + caption + ": " + text);
        if (duringMessage)
            duringMessage();
    }
    void reportError(const std::string &text) override { calls.push_back("error " + text); }
    void showAbout(const std::string &title, double version) override
    {
        calls.push_back("about " + title + " " + std::to_string(version));
    }
    void postToWindowThread(std::function<void()> task) override { m_windowThread.post(std::move(task)); }

    // Runs posted tasks until done() holds; false when nothing came for ten seconds.
    bool pumpUntil(const std::function<bool()> &done) { return m_windowThread.runUntil(done); }

    std::vector<std::string> callsStartingWith(std::string_view start) const
    {
        std::vector<std::string> found;
        for (const auto &call : calls)
            if (call.starts_with(start))
                found.push_back(call);
        return found;
    }

private:
    testsupport::WindowThread m_windowThread;
};

const std::string kListFile = "K \xF0\xFA\xE5\xF0\xE9\xED.txt"; // "K נתונים.txt"
const std::string kOpenerFile = "K \xE4\xF4\xF2\xEC\xE4.exe";   // "K הפעלה.exe"

class InstallPresenterTest : public ::testing::Test {
protected:
    InstallPresenterTest()
    {
        fs::create_directories(m_temp / "host");
        m_kit = platform::toWindowsPath(m_temp.at("kit")) + "\\";
        m_target = platform::toWindowsPath(fs::canonical(m_temp / "host").string()) + "\\kelidor\\";
        m_files->files[m_kit + kListFile] = "G:\\\r\nA\t1\r\nB\t2\r\nC\t3\r\nD\t4\r\nE\t5\r\n";
        m_files->files[m_kit + kOpenerFile] = "opener";
        m_files->files[m_kit + "tessum.exe"] = "stub";
    }

    std::unique_ptr<InstallPresenter> newPresenter()
    {
        InstallServices services;
        services.ownExecutable = m_temp.at("kit/parvolin");
        services.caption = "parvolin";
        services.drives = m_drives.table();
        services.files = m_files;
        auto presenter = std::make_unique<InstallPresenter>(m_view, std::move(services));
        presenter->start();
        presenter->openFolder(m_temp.at("host"));
        m_view.calls.clear();
        return presenter;
    }

    void runToEnd(InstallPresenter &presenter)
    {
        presenter.copyPressed();
        ASSERT_TRUE(m_view.pumpUntil([&] { return !presenter.running(); })) << "the run never ended";
    }

    std::vector<std::string> stubsWritten() const
    {
        std::vector<std::string> stubs;
        for (const auto &entry : m_files->log)
            if (entry.starts_with("stub "))
                stubs.push_back(entry.substr(5 + m_target.size()));
        return stubs;
    }

    testsupport::TempFolder m_temp{"kelidor-presenter"};
    testsupport::FakeDrives m_drives{m_temp / "wine"};
    std::shared_ptr<FakeFiles> m_files = std::make_shared<FakeFiles>();
    FakeView m_view;
    std::string m_kit, m_target;
};

} // namespace

TEST_F(InstallPresenterTest, ARunReportsItsProgressAndEndsIdle)
{
    auto presenter = newPresenter();
    runToEnd(*presenter);
    EXPECT_EQ(stubsWritten(), (std::vector<std::string>{"K A.exe", "K B.exe", "K C.exe", "K D.exe", "K E.exe"}));

    const auto &calls = m_view.calls;
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), "running");
    EXPECT_EQ(calls[1], "keys to cancel");
    EXPECT_EQ(calls[2], "controls") << "the labels appear before anything is drawn in them";
    // However the drawings fell (each shows the latest state), the counts only grow
    // and end at the last book.
    const auto progress = m_view.callsStartingWith("progress ");
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_EQ(progress.back(), "progress 5/5");
    EXPECT_EQ(m_view.callsStartingWith("label ").back(), "label E");
    // The end is shown and said, with how many were written; then the list is read
    // again: a new folder shows.
    const std::string ended = "ההעתקה הסתיימה: נכתבו 5 מתוך 5 קבצים";
    EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
              (std::vector<std::string>{"idle", "keys to copy", "outcome " + ended, "said " + ended, "rows"}));
    EXPECT_TRUE(m_view.callsStartingWith("error").empty());
}

// The keys go to the cancel button as a run starts and back to the copy button as it
// ends, before the cancel button is hidden; unless the reader took them elsewhere.
TEST_F(InstallPresenterTest, TheKeysFollowTheRunUnlessTheReaderTookThemElsewhere)
{
    struct Case {
        const char *name;
        FocusControl duringRun;
        FocusControl atEnd;
    };
    const Case cases[] = {
        {"left on the cancel button", FocusControl::CancelButton, FocusControl::CopyButton},
        {"on no shown control", FocusControl::None, FocusControl::CopyButton},
        {"taken to the folder list", FocusControl::Other, FocusControl::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_view.calls.clear();
        auto presenter = newPresenter();
        presenter->copyPressed();
        EXPECT_EQ(m_view.focused, FocusControl::CancelButton);
        // The run's end waits for the window's thread: the reader moves the keys first.
        m_view.focused = c.duringRun;
        ASSERT_TRUE(m_view.pumpUntil([&] { return !presenter->running(); })) << "the run never ended";
        EXPECT_EQ(m_view.focused, c.atEnd);
        const auto idle = std::find(m_view.calls.begin(), m_view.calls.end(), "idle");
        ASSERT_NE(idle, m_view.calls.end());
        const bool movedBack = c.atEnd == FocusControl::CopyButton;
        EXPECT_EQ(idle + 1 != m_view.calls.end() && idle[1] == "keys to copy", movedBack);
        EXPECT_EQ(m_view.callsStartingWith("keys to copy").size(), movedBack ? 1u : 0u);
    }
}

// The failing book shows in the progress before the box about it, which says that the
// run stopped there.
TEST_F(InstallPresenterTest, AFailureInTheMiddleEndsTheRunWithItsBookShown)
{
    m_files->unwritable.insert(m_target + "K C.exe");
    auto presenter = newPresenter();
    runToEnd(*presenter);
    EXPECT_EQ(stubsWritten(), (std::vector<std::string>{"K A.exe", "K B.exe"}));
    const auto errors = m_view.callsStartingWith("error ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"C\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ההעתקה נעצרה: 3 ספרים מתוך 5 נשארו בלי קובץ."), std::string::npos) << errors[0];
    EXPECT_EQ(m_view.callsStartingWith("progress ").back(), "progress 2/5");
    EXPECT_EQ(m_view.callsStartingWith("label ").back(), "label C");
    const auto label = std::find(m_view.calls.begin(), m_view.calls.end(), "label C");
    EXPECT_LT(label, std::find(m_view.calls.begin(), m_view.calls.end(), errors[0]));
    // The error comes after the window is usable again.
    const auto idle = std::find(m_view.calls.begin(), m_view.calls.end(), "idle");
    EXPECT_LT(idle, std::find(m_view.calls.begin(), m_view.calls.end(), errors[0]));
    EXPECT_EQ(m_view.callsStartingWith("said "),
              std::vector<std::string>{"said ההעתקה נעצרה בשל שגיאה: נכתבו 2 מתוך 5 קבצים"});

    m_files->unwritable.clear();
    runToEnd(*presenter);
    EXPECT_EQ(stubsWritten().size(), 7u) << "the next press runs in full";
}

// The cancel button and Esc alike stop a run between two stubs.
TEST_F(InstallPresenterTest, CancelStopsBetweenTwoStubs)
{
    const std::pair<const char *, void (InstallPresenter::*)()> ways[] = {
        {"the cancel button", &InstallPresenter::cancelPressed},
        {"Esc", &InstallPresenter::escapePressed},
    };
    for (const auto &[name, stop] : ways) {
        SCOPED_TRACE(name);
        m_files->log.clear();
        m_files->files.erase(m_target + "K C.exe");
        m_view.calls.clear();
        auto presenter = newPresenter();
        m_files->afterStub = [&, stop = stop](const std::string &path) {
            if (path.ends_with("K B.exe"))
                ((*presenter).*stop)();
        };
        runToEnd(*presenter);
        EXPECT_EQ(stubsWritten(), (std::vector<std::string>{"K A.exe", "K B.exe"}));
        EXPECT_EQ(m_files->files[m_target + "K B.exe"], "stub");
        EXPECT_EQ(m_files->files.count(m_target + "K C.exe"), 0u);
        EXPECT_EQ(m_view.callsStartingWith("progress ").back(), "progress 2/5");
        EXPECT_TRUE(m_view.callsStartingWith("error").empty());
        EXPECT_TRUE(m_view.callsStartingWith("message").empty());
        EXPECT_EQ(m_view.callsStartingWith("outcome "),
                  std::vector<std::string>{"outcome ההעתקה נעצרה: נכתבו 2 מתוך 5 קבצים"});

        m_files->afterStub = nullptr;
        m_files->log.clear();
        presenter->escapePressed(); // no run: nothing to stop, nothing kept for the next
        runToEnd(*presenter);
        EXPECT_EQ(stubsWritten().size(), 5u) << "a cancel holds for its own run only";
    }
}

// A message during the run is shown on the window's thread, and the run waits for it.
TEST_F(InstallPresenterTest, TheRunWaitsForItsMessageToBeClosed)
{
    m_files->files.erase(m_kit + kOpenerFile);
    std::size_t writtenWhileShown = 0;
    m_view.duringMessage = [&] { writtenWhileShown = m_files->log.size(); };
    auto presenter = newPresenter();
    runToEnd(*presenter);
    const auto messages = m_view.callsStartingWith("message ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("message parvolin: אין אפשרות להעתיק את ")) << messages[0];
    EXPECT_EQ(writtenWhileShown, 1u) << "only the folder was made while the box was open";
    EXPECT_EQ(stubsWritten().size(), 5u);
}

// The box naming the books left without a stub comes after the progress has caught up
// with the run, not while it still shows an early book.
TEST_F(InstallPresenterTest, TheProgressIsDrawnBeforeTheRunsMessage)
{
    const std::string stem = *booklist::markedStubStem("a:b", booklist::hostFolderUnits(m_target));
    m_files->files[m_kit + kListFile] = "G:\\\r\nA\t1\r\nB\t2\r\na:b\tx\r\n" + stem + "\t4\r\n";
    std::vector<std::string> shownBefore;
    m_view.duringMessage = [&] { shownBefore = m_view.calls; };
    auto presenter = newPresenter();
    runToEnd(*presenter);
    ASSERT_FALSE(shownBefore.empty()) << "no message";
    std::vector<std::string> progress;
    for (const auto &call : shownBefore)
        if (call.starts_with("progress ") || call.starts_with("label "))
            progress.push_back(call);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back(), "progress 3/4");
    EXPECT_EQ(progress[progress.size() - 2], "label " + platform::win1255ToUtf8(stem));
}

// Closing the window while a message is open ends the run without a hang.
TEST_F(InstallPresenterTest, ClosingDuringARunStopsIt)
{
    m_files->files.erase(m_kit + kOpenerFile);
    auto presenter = newPresenter();
    presenter->copyPressed();
    presenter.reset(); // the message never gets shown
    EXPECT_TRUE(stubsWritten().empty());
}

// The drive table here is a Wine prefix's folder of links; on Windows the drives are the
// system's own, and the Windows edition's folder list is tested through its window.
TEST_F(InstallPresenterTest, FolderListShowsHiddenFoldersAndTheDrives)
{
    if (!platform::drivesComeFromFolder())
        GTEST_SKIP() << "the drives are the system's own";
    fs::create_directories(m_temp / "drive_c/OTZAR/pdf");
    m_drives.map('C', m_temp / "drive_c");
    for (const char *name : {".wine", "item10", "Beta", "item9"})
        fs::create_directories(m_temp / "host" / name);

    auto presenter = newPresenter();
    const auto names = [&] {
        std::vector<std::string> shown;
        for (std::size_t row = m_view.currentRow + 1; row < m_view.rows.size() && m_view.rows[row].depth > 0; ++row)
            shown.push_back(m_view.rows[row].name);
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{".wine", "Beta", "item9", "item10"}));
    EXPECT_EQ(m_view.rows.back().name, "C:") << "the drive is one step away";

    presenter->folderOpened(m_view.rows.size() - 1);
    EXPECT_EQ(presenter->currentFolder(), fs::canonical(m_temp / "drive_c").string());
    EXPECT_EQ(names(), std::vector<std::string>{"OTZAR"});
    presenter->folderOpened(m_view.currentRow + 1);
    EXPECT_EQ(presenter->currentFolder(), fs::canonical(m_temp / "drive_c/OTZAR").string());

    // At start the host library's folder opens when drive C holds it.
    InstallServices services;
    services.drives = m_drives.table();
    services.files = m_files;
    InstallPresenter atStart(m_view, std::move(services));
    atStart.start();
    EXPECT_EQ(atStart.currentFolder(), fs::canonical(m_temp / "drive_c/OTZAR/pdf").string());
}

TEST_F(InstallPresenterTest, AFolderTheCodePageCannotNameIsRefused)
{
    fs::create_directories(m_temp / fs::path(u8"host/книги"));
    auto presenter = newPresenter();
    ASSERT_TRUE(presenter->openFolder(m_temp.at(u8"host/книги")));
    presenter->copyPressed();
    EXPECT_FALSE(presenter->running());
    ASSERT_EQ(m_view.calls.size(), 2u);
    EXPECT_NE(m_view.calls[1].find("книги"), std::string::npos) << m_view.calls[1];
    EXPECT_TRUE(m_files->log.empty());
}

TEST_F(InstallPresenterTest, AboutShowsTheToolsTitleAndVersion)
{
    auto presenter = newPresenter();
    presenter->aboutPressed();
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"about העתקת קבצי Kelidor 1.000000"});
}

TEST(ProgressText, CountsGroupedByThousands)
{
    EXPECT_EQ(progressText(0, 0), "0 מתוך 0");
    EXPECT_EQ(progressText(999, 1000), "999 מתוך 1,000");
    EXPECT_EQ(progressText(40000, 1234567, "."), "40.000 מתוך 1.234.567");
}

// The collection drive's field starts where the tool's own book list says the books lie
// when that is a folder laid out as a drive's and it is there (the sample as the setup
// installs it), and a run's book list then names those books; otherwise "G:\".
TEST_F(InstallPresenterTest, TheDriveFieldStartsAtACollectionLaidOutInAFolder)
{
    const std::string tail = "kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\";
    fs::create_directories(m_temp / "sample/kdapp/WebApp/WebApp/App_Data/PDFS");
    const std::string sample = platform::toWindowsPath(fs::canonical(m_temp / "sample").string()) + "\\";
    const struct {
        std::string booksFolder;
        std::string field; // empty: the field keeps "G:\"
    } cases[] = {
        {sample + tail, sample},
        {sample + "kdapp\\WebApp\\WebApp\\App_Data\\PDFS", sample},     // no closing backslash
        {platform::toWindowsPath(m_temp.at("gone")) + "\\" + tail, ""}, // not there
        {"G:\\" + tail, ""},
        {sample, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.booksFolder);
        m_files->files[m_kit + kListFile] = c.booksFolder + "\r\nA\t1\r\n";
        m_view.calls.clear();
        InstallServices services;
        services.ownExecutable = m_temp.at("kit/parvolin");
        services.drives = m_drives.table();
        services.files = m_files;
        InstallPresenter presenter(m_view, std::move(services));
        presenter.start();
        const auto field = m_view.callsStartingWith("drive ");
        if (c.field.empty()) {
            EXPECT_TRUE(field.empty());
            continue;
        }
        ASSERT_EQ(field, std::vector<std::string>{"drive " + platform::win1255ToUtf8(c.field)});
        presenter.openFolder(m_temp.at("host"));
        runToEnd(presenter);
        EXPECT_TRUE(m_files->files[m_target + kListFile].starts_with(c.field + tail))
            << m_files->files[m_target + kListFile];
    }
}

TEST(CollectionRoot, AFolderLaidOutAsADrivesButNoDrivesRoot)
{
    const std::string tail = "kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\";
    const struct {
        std::string booksFolder;
        std::optional<std::string> root;
    } cases[] = {
        {"C:\\Kelidor\\sample\\" + tail, "C:\\Kelidor\\sample\\"},
        {"\\\\server\\share\\" + tail, "\\\\server\\share\\"},
        {"F:\\" + tail, std::nullopt},
        {"F:" + tail, std::nullopt},
        {"\\" + tail, std::nullopt},
        {tail, std::nullopt},
        {"C:\\samplekdapp\\WebApp\\WebApp\\App_Data\\PDFS\\", std::nullopt}, // not a folder of its own
        {"C:\\Kelidor\\sample\\PDFS\\", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(collectionRootOf(c.booksFolder), c.root) << c.booksFolder;
}
