// The Win32 window layer under Wine, with a small window of its own: the keyboard focus
// kept across boxes, dialogs and other windows, errors in handlers reported while the
// window goes on, the monitor's DPI followed, work handed back to the window's thread.
#include "platform/files.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/window.h"

#include "tests/support/win32/modal.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform::win32;
using testsupport::ModalCloser;
using testsupport::pumpUntil;

namespace {

constexpr UINT kThrowingMessage = WM_APP + 7;

// A field, a button and a few counters: what a window class of ours is made of.
class TestWindow final : public Window {
public:
    explicit TestWindow(bool endsProgram = false, DWORD exStyle = 0)
    {
        static const WindowClass kClass{L"KelidorLayerTest", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
        create(kClass, exStyle, L"layer test", WS_OVERLAPPEDWINDOW, nullptr, {40, 40, 420, 300});
        if (endsProgram)
            setEndsProgram();
        EditBox::Events keys;
        keys.keyDown = [this](UINT key) {
            if (key == 'X')
                throw std::runtime_error("a key handler failed");
            return false;
        };
        field.create(*this, handle(), {L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 11},
                     std::move(keys));
        button.create(*this, handle(), {L"BUTTON", L"press", WS_TABSTOP | BS_PUSHBUTTON, 0, 12}, [this] {
            ++presses;
            if (failPress)
                throw std::runtime_error("a click handler failed");
        });
        place(field.handle(), {10, 10, 200, 23});
        place(button.handle(), {10, 50, 80, 25});
    }
    ~TestWindow() override { destroy(); }

    void reportError(const std::string &text) override { reported.push_back(text); }
    void setClientSize(int width, int height) { setDesignClientSize(width, height); }
    void placeButton(const platform::DesignRect &where) { place(button.handle(), where); }
    void press()
    {
        SendMessageW(handle(), WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), reinterpret_cast<LPARAM>(button.handle()));
    }
    void show()
    {
        ShowWindow(handle(), SW_SHOW);
        SetForegroundWindow(handle());
        pumpUntil([this] { return GetActiveWindow() == handle(); }, 3000);
    }

    EditBox field;
    Button button;
    std::vector<std::string> reported;
    int presses = 0;
    bool failPress = false;
    int dpiChanges = 0;
    int closes = 0;
    bool standingWhenClosed = false;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrowingMessage)
            throw std::runtime_error("a window handler failed");
        return Window::onMessage(message, wParam, lParam);
    }
    void onDpiChanged() override { ++dpiChanges; }
    void onClose() override
    {
        ++closes;
        standingWhenClosed = IsWindow(handle()) != FALSE;
    }
};

// A modal window of ours with nothing in it.
class ModalBox final : public Window {
public:
    explicit ModalBox(HWND owner)
    {
        static const WindowClass kClass{L"KelidorLayerTestBox", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
        create(kClass, WS_EX_DLGMODALFRAME, L"box", WS_POPUP | WS_CAPTION | WS_SYSMENU, owner, {100, 100, 200, 150});
    }
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pumpUntil([] { return false; }, 50);
    } // what earlier cases left
    TestWindow window;
};

struct ModalCase {
    const char *name;
    bool focusButton; // else the field
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    void (*open)(HWND owner);
};

const ModalCase kModals[] = {
    {"message box", false, WM_COMMAND, IDOK, 0,
     [](HWND owner) { showMessage(owner, "caption", "text", platform::MessageIcon::None); }},
    {"font dialog", true, WM_COMMAND, IDCANCEL, 0, [](HWND owner) { (void)chooseFont(owner, 96, FontChoice{}); }},
    {"colour dialog", false, WM_COMMAND, IDCANCEL, 0,
     [](HWND owner) {
         std::array<COLORREF, 16> custom{};
         (void)chooseColour(owner, RGB(1, 2, 3), custom);
     }},
    {"modal window of ours, closed with Alt+F4", true, WM_SYSKEYDOWN, VK_F4, ModalCloser::kAltDown,
     [](HWND owner) { ModalBox(owner).runModal(owner); }},
};

TEST_F(LayerTest, TheFocusComesBackToItsControlAfterABoxOrDialog)
{
    window.show();
    for (const ModalCase &modal : kModals) {
        SCOPED_TRACE(modal.name);
        const HWND control = modal.focusButton ? window.button.handle() : window.field.handle();
        SetFocus(control);
        ASSERT_EQ(GetFocus(), control);
        {
            const ModalCloser closer(window.handle(), modal.message, modal.wParam, modal.lParam);
            modal.open(window.handle());
            pumpUntil([&] { return closer.closed() != nullptr; });
            EXPECT_NE(closer.closed(), nullptr) << "nothing was shown";
        }
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == control; })) << "the focus is on " << GetFocus();
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
    }
}

