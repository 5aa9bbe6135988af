#include "about/win32/aboutbox.h"

#include "about/core/aboutlayout.h"
#include "about/core/aboutpresenter.h"

#include "platform/process.h"
#include "platform/windows/wide.h"
#include "platform/windows/dpi.h"

#include <string>
#include <vector>

namespace about {
namespace {

constexpr wchar_t kBoxClass[] = L"KelidorAboutBox";
constexpr int kLinkId = 201;

// The reader's separators as GetNumberFormatEx writes them: "1234.5" comes back as
// "1,234.50" (or "1.234,50", "1 234,50"); what stands between the digits is taken.
NumberSeparators readerSeparators()
{
    NumberSeparators separators;
    wchar_t formatted[64] = {};
    if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, L"1234.5", nullptr, formatted, 64) <= 0)
        return separators;
    const std::wstring text(formatted);
    const auto afterOne = text.find(L'1');
    const auto twoThreeFour = text.find(L"234");
    const auto five = text.rfind(L'5');
    if (afterOne == std::wstring::npos || twoThreeFour == std::wstring::npos || five == std::wstring::npos
        || twoThreeFour < afterOne || five < twoThreeFour + 3)
        return separators;
    separators.group = platform::narrow(text.substr(afterOne + 1, twoThreeFour - afterOne - 1));
    separators.decimal = platform::narrow(text.substr(twoThreeFour + 3, five - twoThreeFour - 3));
    if (separators.decimal.empty())
        separators.decimal = ".";
    return separators;
}

void openThroughShell(const std::string &address)
{
    platform::openWithShell(address);
}

class AboutWindow final : public AboutView {
public:
    AboutWindow(HWND owner) : m_owner(owner), m_presenter(*this, &openThroughShell) {}
    ~AboutWindow() override
    {
        for (HFONT font : {m_font, m_linkFont})
            if (font)
                DeleteObject(font);
    }
    AboutWindow(const AboutWindow &) = delete;
    AboutWindow &operator=(const AboutWindow &) = delete;

    AboutPresenter &presenter() { return m_presenter; }

    void setMemoLines(const std::vector<std::string> &lines) override
    {
        m_text.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_text += L"\r\n";
            m_text += platform::widen(lines[i]);
        }
    }
    NumberSeparators numberSeparators() const override { return readerSeparators(); }
    void showModal() override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND child(const wchar_t *className, const std::wstring &text, DWORD style, DWORD exStyle, int id,
               layout::Box box, HFONT font);

    HWND m_owner;
    HWND m_window = nullptr;
    HWND m_memo = nullptr;
    HWND m_link = nullptr;
    int m_dpi = 96;
    HFONT m_font = nullptr;
    HFONT m_linkFont = nullptr;
    std::wstring m_text;
    bool m_done = false;
    AboutPresenter m_presenter;
};

