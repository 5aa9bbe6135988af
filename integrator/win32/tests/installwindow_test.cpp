// The integration tool's Win32 window under Wine, its services injected: the controls as
// designed, their events at the presenter (a copy run over an in-memory file system),
// Escape during a run, the about box, a DPI change, the keys kept through the about box
// closed with Alt+F4, and a handler's error reported while the window goes on.
#include "integrator/win32/installwindow.h"

#include "integrator/core/installlayout.h"
#include "integrator/tests/fakefiles.h"
#include "platform/codec.h"
#include "platform/windows/dpi.h"
#include "platform/windows/wide.h"
#include "tests/support/win32/modal.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace integrator;
using namespace integrator::win32;
using integrator::testing::FakeFiles;
using testsupport::pumpUntil;
namespace fs = std::filesystem;

namespace {

// The kit's list and opener files. The copy run reads the list, and the cases look for the written
// copy under this name below the chosen folder.
const std::string kListFile = "K \xF0\xFA\xE5\xF0\xE9\xED.txt"; // "K נתונים.txt"
const std::string kOpenerFile = "K \xE4\xF4\xF2\xEC\xE4.exe";   // "K הפעלה.exe"

// One request that reached the injected showMessage service, recorded in place of a real box so
// the cases can check its caption, text and icon.
struct Shown {
    std::string caption, text;
    platform::MessageIcon icon;
};

// Each case gets its own temporary folder holding host\inner on disk, plus a kit that exists only
// in the fake file system. Its message and about services record their calls instead of opening
// boxes. A case changes the services or the files first and then calls start(), because the window
// takes its services when it is built.
class InstallWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The condition never holds, so pumpUntil runs until its bound, and messages left queued
        // by an earlier case's window are handled before this case builds its own.
        pumpUntil([] { return false; }, 50); // what earlier cases left
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id keeps parallel test processes apart, and the counter keeps the cases of
        // one process apart.
        m_folder = fs::path(base)
            / (L"kelidor-install-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++s_count));
        fs::create_directories(m_folder / "host" / "inner");
        // The kit folder is never created on disk: its files below are keys in the fake file
        // system. m_target ends in a backslash so that stubs() can cut it off as a plain prefix.
        const std::string kit = platform::toWindowsPath(platform::narrow((m_folder / "kit").wstring())) + "\\";
        m_target = platform::toWindowsPath(platform::narrow((m_folder / "host").wstring())) + "\\";
        m_files->files[kit + kListFile] = "X:\\\r\nA\t1\r\nB\t2\r\nC\t3\r\n";
        m_files->files[kit + kOpenerFile] = "opener";
        m_files->files[kit + "tessum.exe"] = "stub";
        m_windowServices.showMessage = [this](HWND, const std::string &caption, const std::string &text,
                                              platform::MessageIcon icon) {
            m_shown.push_back({caption, text, icon});
        };
        m_windowServices.showAbout = [this](HWND, const std::string &title, double version) {
            // Records the title and the first four characters of the version. For example, 1.0
            // becomes "1.000000" through to_string and is cut to "1.00", as
            // AboutShowsTheToolsTitleAndVersion expects.
            m_abouts.push_back(title + " " + std::to_string(version).substr(0, 4));
        };
    }
    void TearDown() override
    {
        // The window is reset before the folder is removed.
        m_window.reset();
        fs::remove_all(m_folder);
    }