TEST_F(LayerTest, TheFocusComesBackAfterAnotherWindowWasActive)
{
    window.show();
    SetFocus(window.field.handle());
    TestWindow other;
    other.show();
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == other.handle(); }));
    window.show();
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == window.field.handle(); })) << "the focus is on " << GetFocus();
}

TEST_F(LayerTest, AnErrorInAHandlerIsReportedAndTheWindowGoesOn)
{
    struct Case {
        const char *name;
        std::string reported;
        std::function<void()> provoke;
    };
    const Case cases[] = {
        {"a button's click", "a click handler failed",
         [&] {
             window.failPress = true;
             window.press();
             window.failPress = false;
         }},
        {"a control's own message", "a key handler failed",
         [&] { SendMessageW(window.field.handle(), WM_KEYDOWN, 'X', 0); }},
        {"the window's message", "a window handler failed",
         [&] { SendMessageW(window.handle(), kThrowingMessage, 0, 0); }},
        {"work handed back to the window's thread", "a task failed",
         [&] {
             window.post([] { throw std::runtime_error("a task failed"); });
             pumpUntil([&] { return !window.reported.empty(); }, 2000);
         }},
    };
    for (const Case &error : cases) {
        SCOPED_TRACE(error.name);
        window.reported.clear();
        error.provoke();
        ASSERT_EQ(window.reported.size(), 1u);
        EXPECT_EQ(window.reported[0], error.reported);
        // The window goes on: the next event is handled as ever.
        const int before = window.presses;
        window.press();
        EXPECT_EQ(window.presses, before + 1);
        EXPECT_TRUE(IsWindow(window.handle()));
    }
}

TEST_F(LayerTest, ADpiChangeTakesTheSuggestedPlaceAndRedraws)
{
    window.show();
    pumpUntil([] { return false; }, 200); // painted once
    RECT suggested{60, 60, 60 + 630, 60 + 450};
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window.dpi(), 144u);
    EXPECT_EQ(window.scaled(100), 150);
    EXPECT_EQ(window.dpiChanges, 1);
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    EXPECT_EQ(frame.right - frame.left, 630);
    EXPECT_EQ(frame.bottom - frame.top, 450);
    // Everything is drawn again, the controls too.
    EXPECT_TRUE(GetUpdateRect(window.handle(), nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(window.button.handle(), nullptr, FALSE));
}

TEST_F(LayerTest, WorkHandedBackRunsOnTheWindowsThreadInOrder)
{
    const DWORD windowThread = GetCurrentThreadId();
    std::vector<int> order;
    bool otherThread = false;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            window.post([&, i] {
                order.push_back(i);
                otherThread |= GetCurrentThreadId() != windowThread;
            });
    });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(otherThread);

    // Work posted while the window is there and not yet run is dropped with it; once the
    // window is gone nothing posted from another thread or its own runs, and posting
    // returns at once.
    std::atomic<bool> ran{false};
    std::thread early([&] { window.post([&] { ran = true; }); });
    early.join();
    DestroyWindow(window.handle());
    std::atomic<bool> returned{false};
    std::thread late([&] {
        window.post([&] { ran = true; });
        returned = true;
    });
    late.join();
    window.post([&] { ran = true; });
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);
}

// Closing a window tells its class while it still stands, then destroys it; only the
// window that ends the program makes the message loop quit.
TEST(LayerClose, ClosingDestroysTheWindowAndOnlyTheProgramsWindowEndsTheLoop)
{
    for (const bool endsProgram : {false, true}) {
        SCOPED_TRACE(endsProgram ? "ends the program" : "a window among others");
        TestWindow window(endsProgram);
        const HWND handle = window.handle();
        SendMessageW(handle, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(window.handle(), nullptr);
        EXPECT_EQ(window.closes, 1);
        EXPECT_TRUE(window.standingWhenClosed);
        MSG quit{};
        const bool quitPosted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quitPosted, endsProgram);
        if (quitPosted) {
            EXPECT_EQ(quit.wParam, 0u);
        }
    }
}

