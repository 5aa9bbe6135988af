#include "browser/win32/browserwindow.h"

#include "browser/win32/picture.h"

#include "browser/core/layout.h"
#include "platform/codec.h"
#include "platform/messagebox.h"
#include "platform/windows/messageloop.h"
#include "platform/windows/wide.h"
#include "platform/windows/dpi.h"
#include "about/win32/aboutbox.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace browser::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"KelidorBrowser";
constexpr wchar_t kPanelClass[] = L"KelidorPreviewPanel";
constexpr wchar_t kPreviewClass[] = L"KelidorPreview";
constexpr UINT kRunPosted = WM_APP + 1;
// A field shows at most this many characters: no row is wide enough for more.
constexpr size_t kMaxShownCharacters = 4096;

std::wstring wide(const char *utf8)
{
    return platform::widen(utf8);
}

std::wstring fromWin1255(std::string_view bytes)
{
    const std::u16string text = platform::win1255ToUtf16(bytes.substr(0, kMaxShownCharacters));
    return std::wstring(text.begin(), text.end());
}

std::wstring windowText(HWND control)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string toWin1255(const std::wstring &text)
{
    return platform::utf16ToWin1255(std::u16string(text.begin(), text.end()));
}

Key keyOf(WPARAM virtualKey)
{
    return virtualKey == VK_RETURN ? Key::Enter : Key::Other;
}

void registerClasses()
{
    static const bool registered = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW main{};
        main.cbSize = sizeof main;
        main.lpfnWndProc = DefWindowProcW; // replaced per window below
        main.hInstance = instance;
        main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        main.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        main.lpszClassName = kWindowClass;
        RegisterClassExW(&main);
        WNDCLASSEXW panel = main;
        panel.hIcon = nullptr;
        panel.lpszClassName = kPanelClass;
        RegisterClassExW(&panel);
        WNDCLASSEXW preview = panel;
        preview.style = CS_DBLCLKS;
        preview.hbrBackground = nullptr;
        preview.lpszClassName = kPreviewClass;
        RegisterClassExW(&preview);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        return true;
    }();
    (void)registered;
}

// The preview panel: a raised edge; the books-folder field takes its colour.
LRESULT CALLBACK panelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(panel, &paint);
        RECT edge;
        GetClientRect(panel, &edge);
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        EndPaint(panel, &paint);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND: // nothing of the panel's own
        return SendMessageW(GetParent(panel), message, wParam, lParam);
    default:
        return DefWindowProcW(panel, message, wParam, lParam);
    }
}

UINT boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Stop:
        return MB_ICONERROR;
    case MessageIcon::None:
        break;
    }
    return 0;
}

} // namespace

WindowServices systemServices()
{
    WindowServices services;
    services.showMessage = [](HWND owner, const std::string &caption, const std::string &text, MessageIcon icon) {
        std::wstring shown = platform::widen(text);
        if (shown.size() > platform::MaxNativeBoxTextLength) {
            shown.resize(platform::MaxNativeBoxTextLength);
            shown += L'\x2026';
        }
        MessageBoxW(owner, shown.c_str(), platform::widen(caption).c_str(),
                    MB_OK | MB_RTLREADING | MB_RIGHT | boxIcon(icon));
    };
    services.askSaveFile = [](HWND owner, const std::optional<std::string> &nativeFolder,
                              const std::string &fileName) -> std::optional<std::string> {
        std::wstring file = platform::widen(fileName);
        file.resize(32768, L'\0');
        const std::wstring folder = nativeFolder ? platform::widen(*nativeFolder) : std::wstring();
        static constexpr wchar_t filter[] = L"*.pdf\0*.pdf\0";
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrInitialDir = nativeFolder ? folder.c_str() : nullptr;
        dialog.lpstrDefExt = L"pdf";
        // Copies are named after their titles: the chosen name is never written, so no
        // overwrite question.
        dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        if (!GetSaveFileNameW(&dialog))
            return std::nullopt;
        file.resize(wcslen(file.c_str()));
        return platform::narrow(file);
    };
    services.showAbout = [](HWND owner, const std::string &title, double version) {
        about::showAboutBox(owner, platform::utf8ToWin1255(title), version);
    };
    return services;
}

