#include "integrator/win32/installwindow.h"

#include "integrator/core/installlayout.h"

#include "platform/codec.h"
#include "platform/messagebox.h"
#include "platform/windows/messageloop.h"
#include "platform/windows/wide.h"
#include "platform/windows/dpi.h"
#include "about/win32/aboutbox.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace integrator {
namespace {

constexpr wchar_t kWindowClass[] = L"KelidorInstallWindow";
constexpr UINT kPostedTask = WM_APP + 1;

enum ControlId : int {
    CopyButtonId = 101,
    PrefixBoxId,
    FolderListId,
    SubFolderBoxId,
    AboutButtonId,
    DriveEditId,
    CancelButtonId,
    ProgressId,
    LabelId,
};

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The reader's thousands separator, for the progress count.
std::string groupSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) <= 1)
        return ",";
    return platform::narrow(separator);
}

} // namespace

Win32InstallWindow::Win32InstallWindow(HINSTANCE instance, std::string caption)
    : m_instance(instance), m_caption(std::move(caption))
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32InstallWindow::windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = windowClass.hIcon;
    RegisterClassExW(&windowClass);

    m_dpi = static_cast<int>(platform::systemDpi());
    if (m_dpi <= 0)
        m_dpi = 96;
    RECT frame{0, 0, MulDiv(layout::kClientWidth, m_dpi, 96), MulDiv(layout::kClientHeight, m_dpi, 96)};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    m_window = CreateWindowExW(0, kWindowClass, platform::widen(kWindowCaption).c_str(), style | WS_CLIPCHILDREN,
                               work.left + (work.right - work.left - width) / 2,
                               work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr,
                               instance, this);
    if (!m_window)
        throw std::runtime_error("לא ניתן ליצור את החלון");
    create();

    InstallServices services;
    services.caption = m_caption;
    m_presenter = std::make_unique<InstallPresenter>(static_cast<InstallView &>(*this), std::move(services));
    m_presenter->start();
}

Win32InstallWindow::~Win32InstallWindow()
{
    {
        const std::lock_guard lock(m_postedMutex);
        m_gone = true;
        m_posted.clear();
    }
    m_presenter.reset(); // stops a run while the controls still stand
    if (m_window)
        DestroyWindow(m_window);
    if (m_font)
        DeleteObject(m_font);
    if (m_smallFont)
        DeleteObject(m_smallFont);
}

RECT Win32InstallWindow::scaled(int left, int top, int width, int height) const
{
    return {MulDiv(left, m_dpi, 96), MulDiv(top, m_dpi, 96), MulDiv(width, m_dpi, 96), MulDiv(height, m_dpi, 96)};
}

HWND Win32InstallWindow::control(const wchar_t *className, const std::wstring &text, DWORD style, DWORD exStyle,
                                 int id, RECT box)
{
    HWND child = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                 box.right, box.bottom, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 m_instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return child;
}

HWND Win32InstallWindow::label(const std::wstring &text, layout::Box designed, bool sizedToText)
{
    RECT box = scaled(designed.left, designed.top, designed.width, designed.height);
    if (sizedToText) {
        const HDC dc = GetDC(m_window);
        const HGDIOBJ oldFont = SelectObject(dc, m_font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, oldFont);
        ReleaseDC(m_window, dc);
        const int width = static_cast<int>(extent.cx) + MulDiv(2, m_dpi, 96);
        box.left = box.left + box.right - width; // box.right holds the width here
        box.right = width;
    }
    return control(L"STATIC", text, SS_OWNERDRAW | SS_NOPREFIX, 0, LabelId, box);
}

void Win32InstallWindow::drawLabel(const DRAWITEMSTRUCT &item)
{
    RECT box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ oldFont = SelectObject(item.hDC, m_font);
    const std::wstring text = windowText(item.hwndItem);
    UINT format = DT_RIGHT | DT_RTLREADING | DT_NOPREFIX;
    format |= item.hwndItem == m_bookLabel ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box, format);
    SelectObject(item.hDC, oldFont);
}