    // ownExecutable points into the fake kit, beside the list, opener and stub. openFolder makes
    // the on-disk host the chosen folder, so every write lands below m_target.
    void start()
    {
        InstallServices services;
        services.ownExecutable = platform::narrow((m_folder / "kit" / "parvolin.exe").wstring());
        services.caption = "parvolin";
        services.files = m_files;
        m_window = std::make_unique<InstallWindow>(std::move(services), m_windowServices);
        m_window->presenter().openFolder(platform::narrow((m_folder / "host").wstring()));
    }
    HWND control(int id) const { return m_window->control(id); }
    // Shown in the window (which the test need not show).
    bool shown(int id) const { return (GetWindowLongW(control(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // A WM_COMMAND sent by hand does not toggle an auto check box the way a real click does. So
    // the helper first flips the check and then sends the BN_CLICKED notice that the button would
    // send its parent.
    void click(int id)
    {
        const HWND button = control(id);
        const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX)
            SendMessageW(button, BM_SETCHECK,
                         SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    // Log entries of written stubs read "stub " followed by the full path. Cutting off the
    // 5-character tag and the target gives the path below the chosen folder, e.g. "stub
    // <target>kelidor\K A.exe" becomes "kelidor\K A.exe".
    std::vector<std::string> stubs() const
    {
        std::vector<std::string> written;
        for (const auto &entry : m_files->log)
            if (entry.starts_with("stub "))
                written.push_back(entry.substr(5 + m_target.size()));
        return written;
    }
    // Waits both for the presenter to stop and for the copy button to be enabled again, so the
    // window's side of the ending has been handled as well.
    bool runToEnd()
    {
        return pumpUntil([this] { return !m_window->presenter().running() && IsWindowEnabled(control(IdCopyButton)); });
    }

    static inline int s_count = 0;
    fs::path m_folder;
    std::string m_target;
    std::shared_ptr<FakeFiles> m_files = std::make_shared<FakeFiles>();
    InstallWindowServices m_windowServices;
    std::vector<Shown> m_shown;
    std::vector<std::string> m_abouts;
    std::unique_ptr<InstallWindow> m_window;
};

// Converts the control's screen rectangle to its parent's client coordinates. The RECT is passed
// as two POINTs, so both corners are mapped.
RECT clientRectOf(HWND control)
{
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&box), 2);
    return box;
}

TEST_F(InstallWindowTest, ControlsAsDesigned)
{
    start();
    const HWND window = m_window->handle();
    const int dpi = static_cast<int>(platform::windowDpi(window));
    // Scales design pixels at 96 DPI to the window's DPI, e.g. 120 at 144 DPI gives 180.
    const auto at = [dpi](int designPixels) { return MulDiv(designPixels, dpi, 96); };
    wchar_t caption[64];
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(platform::narrow(caption), "העתקת קבצים");
    // The window must not be mirrored: the Hebrew is laid out by the design's own positions.
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, at(layout::kClientWidth));
    EXPECT_EQ(client.bottom, at(layout::kClientHeight));
    EXPECT_EQ(SendMessageW(control(IdPrefixBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(control(IdSubFolderBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    wchar_t drive[16];
    GetWindowTextW(control(IdDriveEdit), drive, 16);
    EXPECT_STREQ(drive, L"G:\\");
    for (const int hidden : {IdBookLabel, IdNowCopyingLabel, IdProgress, IdCancelButton})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // Tab goes through the design's order; the cancel button is hidden.
    std::vector<int> tabOrder;
    // Follows the tab stops from the copy button until they wrap around to it. The limit of 10
    // ends the walk if the cycle never comes back to the start.
    for (HWND stop = control(IdCopyButton); stop && tabOrder.size() < 10;) {
        tabOrder.push_back(GetDlgCtrlID(stop));
        if ((stop = GetNextDlgTabItem(window, stop, FALSE)) == control(IdCopyButton))
            break;
    }
    EXPECT_EQ(tabOrder,
              (std::vector<int>{IdCopyButton, IdPrefixBox, IdFolderList, IdSubFolderBox, IdAboutButton, IdDriveEdit}));
    struct Case {
        const char *name;
        long shown;
        int designed;
    };
    const Case places[] = {
        {"copy button left", clientRectOf(control(IdCopyButton)).left, at(layout::kCopyButton.left)},
        {"folder list top", clientRectOf(control(IdFolderList)).top, at(layout::kFolderList.top)},
        {"drive field left", clientRectOf(control(IdDriveEdit)).left, at(layout::kDriveEdit.left)},
        // Labels sized to their text keep the right edge of their box.
        {"folder heading right", clientRectOf(control(IdFolderHeading)).right, at(layout::kFolderHeading.right())},
        {"drive heading right", clientRectOf(control(IdDriveHeading)).right, at(layout::kDriveHeading.right())},
    };
    // One pixel of slack allows for the rounding of the scaled positions.
    for (const Case &place : places)
        EXPECT_NEAR(place.shown, place.designed, 1) << place.name;

    // The run's label keeps its distance to the right edge.
    SetWindowPos(window, nullptr, 0, 0, at(500), at(450), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(window, &client);
    // After the resize to 500 by 450 design pixels, the book label's gap to the right edge of the
    // client area must still equal the design gap (the design client width less the label's right
    // edge), while the copy button keeps its design left.
    EXPECT_NEAR(client.right - clientRectOf(control(IdBookLabel)).right,
                at(layout::kClientWidth - layout::kBookLabel.right()), 2);
    EXPECT_NEAR(clientRectOf(control(IdCopyButton)).left, at(layout::kCopyButton.left), 1);
}

TEST_F(InstallWindowTest, TheControlsSettingsReachTheRun)
{
    struct Case {
        const char *name;
        bool clickPrefix, clickSubFolder;
        const wchar_t *drive;
        std::string firstStub; // below the chosen folder
        std::string line0;
    };
    const Case cases[] = {
        {"as it opens", false, false, nullptr, "kelidor\\K A.exe", "G:\\"},
        {"no prefix, drive F", true, false, L"F:\\", "kelidor\\A.exe", "F:\\"},
        {"no sub-folder", false, true, nullptr, "K A.exe", "G:\\"},
    };
    for (const Case &run : cases) {
        SCOPED_TRACE(run.name);
        // The fake file system is shared by all three runs, so the log is cleared to let stubs()
        // see only this run's writes.
        m_files->log.clear();
        start();
        if (run.clickPrefix)
            click(IdPrefixBox);
        if (run.clickSubFolder)
            click(IdSubFolderBox);
        if (run.drive)
            SetWindowTextW(control(IdDriveEdit), run.drive); // tells the presenter through EN_CHANGE
        click(IdCopyButton);
        ASSERT_TRUE(runToEnd());
        // One stub for each of the list's three rows.
        ASSERT_EQ(stubs().size(), 3u);
        EXPECT_EQ(stubs()[0], run.firstStub);
        EXPECT_TRUE(shown(IdBookLabel));
        EXPECT_TRUE(shown(IdProgress));
        wchar_t progress[64];
        GetWindowTextW(control(IdProgress), progress, 64);
        EXPECT_EQ(platform::narrow(progress), "3 מתוך 3");
        // A real progress bar, which screen readers read, at its end.
        wchar_t barClass[32] = {};
        GetClassNameW(control(IdProgress), barClass, 32);
        EXPECT_STREQ(barClass, L"msctls_progress32");
        // With FALSE, PBM_GETRANGE returns the upper limit, which must equal the count of three.
        EXPECT_EQ(SendMessageW(control(IdProgress), PBM_GETRANGE, FALSE, 0), 3);
        EXPECT_EQ(SendMessageW(control(IdProgress), PBM_GETPOS, 0, 0), 3);
        // The list is copied beside the stubs, below "kelidor\" unless the sub-folder box was
        // unchecked.
        const std::string list = m_target + (run.clickSubFolder ? "" : "kelidor\\") + kListFile;
        ASSERT_TRUE(m_files->files.count(list));
        // Line 0 names the books folder on the collection drive.
        EXPECT_TRUE(m_files->files[list].starts_with(run.line0 + "kdapp\\")) << m_files->files[list];
        // Each case builds a fresh window with start().
        m_window.reset();
    }
}

TEST_F(InstallWindowTest, EscapeDuringARunCancelsIt)
{
    std::mutex mutex;
    std::condition_variable resumed;
    bool resume = false;
    int written = 0;
    // afterStub runs on the run's thread. Its first call blocks until the test sets resume, so the
    // run is held mid-copy while this thread goes on pumping the window's messages.
    m_files->afterStub = [&](const std::string &) {
        std::unique_lock lock(mutex);
        if (++written == 1)
            resumed.wait(lock, [&] { return resume; }); // the run stands after its first stub
    };
    start();
    click(IdCopyButton);
    // written is shared with the run's thread, so it is read under the mutex.
    ASSERT_TRUE(pumpUntil([&] {
        const std::lock_guard lock(mutex);
        return written == 1;
    }));
    EXPECT_TRUE(shown(IdCancelButton));
    // IDCANCEL with notification 0 is the command the dialog manager sends for the Escape key.
    SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); // Escape
    {
        const std::lock_guard lock(mutex);
        resume = true;
    }
    resumed.notify_all();
    ASSERT_TRUE(runToEnd());
    // Exactly one stub: the cancel took effect before the second row was written.
    EXPECT_EQ(stubs().size(), 1u);
    EXPECT_FALSE(shown(IdCancelButton));
}

TEST_F(InstallWindowTest, FolderListOpensADoubleClickedOrEnteredFolder)
{
    start();
    const HWND list = control(IdFolderList);
    const std::string host = m_window->presenter().currentFolder();
    const auto rowNamed = [&](const std::string &name) {
        const auto &rows = m_window->presenter().folderRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    // Opening a row by Enter goes through the list's key handling, not through the presenter
    // directly.
    int inner = rowNamed("inner");
    ASSERT_GE(inner, 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(inner), 0);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(fs::path(platform::widen(m_window->presenter().currentFolder())).filename(), "inner");
    // A double click on the row of the folder above goes back.
    const int up = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) - 1;
    ASSERT_GE(up, 0);
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(up), reinterpret_cast<LPARAM>(&row));
    // The point lies a few pixels inside the row's top-left corner, so the double click falls on
    // that row.
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 2));
    EXPECT_EQ(m_window->presenter().currentFolder(), host);
}

TEST_F(InstallWindowTest, AboutShowsTheToolsTitleAndVersion)
{
    start();
    click(IdAboutButton);
    ASSERT_EQ(m_abouts.size(), 1u);
    EXPECT_EQ(m_abouts[0], "העתקת קבצי Kelidor 1.00");
}

TEST_F(InstallWindowTest, ADpiChangeScalesTheControlsAndRedraws)
{
    start();
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    // Shown and pumped so that the first painting is done and the update region is empty.
    // GetUpdateRect then proves that the DPI change invalidated the window.
    pumpUntil([] { return false; }, 200);
    const int dpi = static_cast<int>(platform::windowDpi(window));
    const int higher = dpi * 2;
    RECT frame{};
    GetWindowRect(window, &frame);
    // The suggested frame is twice as large, as the system would suggest for a doubled DPI.
    RECT suggested{frame.left, frame.top, frame.left + 2 * (frame.right - frame.left),
                   frame.top + 2 * (frame.bottom - frame.top)};
    // WM_DPICHANGED carries the new DPI in both words of wParam and the suggested frame through
    // lParam.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(higher, higher), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_NEAR(clientRectOf(control(IdCopyButton)).left, MulDiv(layout::kCopyButton.left, higher, 96), 1);
    EXPECT_NEAR(clientRectOf(control(IdFolderList)).bottom - clientRectOf(control(IdFolderList)).top,
                MulDiv(layout::kFolderList.height, higher, 96), 1);
    EXPECT_EQ(SendMessageW(control(IdFolderList), LB_GETITEMHEIGHT, 0, 0),
              MulDiv(layout::kFolderItemHeight, higher, 96));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(IdCopyButton), WM_GETFONT, 0, 0)), sizeof font, &font);
    // A negative lfHeight gives the character height in pixels: the design font size scaled to the
    // new DPI.
    EXPECT_EQ(font.lfHeight, -MulDiv(layout::kFontPixels, higher, 96));
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "nothing is drawn again";
}

TEST_F(InstallWindowTest, TheKeysComeBackAfterTheAboutBoxClosedWithAltF4)
{
    // Uses the real box, so that Alt+F4 closes it through the system's own modal handling.
    m_windowServices.showAbout = systemServices().showAbout; // the real box
    start();
    const HWND window = m_window->handle();
    m_window->showCentred();
    pumpUntil([&] { return GetActiveWindow() == window; }, 3000);
    const HWND drive = control(IdDriveEdit);
    SetFocus(drive);
    {
        // The closer is set up before the click because the about box is modal and click() returns
        // only after it closes. A null from closed() means no box appeared.
        const testsupport::ModalCloser closer(window, WM_SYSKEYDOWN, VK_F4, testsupport::ModalCloser::kAltDown);
        click(IdAboutButton);
        ASSERT_NE(closer.closed(), nullptr) << "no about box";
    }
    // The focus must return to the drive field, where it was before the box opened.
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == drive; })) << "the focus is on " << GetFocus();
}