BrowserWindow::BrowserWindow(DataFile &dataFile, WindowServices services)
    : m_dataFile(dataFile), m_services(std::move(services))
{
    registerClasses();
    m_window = CreateWindowExW(WS_EX_LAYOUTRTL | WS_EX_CONTROLPARENT, kWindowClass, platform::widen(kWindowCaption).c_str(),
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 1254, 620,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        throw std::runtime_error("the main window could not be created");
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowserWindow::windowProc));
    m_dpi = std::max<UINT>(96, platform::windowDpi(m_window));

    makeFonts();
    m_listLogFont = LOGFONTW{};
    m_listLogFont.lfHeight = -scaled(12);
    m_listLogFont.lfWeight = FW_NORMAL;
    m_listLogFont.lfCharSet = DEFAULT_CHARSET;
    wcscpy(m_listLogFont.lfFaceName, L"Arial");
    m_listBrush.reset(CreateSolidBrush(m_listColour));
    buildMenu();
    buildControls();
    applyListFont();

    // The design's client area, at this monitor's scale.
    RECT frame{0, 0, scaled(places::clientArea.width), scaled(places::clientArea.height)};
    platform::adjustWindowRectForDpi(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_LAYOUTRTL | WS_EX_CONTROLPARENT, m_dpi);
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
    resetPreview();

    m_presenter = std::make_unique<BrowserPresenter>(m_dataFile, static_cast<BrowserView &>(*this));
    m_presenter->start();
}

BrowserWindow::~BrowserWindow()
{
    m_presenter.reset(); // stops a save while the posted queue still stands
    if (m_previewDc && m_previewDcOldBitmap)
        SelectObject(m_previewDc.get(), m_previewDcOldBitmap);
    if (IsWindow(m_window)) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

int BrowserWindow::scaled(int designPixels) const
{
    return MulDiv(designPixels, static_cast<int>(m_dpi), 96);
}

void BrowserWindow::makeFonts()
{
    LOGFONTW font{};
    font.lfHeight = -scaled(12); // Arial, 12 pixels at 96 dots per inch
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Arial");
    m_windowFont.reset(CreateFontIndirectW(&font));
    font.lfHeight = -MulDiv(18, static_cast<int>(m_dpi), 72); // the notice: 18 points
    m_noticeFont.reset(CreateFontIndirectW(&font));
}

void BrowserWindow::buildMenu()
{
    const HMENU bar = CreateMenu();
    const HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, IdFontMenu, wide("גופן").c_str());
    AppendMenuW(view, MF_STRING, IdBackgroundMenu, wide("רקע").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), wide("תצוגה").c_str());
    AppendMenuW(bar, MF_STRING, IdAboutMenu, wide("אודות").c_str());
    SetMenu(m_window, bar); // destroyed with the window
}