HWND AboutWindow::child(const wchar_t *className, const std::wstring &text, DWORD style, DWORD exStyle, int id,
                        layout::Box box, HFONT font)
{
    HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                   MulDiv(box.left, m_dpi, 96), MulDiv(box.top, m_dpi, 96),
                                   MulDiv(box.width, m_dpi, 96), MulDiv(box.height, m_dpi, 96), m_window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void AboutWindow::showModal()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW boxClass{};
    boxClass.cbSize = sizeof boxClass;
    boxClass.lpfnWndProc = &AboutWindow::procedure;
    boxClass.hInstance = instance;
    boxClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    boxClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    boxClass.lpszClassName = kBoxClass;
    RegisterClassExW(&boxClass); // a second registration fails harmlessly

    m_dpi = static_cast<int>(platform::systemDpi());
    if (m_dpi <= 0)
        m_dpi = 96;
    const auto fontOf = [this](int pixels, bool underline) {
        return CreateFontW(-MulDiv(pixels, m_dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Arial");
    };
    m_font = fontOf(layout::kFontPixels, false);
    m_linkFont = fontOf(layout::kLinkFontPixels, true);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The frame right to left; the controls inside not mirrored (the layout is nearly
    // symmetric), their Hebrew drawn right to left by the box itself.
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;
    RECT frame{0, 0, MulDiv(layout::kClientWidth, m_dpi, 96), MulDiv(layout::kClientHeight, m_dpi, 96)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT around{};
    if (!m_owner || !GetWindowRect(m_owner, &around))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    m_window = CreateWindowExW(exStyle, kBoxClass, L"אודות", style, around.left + (around.right - around.left - width) / 2,
                               around.top + (around.bottom - around.top - height) / 2, width, height, m_owner, nullptr,
                               instance, this);
    if (!m_window)
        return;

    // The memo: centred lines read right to left (a plain edit control does not honour
    // that order under Wine), off the Tab order.
    m_memo = child(L"STATIC", m_text, SS_OWNERDRAW | SS_NOPREFIX, 0, 0, layout::kMemo, m_font);
    m_link = child(L"STATIC", platform::widen(kWebAddress), SS_CENTER | SS_NOTIFY | SS_NOPREFIX, 0, kLinkId,
                   layout::kLink, m_linkFont);
    // The e-mail address: widened to its text, centred where the layout puts it.
    const std::wstring mail = platform::widen(kMailAddress);
    layout::Box mailBox = layout::kMail;
    if (const HDC dc = GetDC(m_window)) {
        const HGDIOBJ oldFont = SelectObject(dc, m_font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, mail.c_str(), static_cast<int>(mail.size()), &extent);
        SelectObject(dc, oldFont);
        ReleaseDC(m_window, dc);
        const int mailWidth = MulDiv(static_cast<int>(extent.cx), 96, m_dpi) + 4;
        if (mailWidth > mailBox.width) {
            mailBox.left -= (mailWidth - mailBox.width) / 2;
            mailBox.width = mailWidth;
        }
    }
    child(L"STATIC", mail, SS_CENTER | SS_NOPREFIX, 0, 0, mailBox, m_font);

    // Modal: the owner waits until the box is closed.
    const bool ownerEnabled = m_owner && IsWindowEnabled(m_owner);
    if (ownerEnabled)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetFocus(m_window);
    MSG message;
    while (!m_done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            PostMessageW(m_window, WM_CLOSE, 0, 0);
            continue;
        }
        if (IsDialogMessageW(m_window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (m_done == false && message.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(message.wParam)); // the program is ending: its loop sees it too
    if (ownerEnabled)
        EnableWindow(m_owner, TRUE);
    if (m_window)
        DestroyWindow(m_window);
    if (m_owner)
        SetActiveWindow(m_owner);
}

LRESULT CALLBACK AboutWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto *self = reinterpret_cast<AboutWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_window)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT AboutWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kLinkId && HIWORD(wParam) == STN_CLICKED)
            m_presenter.linkClicked();
        else if (LOWORD(wParam) == IDCANCEL)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        RECT box = item.rcItem;
        FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
        const HGDIOBJ oldFont = SelectObject(item.hDC, m_font);
        DrawTextW(item.hDC, m_text.c_str(), static_cast<int>(m_text.size()), &box,
                  DT_CENTER | DT_RTLREADING | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(item.hDC, oldFont);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        if (reinterpret_cast<HWND>(lParam) == m_link)
            SetTextColor(dc, RGB(0, 0, 255));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == m_link) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        m_done = true;
        // The owner comes back before the box goes, so that it is the one activated.
        if (m_owner)
            EnableWindow(m_owner, TRUE);
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        m_window = nullptr;
        m_done = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

} // namespace

void showAboutBox(HWND owner, std::string_view titleWin1255, double version)
{
    AboutWindow box(owner);
    box.presenter().showRequested(titleWin1255, version);
}

} // namespace about