TEST_F(InstallWindowTest, AnErrorInAHandlerIsReportedAndTheWindowGoesOn)
{
    // The about service throws. The window is expected to report the error through showMessage,
    // with the program's caption and the Stop icon, and to keep working afterwards.
    m_windowServices.showAbout = [](HWND, const std::string &, double) { throw std::runtime_error("the box failed"); };
    start();
    click(IdAboutButton);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].caption, "parvolin");
    EXPECT_EQ(m_shown[0].text, "the box failed");
    EXPECT_EQ(m_shown[0].icon, platform::MessageIcon::Stop);
    // A full run after the reported error shows the window still handles commands.
    click(IdCopyButton);
    EXPECT_TRUE(runToEnd());
    EXPECT_EQ(stubs().size(), 3u);
}

} // namespace

TEST_F(InstallWindowTest, FieldsAreNamedByTheStaticBeforeThem)
{
    start();
    const std::pair<int, const char *> named[] = {
        {IdFolderList, "מקום הספרים של אוצר החכמה"},
        {IdDriveEdit, "הכונן של Kelidor"},
        {IdProgress, "התקדמות ההעתקה"},
    };
    for (const auto &[id, name] : named) {
        // A screen reader names a field by the static label just before it among its siblings,
        // which GW_HWNDPREV returns.
        const HWND label = GetWindow(control(id), GW_HWNDPREV);
        wchar_t className[32] = {};
        GetClassNameW(label, className, 32);
        // Compared without case, since the class name can be reported in either case.
        EXPECT_EQ(_wcsicmp(className, L"Static"), 0) << id;
        EXPECT_EQ(platform::narrow(platform::win32::textOf(label)), name) << id;
    }
    // The folder list keeps its rows' names, which the system reads out.
    const HWND list = control(IdFolderList);
    const auto &rows = m_window->presenter().folderRows();
    // The list holds one string for each presenter row, in the same order, so the system has each
    // row's name to read out.
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        wchar_t name[MAX_PATH] = {};
        SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(platform::narrow(name), rows[row].name);
    }
}