void BrowserWindow::buildControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    auto make = [&](DWORD exStyle, const wchar_t *kind, const std::wstring &text, DWORD style, int id,
                    HWND parent) {
        const HWND control = CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_windowFont.get()), FALSE);
        return control;
    };
    const DWORD shown = WS_VISIBLE;
    // Created in Tab order: the list, the search box, its button, the radio buttons (Tab
    // stops at the checked one), all books, save.
    m_list = make(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                  shown | WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_USETABSTOPS
                      | LBS_NOINTEGRALHEIGHT | LBS_NODATA | LBS_OWNERDRAWFIXED,
                  IdBookList, m_window);
    m_searchBox = make(WS_EX_CLIENTEDGE | WS_EX_RTLREADING, L"EDIT", L"", shown | WS_TABSTOP | ES_AUTOHSCROLL,
                       IdSearchBox, m_window);
    make(0, L"BUTTON", wide("חפש"), shown | WS_TABSTOP | BS_PUSHBUTTON, IdSearchButton, m_window);
    const HWND titles = make(0, L"BUTTON", wide("חיפוש בספרים"), shown | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
                             IdSearchTitles, m_window);
    make(0, L"BUTTON", wide("חיפוש במחברים"), shown | BS_AUTORADIOBUTTON, IdSearchAuthors, m_window);
    SendMessageW(titles, BM_SETCHECK, BST_CHECKED, 0);
    make(0, L"BUTTON", wide("כל הספרים"), shown | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, IdAllBooksButton, m_window);
    make(0, L"BUTTON", wide("הורדת ספר"), shown | WS_TABSTOP | BS_PUSHBUTTON, IdSaveButton, m_window);
    // Shown only while a save runs.
    make(0, L"BUTTON", wide("ביטול"), WS_TABSTOP | BS_PUSHBUTTON, IdCancelSaveButton, m_window);
    make(0, PROGRESS_CLASSW, L"", 0, IdSaveProgress, m_window);
    // Hidden buttons: reached only through the program.
    make(0, L"BUTTON", wide("פתח"), BS_PUSHBUTTON, IdOpenButton, m_window);
    make(0, L"BUTTON", wide("אודות"), BS_PUSHBUTTON, IdAboutButton, m_window);
    make(0, L"STATIC", wide("שם הספר"), shown | SS_LEFT | SS_NOPREFIX, IdTitleHeading, m_window);
    make(0, L"STATIC", wide("שם המחבר"), shown | SS_LEFT | SS_NOPREFIX, IdAuthorHeading, m_window);

    // The panel's children are placed from its left edge, unmirrored: the preview is
    // copied as it is and the books folder reads left to right.
    m_panel = make(WS_EX_NOINHERITLAYOUT | WS_EX_CONTROLPARENT, kPanelClass, L"Panel1", shown | WS_CLIPCHILDREN,
                   IdPreviewPanel, m_window);
    SetWindowLongPtrW(m_panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&panelProc));
    m_previewBox = make(0, kPreviewClass, L"", shown, IdPreviewBox, m_panel);
    SetWindowLongPtrW(m_previewBox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_previewBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowserWindow::previewProc));
    make(WS_EX_RTLREADING, L"STATIC", wide("הספרים נמצאים בתיקיה:"), shown | SS_RIGHT | SS_NOPREFIX,
         IdBooksFolderLabel, m_panel);
    // Skipped by Tab, still editable.
    make(0, L"EDIT", fromWin1255(kDesignBooksFolder), shown | ES_AUTOHSCROLL, IdBooksFolderEdit,
         m_panel);

    for (const int id : {IdBookList, IdSearchBox, IdSearchButton, IdAllBooksButton, IdSaveButton, IdCancelSaveButton})
        SetWindowSubclass(control(id), &BrowserWindow::controlProc, static_cast<UINT_PTR>(id),
                          reinterpret_cast<DWORD_PTR>(this));
    // The list gets the focus once the window is shown: focusing a control of a hidden
    // window would activate it and take the keyboard from the window the user is in.
}

void BrowserWindow::applyListFont()
{
    m_listFontObject.reset(CreateFontIndirectW(&m_listLogFont));
    SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(m_listFontObject.get()), FALSE);
    // Rows take the font's height.
    const HDC dc = GetDC(m_list);
    const HGDIOBJ old = SelectObject(dc, m_listFontObject.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_list, dc);
    SendMessageW(m_list, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight + 1, 0));
    InvalidateRect(m_list, nullptr, TRUE);
}