// Design places and the design client size at the window's DPI; in a mirrored window a
// child's design left edge still counts from the client area's left edge. The frame is
// measured at the window's DPI, which matches the frame the system draws only at the
// monitor's own DPI: the client size is checked there.
TEST(LayerPlaces, ControlsAndTheClientAreaTakeTheirDesignSizeAtTheWindowsDpi)
{
    for (const bool mirrored : {false, true}) {
        const UINT monitorDpi = TestWindow().dpi();
        for (const UINT dpi : {monitorDpi, monitorDpi * 3 / 2}) {
            SCOPED_TRACE(std::string(mirrored ? "mirrored" : "left to right") + " at " + std::to_string(dpi));
            TestWindow window(false, mirrored ? WS_EX_LAYOUTRTL : 0);
            RECT suggested{40, 40, 40 + 420, 40 + 300};
            SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            ASSERT_EQ(window.dpi(), dpi);
            window.setClientSize(300, 200);
            RECT client{};
            GetClientRect(window.handle(), &client);
            if (dpi == monitorDpi) {
                EXPECT_EQ(client.right, window.scaled(300));
                EXPECT_EQ(client.bottom, window.scaled(200));
            }

            window.placeButton({30, 40, 80, 25});
            RECT button{};
            GetWindowRect(window.button.handle(), &button);
            POINT origin{0, 0};
            ClientToScreen(window.handle(), &origin); // a mirrored client's origin is its right edge
            const long clientLeft = mirrored ? origin.x - client.right : origin.x;
            EXPECT_EQ(button.left - clientLeft, window.scaled(30));
            EXPECT_EQ(button.right - button.left, window.scaled(80));
            EXPECT_EQ(button.top - origin.y, window.scaled(40));
            EXPECT_EQ(button.bottom - button.top, window.scaled(25));
        }
    }
}

TEST_F(LayerTest, TheFontDialogGivesBackWhatWasThereOnOkAndTheEffectsChosen)
{
    window.show();
    FontChoice current;
    current.font.lfHeight = -12;
    current.font.lfWeight = FW_NORMAL;
    current.font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(current.font.lfFaceName, L"Arial"); // drawn by another face under Wine
    current.colour = RGB(0, 0, 0);
    std::optional<FontChoice> chosen;
    {
        const ModalCloser closer(window.handle(), WM_COMMAND, IDOK);
        chosen = chooseFont(window.handle(), 96, current);
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::memcmp(&chosen->font, &current.font, sizeof(LOGFONTW)), 0) << "OK without a change changed the font";
    EXPECT_EQ(chosen->colour, current.colour);

    {
        const ModalCloser closer(window.handle(), WM_COMMAND, IDOK, 0, [](HWND dialog) {
            SendMessageW(GetDlgItem(dialog, chx2), BM_CLICK, 0, 0); // underline
            SendMessageW(GetDlgItem(dialog, chx1), BM_CLICK, 0, 0); // strikeout
        });
        chosen = chooseFont(window.handle(), 96, current);
    }
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->font.lfUnderline);
    EXPECT_TRUE(chosen->font.lfStrikeOut);
    EXPECT_EQ(chosen->font.lfHeight, -12);
}

// A path without a blank would make the box as wide as the path (Windows widens a box
// to its widest word): the box breaks it, stays inside the work area, and Ctrl+C (the
// box's WM_COPY) still copies the whole text, without the breaks.
TEST_F(LayerTest, ABoxWithALongUnbrokenPathFitsTheWorkArea)
{
    window.show();
    const std::string path = "C:\\" + std::string(120, 'a') + "\\" + std::string(172, 'b') + ".pdf";
    ASSERT_EQ(path.size(), 300u);
    const std::string text =
        "\xD7\xA9\xD7\x9D: " + platform::pathForMessage(path) + "\n\xD7\xA1\xD7\x95\xD7\xA3"; // "שם: ", "סוף"
    RECT box{};
    std::wstring copied, copiedByKeys;
    const auto clipboardText = [] {
        std::wstring held;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                held = static_cast<const wchar_t *>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return held;
    };
    {
        const ModalCloser closer(window.handle(), WM_COMMAND, IDOK, 0, [&](HWND modal) {
            GetWindowRect(modal, &box);
            SendMessageW(modal, WM_COPY, 0, 0);
            copied = clipboardText();
            // Ctrl+C as the reader types it, into the box's focused button.
            if (OpenClipboard(nullptr)) {
                EmptyClipboard();
                CloseClipboard();
            }
            INPUT keys[4] = {};
            const WORD codes[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
            for (int i = 0; i < 4; ++i) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = codes[i];
                keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
            }
            SendInput(4, keys, sizeof(INPUT));
            for (int i = 0; i < 100 && copiedByKeys.empty(); ++i) {
                Sleep(20);
                copiedByKeys = clipboardText();
            }
        });
        showMessage(window.handle(), "caption", text, platform::MessageIcon::Stop);
        ASSERT_NE(closer.closed(), nullptr) << "no box came";
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&box, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_GE(box.left, monitor.rcWork.left);
    EXPECT_LE(box.right, monitor.rcWork.right);
    EXPECT_LE(box.right - box.left, (monitor.rcWork.right - monitor.rcWork.left) * 3 / 4);
    const std::wstring widePath(path.begin(), path.end());
    EXPECT_NE(copied.find(widePath), std::wstring::npos) << "the copy lost the whole path";
    EXPECT_NE(copied.find(L"caption"), std::wstring::npos);
    EXPECT_EQ(copiedByKeys, copied) << "Ctrl+C copies what WM_COPY does";
}

} // namespace