void Win32InstallWindow::create()
{
    const auto fontOf = [this](int pixels) {
        return CreateFontW(-MulDiv(pixels, m_dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Arial");
    };
    m_font = fontOf(layout::kFontPixels);
    m_smallFont = fontOf(layout::kProgressFontPixels);
    const auto box = [this](layout::Box designed) {
        return scaled(designed.left, designed.top, designed.width, designed.height);
    };
    // Hebrew text reads right to left inside each control; the window itself is not mirrored.
    constexpr DWORD rtl = WS_EX_RTLREADING | WS_EX_RIGHT;
    constexpr DWORD checkStyle = WS_TABSTOP | BS_AUTOCHECKBOX | BS_RIGHTBUTTON | BS_RIGHT;

    // Created in the Tab order: the copy button first.
    m_copyButton = control(L"BUTTON", L"העתק", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, WS_EX_RTLREADING,
                           CopyButtonId, box(layout::kCopyButton));
    m_prefixBox = control(L"BUTTON", L"הוספת K", checkStyle, rtl, PrefixBoxId, box(layout::kPrefixBox));
    SendMessageW(m_prefixBox, BM_SETCHECK, BST_CHECKED, 0);
    m_folderList = control(L"LISTBOX", L"",
                           WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_NODATA
                               | LBS_OWNERDRAWFIXED,
                           WS_EX_CLIENTEDGE | WS_EX_RTLREADING, FolderListId, box(layout::kFolderList));
    SendMessageW(m_folderList, LB_SETITEMHEIGHT, 0, MulDiv(layout::kFolderItemHeight, m_dpi, 96));
    m_subFolderBox = control(L"BUTTON", L"העתקה בתיקיה", checkStyle, rtl, SubFolderBoxId, box(layout::kSubFolderBox));
    SendMessageW(m_subFolderBox, BM_SETCHECK, BST_CHECKED, 0);
    m_aboutButton = control(L"BUTTON", L"אודות", WS_TABSTOP | BS_PUSHBUTTON, WS_EX_RTLREADING, AboutButtonId,
                            box(layout::kAboutButton));
    m_driveEdit = control(L"EDIT", platform::widen(kDefaultCollectionDrive).c_str(), WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE, DriveEditId,
                          box(layout::kDriveEdit));
    m_cancelButton = control(L"BUTTON", L"ביטול", WS_TABSTOP | BS_PUSHBUTTON, WS_EX_RTLREADING, CancelButtonId,
                             box(layout::kCancelButton));
    ShowWindow(m_cancelButton, SW_HIDE);

    // The labels, off the Tab order, drawn right to left by the window itself (a plain
    // static control does not honour the right-to-left reading order under Wine). The
    // ones sized to their text keep their right edge.
    label(L"מקום הספרים של אוצר החכמה", layout::kFolderHeading, true);
    label(L"     נפרדת", layout::kSubFolderSecondLine, false);
    label(L"הכונן של Kelidor", layout::kDriveHeading, true);
    m_bookLabel = label(platform::widen(kWaitingText), layout::kBookLabel, false);
    ShowWindow(m_bookLabel, SW_HIDE);
    m_nowCopyingLabel = label(L"כעת מעתיק:", layout::kNowCopying, true);
    ShowWindow(m_nowCopyingLabel, SW_HIDE);
    m_progress = control(L"STATIC", L"", SS_OWNERDRAW, 0, ProgressId, box(layout::kProgress));
    SendMessageW(m_progress, WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont), FALSE);
    ShowWindow(m_progress, SW_HIDE);
    placeKeptRight();
}

int Win32InstallWindow::run(int showCommand)
{
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
    SetFocus(m_copyButton);
    return platform::runWindowMessageLoop(m_window);
}

LRESULT CALLBACK Win32InstallWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto *self = reinterpret_cast<Win32InstallWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_window)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32InstallWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item.hwndItem == m_folderList)
            drawFolderRow(item);
        else if (item.hwndItem == m_progress)
            drawProgressBar(item);
        else if (item.CtlType == ODT_STATIC)
            drawLabel(item);
        return TRUE;
    }
    case WM_SIZE:
        placeKeptRight();
        return 0;
    case kPostedTask:
        runPosted();
        return 0;
    case WM_CLOSE:
        // Closing during a run stops it between two files; the window goes when it has.
        if (m_presenter)
            m_presenter->cancelPressed();
        {
            const std::lock_guard lock(m_postedMutex);
            m_gone = true;
            m_posted.clear();
        }
        m_presenter.reset();
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        m_window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void Win32InstallWindow::command(int id, int code)
{
    if (!m_presenter)
        return;
    switch (id) {
    case CopyButtonId:
        if (code == BN_CLICKED)
            m_presenter->copyPressed();
        break;
    case CancelButtonId:
        if (code == BN_CLICKED)
            m_presenter->cancelPressed();
        break;
    case AboutButtonId:
        if (code == BN_CLICKED)
            m_presenter->aboutPressed();
        break;
    case PrefixBoxId:
        if (code == BN_CLICKED)
            m_presenter->prefixToggled(SendMessageW(m_prefixBox, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
    case SubFolderBoxId:
        if (code == BN_CLICKED)
            m_presenter->subFolderToggled(SendMessageW(m_subFolderBox, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
    case DriveEditId:
        if (code == EN_CHANGE)
            m_presenter->driveEdited(platform::narrow(windowText(m_driveEdit)));
        break;
    case FolderListId:
        if (code == LBN_DBLCLK) {
            const LRESULT row = SendMessageW(m_folderList, LB_GETCURSEL, 0, 0);
            if (row != LB_ERR)
                m_presenter->folderOpened(static_cast<std::size_t>(row));
        }
        break;
    case IDOK: {
        // Enter: on the folder list it opens the highlighted folder; on a button it presses it.
        const HWND focus = GetFocus();
        if (focus == m_folderList) {
            const LRESULT row = SendMessageW(m_folderList, LB_GETCURSEL, 0, 0);
            if (row != LB_ERR)
                m_presenter->folderOpened(static_cast<std::size_t>(row));
        } else if (focus == m_copyButton || focus == m_aboutButton || focus == m_cancelButton) {
            SendMessageW(focus, BM_CLICK, 0, 0);
        }
        break;
    }
    case IDCANCEL: // Esc
        m_presenter->escapePressed();
        break;
    default:
        break;
    }
}

void Win32InstallWindow::drawFolderRow(const DRAWITEMSTRUCT &item)
{
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= m_rows.size())
        return;
    const FolderRow &row = m_rows[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const HGDIOBJ oldFont = SelectObject(item.hDC, m_font);
    // Indented by depth from the right, the reading side.
    RECT text = item.rcItem;
    text.right -= MulDiv(2 + row.depth * layout::kFolderIndentPerLevel, m_dpi, 96);
    text.left += MulDiv(2, m_dpi, 96);
    const std::wstring name = platform::widen(row.name);
    // Without the right-to-left reading order, so that "C:" reads as written; Hebrew
    // letters still run right to left.
    DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &text,
              DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(item.hDC, oldFont);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

void Win32InstallWindow::drawProgressBar(const DRAWITEMSTRUCT &item)
{
    RECT whole = item.rcItem;
    FillRect(item.hDC, &whole, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(item.hDC, &whole, GetSysColorBrush(COLOR_BTNSHADOW));
    if (m_count > 0) {
        // Filled from the right, the side the reading starts.
        RECT done = whole;
        InflateRect(&done, -1, -1);
        const long span = done.right - done.left;
        done.left = done.right - static_cast<long>(static_cast<double>(span) * static_cast<double>(std::min(m_written, m_count))
                                                   / static_cast<double>(m_count));
        FillRect(item.hDC, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_WINDOWTEXT));
    const HGDIOBJ oldFont = SelectObject(item.hDC, m_smallFont);
    DrawTextW(item.hDC, m_progressText.c_str(), static_cast<int>(m_progressText.size()), &whole,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_RTLREADING | DT_NOPREFIX);
    SelectObject(item.hDC, oldFont);
}

void Win32InstallWindow::placeKeptRight()
{
    if (!m_bookLabel || !m_progress)
        return;
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = MulDiv(client.right, 96, m_dpi);
    for (const auto &[child, designed] : {std::pair{m_bookLabel, layout::kBookLabel}, std::pair{m_progress, layout::kProgress}}) {
        const layout::Box kept = layout::keptRight(designed, width);
        const RECT box = scaled(kept.left, kept.top, kept.width, kept.height);
        MoveWindow(child, box.left, box.top, box.right, box.bottom, TRUE);
    }
}

void Win32InstallWindow::runPosted()
{
    std::function<void()> task;
    {
        const std::lock_guard lock(m_postedMutex);
        if (m_gone || m_posted.empty())
            return;
        task = std::move(m_posted.front());
        m_posted.pop_front();
    }
    task();
}

void Win32InstallWindow::showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow)
{
    m_rows = rows;
    SendMessageW(m_folderList, LB_SETCOUNT, m_rows.size(), 0);
    if (!m_rows.empty())
        SendMessageW(m_folderList, LB_SETCURSEL, std::min(currentRow, m_rows.size() - 1), 0);
    InvalidateRect(m_folderList, nullptr, TRUE);
}

void Win32InstallWindow::showProgressControls()
{
    ShowWindow(m_bookLabel, SW_SHOW);
    ShowWindow(m_nowCopyingLabel, SW_SHOW);
    ShowWindow(m_progress, SW_SHOW);
}

void Win32InstallWindow::setBookLabel(const std::string &text)
{
    SetWindowTextW(m_bookLabel, platform::widen(text).c_str());
    InvalidateRect(m_bookLabel, nullptr, FALSE);
}

void Win32InstallWindow::showProgress(std::size_t written, std::size_t count)
{
    m_written = written;
    m_count = count;
    m_progressText = platform::widen(progressText(written, count, groupSeparator()));
    SetWindowTextW(m_progress, m_progressText.c_str()); // readable by accessibility tools and tests
    InvalidateRect(m_progress, nullptr, FALSE);
}

void Win32InstallWindow::setRunning(bool running)
{
    EnableWindow(m_copyButton, !running);
    ShowWindow(m_cancelButton, running ? SW_SHOW : SW_HIDE);
    const HWND focus = GetFocus();
    if (running)
        SetFocus(m_cancelButton);
    else if (focus == m_cancelButton || focus == nullptr || !IsWindowVisible(focus))
        SetFocus(m_copyButton);
}

void Win32InstallWindow::showMessage(const std::string &caption, const std::string &text)
{
    platform::showMessageBox(caption, text, platform::BoxKind::Plain);
}

void Win32InstallWindow::reportError(const std::string &text)
{
    platform::showMessageBox(m_caption, text, platform::BoxKind::Error);
}

void Win32InstallWindow::showAbout(const std::string &title, double version)
{
    about::showAboutBox(m_window, platform::utf8ToWin1255(title), version);
}

void Win32InstallWindow::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_postedMutex);
        if (m_gone)
            return;
        m_posted.push_back(std::move(task));
        PostMessageW(m_window, kPostedTask, 0, 0);
    }
}

} // namespace integrator