void BrowserWindow::place(int id, int left, int top, int width, int height)
{
    // Design places count from the left; a mirrored parent counts from its right edge.
    const HWND child = control(id);
    RECT client;
    GetClientRect(m_window, &client);
    const int x = client.right - scaled(left) - scaled(width);
    SetWindowPos(child, nullptr, x, scaled(top), scaled(width), scaled(height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void BrowserWindow::layOut()
{
    RECT client;
    GetClientRect(m_window, &client);
    const int width = MulDiv(client.right, 96, static_cast<int>(m_dpi));
    const int height = MulDiv(client.bottom, 96, static_cast<int>(m_dpi));
    const WindowLayout layout = layoutForClientSize(width, height);

    auto placeFixed = [&](int id, const ControlPlace &where) {
        place(id, where.left, where.top, where.width, where.height);
    };
    // Labels widen to their caption, keeping their right edge (they read right to left).
    auto labelWidth = [&](HWND label, int designWidth) {
        const HDC dc = GetDC(label);
        const HGDIOBJ old = SelectObject(dc, m_windowFont.get());
        const std::wstring text = windowText(label);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        return std::max(designWidth, static_cast<int>(MulDiv(extent.cx, 96, static_cast<int>(m_dpi))) + 2);
    };
    auto placeLabel = [&](int id, int left, const ControlPlace &where) {
        const int shownWidth = labelWidth(control(id), where.width);
        place(id, left + where.width - shownWidth, where.top, shownWidth, where.height);
    };

    SendMessageW(m_window, WM_SETREDRAW, FALSE, 0);
    placeFixed(IdSearchBox, places::searchBox);
    placeFixed(IdSearchButton, places::searchButton);
    placeFixed(IdSearchTitles, places::searchTitlesRadio);
    placeFixed(IdSearchAuthors, places::searchAuthorsRadio);
    placeFixed(IdAllBooksButton, places::allBooksButton);
    placeFixed(IdOpenButton, places::openButton);
    placeFixed(IdAboutButton, places::aboutButton);
    place(IdBookList, places::bookList.left, places::bookList.top, layout.listWidth, layout.listHeight);
    placeLabel(IdTitleHeading, layout.titleHeadingLeft, places::titleHeading);
    placeLabel(IdAuthorHeading, layout.authorHeadingLeft, places::authorHeading);
    place(IdSaveButton, places::saveButton.left, layout.saveButtonTop, places::saveButton.width,
          places::saveButton.height);
    place(IdCancelSaveButton, places::cancelSaveButton.left, layout.cancelSaveButtonTop,
          places::cancelSaveButton.width, places::cancelSaveButton.height);
    place(IdSaveProgress, places::saveProgress.left, layout.saveProgressTop, places::saveProgress.width,
          places::saveProgress.height);
    place(IdPreviewPanel, layout.panelLeft, layout.panelTop, places::previewPanel.width, places::previewPanel.height);
    // Inside the unmirrored panel, from its left edge.
    auto placeInPanel = [&](int id, const ControlPlace &where) {
        SetWindowPos(GetDlgItem(m_panel, id), nullptr, scaled(where.left), scaled(where.top), scaled(where.width),
                     scaled(where.height), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    placeInPanel(IdPreviewBox, places::previewArea);
    {
        const ControlPlace &where = places::booksFolderLabel;
        const int shownWidth = labelWidth(GetDlgItem(m_panel, IdBooksFolderLabel), where.width);
        placeInPanel(IdBooksFolderLabel, {where.left + where.width - shownWidth, where.top, shownWidth, where.height});
    }
    placeInPanel(IdBooksFolderEdit, places::booksFolderEdit);
    m_tabUnits = layout.tabUnits;
    SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void BrowserWindow::showCentred()
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(m_window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    SetFocus(m_list);
}

int BrowserWindow::runMessageLoop(HWND window)
{
    return platform::runWindowMessageLoop(window);
}

LRESULT CALLBACK BrowserWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<BrowserWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_presenter) {
        // While the window is built, only what the controls need to draw.
        if (self && message == WM_DRAWITEM)
            return self->handle(message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT BrowserWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item.CtlID == IdBookList) {
            drawRow(item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORLISTBOX:
        if (reinterpret_cast<HWND>(lParam) == m_list)
            return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_listBrush.get()));
        break;
    case WM_SIZE:
        layOut();
        return 0;
    case WM_SETCURSOR:
        if (m_cursorBusy && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING)); // busy, yet the cancel button is reached
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        const UINT before = m_dpi;
        m_dpi = HIWORD(wParam);
        makeFonts();
        m_listLogFont.lfHeight = MulDiv(m_listLogFont.lfHeight, static_cast<int>(m_dpi), static_cast<int>(before));
        for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_windowFont.get()), FALSE);
        for (HWND child = GetWindow(m_panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_windowFont.get()), FALSE);
        applyListFont();
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut();
        // The preview is drawn afresh at the new size.
        const bool hadPicture = m_previewShown;
        resetPreview();
        if (hadPicture)
            m_presenter->showPreview();
        return 0;
    }
    case kRunPosted:
        runPosted();
        return 0;
    case WM_CLOSE:
        m_presenter->closing();
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void BrowserWindow::command(int id, int notification)
{
    switch (id) {
    case IdSearchButton:
        if (notification == BN_CLICKED)
            m_presenter->searchPressed(searchText(), searchField());
        break;
    case IdAllBooksButton:
        if (notification == BN_CLICKED)
            m_presenter->allBooksPressed();
        break;
    case IdOpenButton:
        if (notification == BN_CLICKED)
            m_presenter->openPressed();
        break;
    case IdAboutButton:
    case IdAboutMenu:
        m_presenter->aboutPressed();
        break;
    case IdSaveButton:
        if (notification == BN_CLICKED)
            m_presenter->savePressed();
        break;
    case IdCancelSaveButton:
        if (notification == BN_CLICKED)
            m_presenter->cancelSavePressed();
        break;
    case IDCANCEL: // Esc
        m_presenter->escapePressed();
        break;
    case IdFontMenu:
        chooseListFont();
        break;
    case IdBackgroundMenu:
        chooseListColour();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK BrowserWindow::controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR data)
{
    auto *self = reinterpret_cast<BrowserWindow *>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &BrowserWindow::controlProc, id);
        return DefSubclassProc(control, message, wParam, lParam);
    }
    // Enter reaches the control itself instead of IsDialogMessage's default button.
    if (message == WM_GETDLGCODE && lParam) {
        const auto *pending = reinterpret_cast<const MSG *>(lParam);
        if (pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
    if (!self->m_presenter)
        return DefSubclassProc(control, message, wParam, lParam);
    switch (id) {
    case IdBookList:
        return self->listMessage(control, message, wParam, lParam);
    case IdSearchBox:
        return self->searchBoxMessage(control, message, wParam, lParam);
    default:
        // A focused button is pressed by Enter, as by Space.
        if (message == WM_KEYDOWN && wParam == VK_RETURN) {
            if (IsWindowEnabled(control))
                self->command(static_cast<int>(id), BN_CLICKED);
            return 0;
        }
        return DefSubclassProc(control, message, wParam, lParam);
    }
}

LRESULT BrowserWindow::listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto rowAt = [&](LPARAM point) {
        const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
        return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
    };
    // After the list handled a key or the mouse: a changed current row is told.
    auto handleTellingRow = [&] {
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        const int row = currentRow();
        if (row != m_knownCaret) {
            const int previous = std::exchange(m_knownCaret, row);
            m_presenter->currentRowChanged(row, previous);
        }
        return result;
    };
    switch (message) {
    case WM_KEYDOWN:
        m_presenter->listKeyDown(keyOf(wParam));
        if (wParam == VK_RETURN)
            return 0;
        return handleTellingRow();
    case WM_CHAR:
        if (wParam == L'\r')
            return 0;
        return handleTellingRow();
    case WM_LBUTTONDOWN:
        m_presenter->listMousePressed(rowAt(lParam));
        return handleTellingRow();
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) {
            m_presenter->listMouseMoved(rowAt(lParam));
            return handleTellingRow();
        }
        break;
    case WM_LBUTTONUP: {
        const LRESULT result = handleTellingRow();
        m_presenter->listMouseReleased(rowAt(lParam));
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = handleTellingRow();
        m_presenter->listDoubleClicked(); // on a row or on the empty part below the rows
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

LRESULT BrowserWindow::searchBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        m_presenter->searchBoxKeyDown(keyOf(wParam), searchText(), searchField());
        if (wParam == VK_RETURN)
            return 0;
        break;
    case WM_CHAR:
        if (wParam == L'\r')
            return 0; // no beep
        break;
    case WM_KEYUP: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        m_presenter->searchBoxKeyUp(keyOf(wParam), searchText());
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

void BrowserWindow::drawRow(const DRAWITEMSTRUCT &item)
{
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const RECT row = item.rcItem;
    if (selected)
        FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    else
        FillRect(dc, &row, static_cast<HBRUSH>(m_listBrush.get()));
    const int entry = m_presenter ? m_presenter->entryAt(static_cast<int>(item.itemID)) : -1;
    if (entry >= 0) {
        const Catalogue &catalogue = m_dataFile.catalogue();
        const std::wstring title = fromWin1255(catalogue.title(entry));
        const std::wstring author = fromWin1255(catalogue.author(entry));
        const HGDIOBJ old = SelectObject(dc, m_listFontObject.get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // Tab stops every m_tabUnits quarters of the font's average character width; the
        // author at the first stop past the title. The list is mirrored: its left is the
        // row's start on the right.
        const int tab = std::max(1, static_cast<int>(m_tabUnits * metrics.tmAveCharWidth / 4));
        SIZE titleSize{};
        GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &titleSize);
        const int authorStart = static_cast<int>(titleSize.cx / tab + 1) * tab;
        const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RTLREADING | DT_LEFT;
        RECT titleRect{row.left + 2, row.top, row.left + 2 + std::max<int>(titleSize.cx, 0) + 1, row.bottom};
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &titleRect, flags);
        RECT authorRect{row.left + 2 + authorStart, row.top, row.right - 2, row.bottom};
        if (authorRect.left < authorRect.right)
            DrawTextW(dc, author.c_str(), static_cast<int>(author.size()), &authorRect, flags);
        SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &row);
}

SearchField BrowserWindow::searchField() const
{
    return SendMessageW(control(IdSearchTitles), BM_GETCHECK, 0, 0) == BST_CHECKED ? SearchField::Titles
                                                                                   : SearchField::Authors;
}

std::string BrowserWindow::searchText() const
{
    return toWin1255(windowText(m_searchBox));
}

// --- the preview ---

void BrowserWindow::resetPreview()
{
    m_previewWidth = scaled(places::previewArea.width);
    m_previewHeight = scaled(places::previewArea.height);
    if (m_previewDc && m_previewDcOldBitmap)
        SelectObject(m_previewDc.get(), m_previewDcOldBitmap);
    m_previewDc.reset(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_previewWidth;
    info.bmiHeader.biHeight = -m_previewHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    m_previewBitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_previewBitmap || !bits)
        throw std::runtime_error("the preview picture could not be made");
    m_previewBits = static_cast<std::uint32_t *>(bits);
    m_previewDcOldBitmap = SelectObject(m_previewDc.get(), m_previewBitmap.get());
    std::fill_n(m_previewBits, size_t(m_previewWidth) * m_previewHeight, 0x00FFFFFFu); // white
    m_previewShown = false;
    InvalidateRect(m_previewBox, nullptr, FALSE);
}

std::uint32_t BrowserWindow::previewPixel(int x, int y) const
{
    GdiFlush();
    return m_previewBits[size_t(y) * m_previewWidth + x] & 0x00FFFFFFu;
}

LRESULT CALLBACK BrowserWindow::previewProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<BrowserWindow *>(GetWindowLongPtrW(box, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        // Only the off-screen picture is copied: a repaint never reads a file.
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(box, &paint);
        if (self && self->m_previewDc)
            BitBlt(dc, 0, 0, self->m_previewWidth, self->m_previewHeight, self->m_previewDc.get(), 0, 0, SRCCOPY);
        EndPaint(box, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDBLCLK:
        if (self && self->m_presenter)
            self->m_presenter->openPressed();
        return 0;
    default:
        return DefWindowProcW(box, message, wParam, lParam);
    }
}

bool BrowserWindow::showThumbnail(const std::string &nativePath)
{
    const auto picture = decodePicture(nativePath, m_previewWidth, m_previewHeight);
    if (!picture)
        return false;
    // Stretched over the whole area, each direction by itself.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(m_previewDc.get(), COLORONCOLOR);
    StretchDIBits(m_previewDc.get(), 0, 0, m_previewWidth, m_previewHeight, 0, 0, picture->width, picture->height,
                  picture->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    m_previewShown = true;
    RedrawWindow(m_previewBox, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}

void BrowserWindow::showNoPictureNotice()
{
    const HDC dc = m_previewDc.get();
    RECT area{0, 0, m_previewWidth, m_previewHeight};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ old = SelectObject(dc, m_noticeFont.get());
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring notice = wide("לא נמצאה תמונה");
    DrawTextW(dc, notice.c_str(), static_cast<int>(notice.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_RTLREADING);
    SelectObject(dc, old);
    m_previewShown = true;
    RedrawWindow(m_previewBox, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// --- the list ---

std::string BrowserWindow::booksFolderText() const
{
    return toWin1255(windowText(GetDlgItem(m_panel, IdBooksFolderEdit)));
}

void BrowserWindow::setBooksFolderText(const std::string &win1255)
{
    SetWindowTextW(GetDlgItem(m_panel, IdBooksFolderEdit), fromWin1255(win1255).c_str());
}

int BrowserWindow::currentRow() const
{
    if (SendMessageW(m_list, LB_GETCOUNT, 0, 0) <= 0)
        return -1;
    return static_cast<int>(SendMessageW(m_list, LB_GETCARETINDEX, 0, 0));
}

std::vector<int> BrowserWindow::selectedRows() const
{
    const LRESULT count = SendMessageW(m_list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0)
        return {};
    std::vector<int> rows(static_cast<size_t>(count));
    const LRESULT got = SendMessageW(m_list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                     reinterpret_cast<LPARAM>(rows.data()));
    rows.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return rows;
}

void BrowserWindow::refillList()
{
    // One call however many rows: the list keeps no data of its own.
    SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    SendMessageW(m_list, LB_SETCOUNT, m_presenter->rows().size(), 0);
    m_knownCaret = -1;
    InvalidateRect(m_list, nullptr, TRUE);
}

void BrowserWindow::makeRowCurrent(int row)
{
    SendMessageW(m_list, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
    m_knownCaret = currentRow();
}

void BrowserWindow::scrollRowToTop(int row)
{
    SendMessageW(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

void BrowserWindow::scrollToTop()
{
    SendMessageW(m_list, LB_SETTOPINDEX, 0, 0);
}

void BrowserWindow::selectNone()
{
    SendMessageW(m_list, LB_SETSEL, FALSE, -1);
}

// --- dialogs ---

void BrowserWindow::showMessage(const std::string &caption, const std::string &text, MessageIcon icon)
{
    if (m_services.showMessage)
        m_services.showMessage(m_window, caption, text, icon);
}

std::optional<std::string> BrowserWindow::askSaveFile(const std::optional<std::string> &nativeFolder,
                                                      const std::string &fileName)
{
    if (!m_services.askSaveFile)
        return std::nullopt;
    return m_services.askSaveFile(m_window, nativeFolder, fileName);
}

void BrowserWindow::showAbout(const std::string &title, double version)
{
    if (m_services.showAbout)
        m_services.showAbout(m_window, title, version);
}

void BrowserWindow::chooseListFont()
{
    LOGFONTW chosen = m_listLogFont;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    if (!ChooseFontW(&dialog))
        return;
    // OK without a change keeps the list exactly as it was.
    const bool same = chosen.lfHeight == m_listLogFont.lfHeight && chosen.lfWeight == m_listLogFont.lfWeight
        && chosen.lfItalic == m_listLogFont.lfItalic && chosen.lfUnderline == m_listLogFont.lfUnderline
        && chosen.lfStrikeOut == m_listLogFont.lfStrikeOut
        && wcscmp(chosen.lfFaceName, m_listLogFont.lfFaceName) == 0;
    if (same)
        return;
    m_listLogFont = chosen;
    applyListFont();
}

void BrowserWindow::chooseListColour()
{
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
    dialog.rgbResult = m_listColour;
    dialog.lpCustColors = m_customColours;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog) || dialog.rgbResult == m_listColour)
        return;
    m_listColour = dialog.rgbResult;
    m_listBrush.reset(CreateSolidBrush(m_listColour));
    InvalidateRect(m_list, nullptr, TRUE);
}

// --- the save run, on the presenter's thread ---

void BrowserWindow::saveStarted(int total)
{
    m_cursorBusy = true;
    EnableWindow(control(IdSaveButton), FALSE);
    SendMessageW(control(IdSaveProgress), PBM_SETRANGE32, 0, total);
    SendMessageW(control(IdSaveProgress), PBM_SETPOS, 0, 0);
    ShowWindow(control(IdSaveProgress), SW_SHOW);
    ShowWindow(control(IdCancelSaveButton), SW_SHOW);
}

void BrowserWindow::showSaveProgress(int done, int total)
{
    SendMessageW(control(IdSaveProgress), PBM_SETRANGE32, 0, total);
    SendMessageW(control(IdSaveProgress), PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void BrowserWindow::saveEnded()
{
    if (GetFocus() == control(IdCancelSaveButton))
        SetFocus(m_list);
    ShowWindow(control(IdCancelSaveButton), SW_HIDE);
    ShowWindow(control(IdSaveProgress), SW_HIDE);
    EnableWindow(control(IdSaveButton), TRUE);
    m_cursorBusy = false;
}

void BrowserWindow::postToWindowThread(std::function<void()> call)
{
    {
        const std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(call));
    }
    PostMessageW(m_window, kRunPosted, 0, 0);
}

void BrowserWindow::runPosted()
{
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(m_postedMutex);
            if (m_posted.empty())
                return;
            call = std::move(m_posted.front());
            m_posted.pop_front();
        }
        call();
    }
}

} // namespace browser::win32
