// The about box in Win32 under Wine, its link's opener injected: the lines replaced at
// every show, the link, the ways a reader closes it, and a DPI change.
#include "about/win32/aboutbox.h"

#include "about/core/aboutlayout.h"
#include "platform/codec.h"
#include "platform/windows/wide.h"
#include "tests/support/win32/modal.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

using namespace about;
using namespace about::win32;

namespace {

// Reads at most 1023 UTF-16 units of the memo and splits them at each CRLF. The last piece runs to
// the end, so text ending in CRLF yields an empty last line.
std::vector<std::string> linesOf(HWND memo)
{
    wchar_t text[1024] = {};
    GetWindowTextW(memo, text, 1024);
    std::vector<std::string> lines;
    std::wstring all(text);
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find(L"\r\n", start);
        lines.push_back(platform::narrow(all.substr(start, end - start)));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
    }
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A predicate that never holds lets the pump run its full 50 rather than return early.
        testsupport::pumpUntil([] { return false; }, 50);
        // A visible owner lets each test check that it is disabled while the box is up and enabled
        // again afterwards.
        m_owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 400, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(m_owner); }

    // Shows a box over the owner and runs whileShown inside its modal loop.
    void show(std::string_view titleUtf8, const std::function<void(AboutBox &)> &whileShown)
    {
        // Every show builds a new box whose link opener only records the address, so the test can
        // count the opens.
        AboutBox box(m_owner, [this](const std::string &address) { m_opened.push_back(address); });
        // Posted before showAbout, so it runs inside the modal loop once the box exists. Each
        // callback must close the box, or showAbout never returns.
        box.post([&box, &whileShown] { whileShown(box); });
        box.showAbout(titleUtf8, 1.0);
        EXPECT_EQ(box.handle(), nullptr) << "the box is still there";
        EXPECT_TRUE(IsWindowEnabled(m_owner));
    }

    HWND m_owner = nullptr;
    std::vector<std::string> m_opened;
};

TEST_F(AboutBoxTest, LinesAreReplacedOnEveryShowAndTheLinkOpensTheMakersPage)
{
    // Two shows in a row: had the second show added to the first show's lines, the count of 8
    // would fail on the second pass.
    for (int show = 0; show < 2; ++show) {
        std::vector<std::string> lines;
        this->show("Ondarel", [&](AboutBox &box) {
            lines = linesOf(box.memo());
            SetFocus(box.link());
            // Enter on the focused link must open the address while the box stays up.
            SendMessageW(box.link(), WM_KEYDOWN, VK_RETURN, 0);
            EXPECT_NE(box.handle(), nullptr) << "the link closed the box";
            // Posted rather than sent so the close is handled after the callback returns, by the
            // modal loop.
            PostMessageW(box.handle(), WM_CLOSE, 0, 0);
        });
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0], "Ondarel");
        EXPECT_EQ(lines[2], "גירסא 1.00");
        EXPECT_EQ(lines[4], "תוכנת ע\"י צוות Kelidor");
    }
    // One recorded address per show, so two in total.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"http://www.kelidor.example/", "http://www.kelidor.example/"}));
}

TEST_F(AboutBoxTest, TabGoesFromTheLinesToTheLink)
{
    std::vector<HWND> stops;
    wchar_t linkClass[32] = {}, nameClass[32] = {};
    std::string memoName;
    // 99 is a sentinel, so an EM_GETSEL that writes nothing fails the zero checks below.
    DWORD selStart = 99, selEnd = 99;
    show("Ondarel", [&](AboutBox &shown) {
        // Once the box has put the keys where they start.
        shown.post([&, &box = shown] {
            // Order of stops: 0 is the starting focus, 1 follows the memo, 2 follows the link, 3
            // is the memo, 4 is the link. The checks below compare them in pairs.
            stops.push_back(GetFocus());
            stops.push_back(GetNextDlgTabItem(box.handle(), box.memo(), FALSE));
            stops.push_back(GetNextDlgTabItem(box.handle(), box.link(), FALSE));
            stops.push_back(box.memo());
            stops.push_back(box.link());
            GetClassNameW(box.link(), linkClass, 32);
            // The window just before the memo in z-order is taken as its label, and the label's
            // text is checked as the memo's name.
            const HWND name = GetWindow(box.memo(), GW_HWNDPREV);
            GetClassNameW(name, nameClass, 32);
            memoName = platform::narrow(platform::win32::textOf(name));
            // The lines are read from the first, with no caret drawn in them.
            SendMessageW(box.memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
            // (Whether the caret is drawn cannot be seen under Wine: its thread information
            // calls a hidden caret blinking.)
            PostMessageW(box.handle(), WM_CLOSE, 0, 0);
        });
    });
    ASSERT_EQ(stops.size(), 5u);
    EXPECT_EQ(stops[0], stops[3]) << "the keys do not start on the lines";
    EXPECT_EQ(stops[1], stops[4]) << "Tab does not reach the link";
    EXPECT_EQ(stops[2], stops[3]) << "Tab does not come back to the lines";
    EXPECT_STREQ(linkClass, L"SysLink");
    EXPECT_EQ(_wcsicmp(nameClass, L"Static"), 0);
    EXPECT_EQ(memoName, "פרטי התוכנה");
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 0u);
}

TEST_F(AboutBoxTest, EscapeAltF4AndTheCloseButtonCloseIt)
{
    struct Case {
        const char *name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each way is posted to the box in its own show. Alt+F4 carries kAltDown in lParam so it reads
    // as a key pressed with Alt.
    const Case ways[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, testsupport::ModalCloser::kAltDown},
        {"the close button", WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    for (const Case &way : ways) {
        SCOPED_TRACE(way.name);
        bool shown = false;
        show("העתקת קבצי Kelidor", [&](AboutBox &box) {
            // Recorded while the box is up: it must be visible and the owner disabled at that
            // moment.
            shown = IsWindowVisible(box.handle()) && !IsWindowEnabled(m_owner);
            PostMessageW(box.handle(), way.message, way.wParam, way.lParam);
        });
        EXPECT_TRUE(shown);
    }
}

TEST_F(AboutBoxTest, ADpiChangePlacesTheLinesAgain)
{
    show("Ondarel", [](AboutBox &box) {
        RECT frame{};
        GetWindowRect(box.handle(), &frame);
        // A rectangle twice the frame's width and height, as a move from 96 to 192 DPI would
        // suggest.
        RECT suggested{frame.left, frame.top, frame.left + 2 * (frame.right - frame.left),
                       frame.top + 2 * (frame.bottom - frame.top)};
        SendMessageW(box.handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        RECT client{}, memo{};
        GetClientRect(box.handle(), &client);
        // The client width may round by one pixel, while the memo's width must double exactly.
        EXPECT_NEAR(client.right, 2 * layout::kClientWidth, 1);
        GetWindowRect(box.memo(), &memo);
        EXPECT_EQ(memo.right - memo.left, 2 * layout::kMemo.width);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box.link(), WM_GETFONT, 0, 0)), sizeof font, &font);
        // A negative lfHeight gives the character height in pixels, so doubling DPI doubles its
        // magnitude while the font stays underlined.
        EXPECT_EQ(font.lfHeight, -2 * layout::kLinkFontPixels);
        EXPECT_TRUE(font.lfUnderline);
        PostMessageW(box.handle(), WM_CLOSE, 0, 0);
    });
}

} // namespace