// However a run ends (completed, stopped with Esc, or by a failure told in a box), the
// keys are back on the copy button, the book label tells how it ended and how many were
// written, a reader is told the same, and no text a reader reads holds a direction mark.
TEST_F(InstallWindowTest, ARunEndsWithTheKeysOnCopyAndItsOutcomeTold)
{
    struct Case {
        const char *name;
        bool escapeAfterFirst;
        bool failSecond;
        std::string outcome;
    };
    const Case cases[] = {
        {"completed", false, false, "ההעתקה הסתיימה: נכתבו 3 מתוך 3 קבצים"},
        {"stopped with Esc", true, false, "ההעתקה נעצרה: נכתבו 1 מתוך 3 קבצים"},
        {"ended by a box", false, true, "ההעתקה נעצרה בשל שגיאה: נכתבו 1 מתוך 3 קבצים"},
    };
    for (const Case &run : cases) {
        SCOPED_TRACE(run.name);
        m_files->log.clear();
        m_files->unwritable.clear();
        // Making the second stub unwritable fails the run after K A.exe, so one file of three is
        // written.
        if (run.failSecond)
            m_files->unwritable.insert(m_target + "kelidor\\K B.exe");
        // Pressing Escape through the presenter just after K A.exe is written stops the run with
        // one file written.
        m_files->afterStub = [&](const std::string &path) {
            if (run.escapeAfterFirst && path.ends_with("K A.exe"))
                m_window->presenter().escapePressed();
        };
        start();
        const HWND window = m_window->handle();
        m_window->showCentred();
        // The window must be active for SetFocus to put the keys on the copy button.
        pumpUntil([&] { return GetActiveWindow() == window; }, 3000);
        // The keys are on the copy button as the reader presses it.
        SetFocus(control(IdCopyButton));
        click(IdCopyButton);
        ASSERT_TRUE(runToEnd());
        // Every ending, including one after the error box, has to hand the focus back to the copy
        // button.
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == control(IdCopyButton); })) << "the focus is on " << GetFocus();
        EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdBookLabel))), run.outcome);
        EXPECT_FALSE(shown(IdNowCopyingLabel));
        EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdSpokenStatus))), run.outcome);
        EXPECT_EQ(m_shown.size(), run.failSecond ? 1u : 0u);
        // Walks every child control. A text left unchanged by removing direction marks has none.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::string text = platform::narrow(platform::win32::textOf(child));
            EXPECT_EQ(platform::withoutDirectionMarks(text), text) << GetDlgCtrlID(child);
        }
        // Clears this case's box records and afterStub before the next case, since afterStub
        // captures this iteration's run by reference.
        m_shown.clear();
        m_files->afterStub = nullptr;
        m_window.reset();
    }
}
