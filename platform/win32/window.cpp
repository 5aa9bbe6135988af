/*
 * Ties a Win32 window to a C++ object: the shared procedure binds the object at WM_NCCREATE and
 * unbinds it at WM_NCDESTROY, so no message reaches it outside that span. dispatch lets a
 * control's wrapper answer what the control tells its parent. It then keeps the focused control
 * across activation, follows DPI changes, presses the focused push button on Enter, closes and
 * runs queued work, passing the rest to onMessage. Handler exceptions are caught and reported.
 * Other threads queue work under a mutex, and one private message per batch runs it on the
 * window's thread.
 */
#include "platform/win32/window.h"

#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/windows/dpi.h"

#include <exception>
#include <utility>

namespace platform::win32 {
namespace {

// Posted to run the queued tasks; it lies in the WM_APP range, which the system does not use.
constexpr UINT kRunTasks = WM_APP + 0x3F0;
#ifndef WM_DPICHANGED_AFTERPARENT
// Sent to a child window after its parent's DPI changed; defined here where the headers lack it.
constexpr UINT WM_DPICHANGED_AFTERPARENT = 0x02E3;
#endif

void registerOnce(const WindowClass &windowClass, HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    // A class already registered in the module is used as it is, so it is never registered twice.
    if (GetClassInfoExW(instance, windowClass.name, &known))
        return;
    WNDCLASSEXW created{};
    created.cbSize = sizeof created;
    created.style = windowClass.style;
    created.lpfnWndProc = procedure;
    created.hInstance = instance;
    created.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    created.hbrBackground = windowClass.background;
    created.lpszClassName = windowClass.name;
    if (windowClass.iconId) {
        created.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(windowClass.iconId));
        created.hIconSm = created.hIcon;
    }
    if (!RegisterClassExW(&created))
        throw std::runtime_error("the window class could not be registered");
}

// The wrapper of a control that tells its parent of something, if it has one.
Control *wrapperOf(HWND control)
{
    return control ? Control::of(control) : nullptr;
}

// Which control a message to a parent speaks of.
HWND controlOf(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // 0 for a menu or accelerator command, which therefore goes to no wrapper.
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)->hwndItem;
    case WM_MEASUREITEM:
        // WM_MEASUREITEM names its control only by id, so it is looked up among the parent's
        // children.
        return GetDlgItem(parent, static_cast<int>(wParam));
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR *>(lParam)->hwndFrom;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}

bool canTakeFocus(HWND parent, HWND control)
{
    // A remembered control is used only while it exists, stands in this window, and is visible and
    // enabled.
    return control && IsWindow(control) && IsChild(parent, control) && IsWindowVisible(control)
        && IsWindowEnabled(control);
}

} // namespace

Window::~Window()
{
    if (m_handle) {
        // The derived part is gone: what the window still says goes to the system.
        const HWND window = m_handle;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
        // With the procedure replaced, WM_NCDESTROY never reaches this object, so it is detached
        // here by hand, before the handle goes.
        detached();
        DestroyWindow(window);
    }
}

void Window::create(const WindowClass &windowClass, DWORD exStyle, std::wstring_view caption, DWORD style, HWND parent,
                    WindowBounds bounds, HMENU menuOrId)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The class's procedure is Window::procedure and this rides in the create parameter, so the
    // object is bound inside CreateWindowExW, before it returns.
    registerOnce(windowClass, instance, &Window::procedure);
    m_style = style;
    m_exStyle = exStyle;
    const std::wstring text(caption);
    const HWND made = CreateWindowExW(exStyle, windowClass.name, text.c_str(), style, bounds.x, bounds.y, bounds.width,
                                      bounds.height, parent, menuOrId, instance, this);
    if (!made)
        throw std::runtime_error("a window could not be created");
}

void Window::destroy()
{
    // WM_NCDESTROY then clears m_handle, so a second call does nothing.
    if (m_handle)
        DestroyWindow(m_handle);
}

SIZE Window::frameSizeForDesignClient(int width, int height) const
{
    RECT frame{0, 0, scaled(width), scaled(height)};
    // A child's menu slot holds its id, so only a window that is not a child can have a menu line
    // in its frame.
    const BOOL hasMenu = !(m_style & WS_CHILD) && GetMenu(m_handle) ? TRUE : FALSE;
    // The client, scaled to the window's DPI (100 is 150 at 144), grows by the frame at that DPI.
    platform::adjustWindowRectForDpi(&frame, m_style, hasMenu, m_exStyle, m_dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Window::setDesignClientSize(int width, int height)
{
    const SIZE frame = frameSizeForDesignClient(width, height);
    SetWindowPos(m_handle, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is the first message to carry the create parameter; messages sent before it find no
    // object and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Window *>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_handle = window;
        self->m_dpi = std::max<UINT>(96, windowDpi(window));
        {
            // Taken under the lock, because post reads m_tasksTarget from other threads.
            const std::lock_guard lock(self->m_tasksMutex);
            self->m_tasksTarget = window;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The system finishes first; only then is the object let go, so nothing after this reaches
        // it.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        self->detached();
        return result;
    }
    try {
        return self->dispatch(message, wParam, lParam);
    } catch (...) {
        // An exception never crosses into the system: it is reported, and the message answers 0.
        self->reportCurrentException();
    }
    return 0;
}

LRESULT Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What a control tells its parent goes to the control's wrapper first.
    if (Control *control = wrapperOf(controlOf(m_handle, message, wParam, lParam))) {
        // A wrapper that gives a result ends the message; one that gives nothing lets the window
        // handle it as usual.
        if (const auto result = control->reflected(message, wParam, lParam))
            return *result;
    }
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            rememberFocus();
        } else if (!HIWORD(wParam)) { // not minimised
            // Returning 0 keeps DefWindowProcW from putting the focus on the window itself.
            restoreFocus();
            return 0;
        }
        break;
    case WM_CANCELMODE:
        // Sent before the window is disabled for a modal box, which takes the focus away
        // before the window hears that it is no longer active.
        rememberFocus();
        break;
    case WM_SETFOCUS:
        // The window itself got the focus, so it passes on to the control that last had it.
        if (canTakeFocus(m_handle, m_focus)) {
            SetFocus(m_focus);
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // HIWORD is the vertical DPI, never taken below 96.
        m_dpi = std::max<UINT>(96, HIWORD(wParam));
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(m_handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // Called after the move, so the derived class sees the new size.
        onDpiChanged();
        RedrawWindow(m_handle, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    }
    case WM_DPICHANGED_AFTERPARENT:
        // A child window of ours reads its DPI again once its parent has changed it.
        m_dpi = std::max<UINT>(96, windowDpi(m_handle));
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && lParam == 0 && HIWORD(wParam) == 0) {
            // Enter where no control takes it: the focused push button is pressed.
            pressFocusedButton();
        }
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        if (m_modalOwner) {
            // The owner comes back before the box goes, so that it is the one activated.
            EnableWindow(std::exchange(m_modalOwner, nullptr), TRUE);
        }
        // onClose runs while the window still stands, then the window is destroyed; returning 0
        // keeps DefWindowProcW from destroying it again.
        onClose();
        destroy();
        return 0;
    case WM_DESTROY:
        if (m_endsProgram)
            PostQuitMessage(0);
        break;
    case kRunTasks:
        runTasks();
        return 0;
    default:
        break;
    }
    return onMessage(message, wParam, lParam);
}

LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProcedure(message, wParam, lParam);
}

void Window::onCommand(int, int) {}

LRESULT Window::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(m_handle, message, wParam, lParam);
}

void Window::rememberFocus()
{
    const HWND focus = GetFocus();
    if (focus && IsChild(m_handle, focus))
        m_focus = focus;
}

void Window::restoreFocus()
{
    // A window disabled under a modal box of its own is not the one to take the keys.
    if (!IsWindowEnabled(m_handle) || GetActiveWindow() != m_handle)
        return;
    // Activated by a click on a control, which took the focus itself.
    const HWND focus = GetFocus();
    if (focus && focus != m_handle && IsChild(m_handle, focus))
        return;
    HWND target = m_focus;
    if (!canTakeFocus(m_handle, target)) {
        // Never focused yet, or its control is gone: the first on the Tab key's way.
        target = GetNextDlgTabItem(m_handle, nullptr, FALSE);
        // The first Tab item is used only if it can take the focus and is a Tab stop; otherwise
        // the window keeps the keys.
        if (!canTakeFocus(m_handle, target) || !(GetWindowLongW(target, GWL_STYLE) & WS_TABSTOP))
            target = m_handle;
    }
    SetFocus(target);
}

HWND Window::focusedControl() const
{
    const HWND focus = GetFocus();
    if (focus && IsChild(m_handle, focus))
        return focus;
    if (GetActiveWindow() == m_handle && IsWindowEnabled(m_handle))
        return nullptr; // the window itself, or nothing, has the keys
    return m_focus && IsChild(m_handle, m_focus) ? m_focus : nullptr;
}

void Window::focusControl(HWND control)
{
    if (!control || !IsChild(m_handle, control))
        return;
    // When the window is not active, the control is remembered, and restoreFocus gives it the
    // focus at the next activation.
    if (GetActiveWindow() == m_handle && IsWindowEnabled(m_handle))
        SetFocus(control);
    else
        m_focus = control;
}

void Window::pressFocusedButton()
{
    const HWND focus = GetFocus();
    if (!focus || !IsChild(m_handle, focus) || !IsWindowEnabled(focus))
        return;
    wchar_t className[16] = {};
    GetClassNameW(focus, className, 16);
    const LONG type = GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK;
    // Only push buttons are pressed; check boxes and radio buttons are not.
    if (_wcsicmp(className, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
        SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
}

void Window::place(HWND child, const DesignRect &where) const
{
    const HWND parent = GetParent(child);
    int x = scaled(where.left);
    const int shownWidth = scaled(where.width);
    if (parent && (GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
        // A mirrored parent counts from its right edge.
        RECT client{};
        GetClientRect(parent, &client);
        // With a parent client 400 wide, a left of 30 and a width of 80, x is 290, so the left
        // edge still lands 30 from the client's left edge. A resized parent needs its children
        // placed again.
        x = client.right - x - shownWidth;
    }
    SetWindowPos(child, nullptr, x, scaled(where.top), shownWidth, scaled(where.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::post(std::function<void()> task)
{
    const std::lock_guard lock(m_tasksMutex);
    if (!m_tasksTarget)
        return;
    m_tasks.push_back(std::move(task));
    // Only the first task of a batch posts kRunTasks; later ones ride on the message still
    // pending.
    if (m_tasks.size() == 1)
        PostMessageW(m_tasksTarget, kRunTasks, 0, 0);
}

void Window::runTasks()
{
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard lock(m_tasksMutex);
        // The tasks are taken out under the lock and run outside it, so a task may post again;
        // that work waits for the next message.
        tasks.swap(m_tasks);
    }
    for (auto &task : tasks) {
        if (!m_handle)
            return; // a task closed the window: the rest is dropped
        try {
            task();
        } catch (...) {
            reportCurrentException();
        }
    }
}

void Window::detached()
{
    {
        const std::lock_guard lock(m_tasksMutex);
        // Other threads stop queuing, and queued work that never ran is dropped.
        m_tasksTarget = nullptr;
        m_tasks.clear();
    }
    // A window destroyed while modal gives its owner back.
    if (m_modalOwner)
        EnableWindow(std::exchange(m_modalOwner, nullptr), TRUE);
    SetWindowLongPtrW(m_handle, GWLP_USERDATA, 0);
    m_handle = nullptr;
    m_focus = nullptr;
}

void Window::runModal(HWND owner)
{
    if (!m_handle)
        return;
    // An owner that is already disabled, as under an outer modal box, is left for that box to
    // enable.
    if (owner && IsWindowEnabled(owner)) {
        m_modalOwner = owner;
        EnableWindow(owner, FALSE);
    }
    ShowWindow(m_handle, SW_SHOW);
    MSG message{};
    bool quit = false;
    // Runs until the window is destroyed, which clears m_handle through WM_NCDESTROY.
    while (m_handle) {
        // WM_QUIT, or -1 on error, ends the modal loop at once.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (m_handle && IsDialogMessageW(m_handle, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner is enabled before the box is destroyed, so the owner is the one activated.
    if (m_modalOwner)
        EnableWindow(std::exchange(m_modalOwner, nullptr), TRUE);
    destroy();
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam)); // the program is ending: its own loop sees it too
}

void Window::showCentredFocusing(HWND focus, int showCommand)
{
    centre(m_handle);
    ShowWindow(m_handle, showCommand);
    UpdateWindow(m_handle);
    SetFocus(focus);
}

void Window::reportError(const std::string &text)
{
    // A child window of ours reports through the top-level window it stands in.
    const HWND root = m_handle ? GetAncestor(m_handle, GA_ROOT) : nullptr;
    // Only a root whose procedure is Window::procedure is a Window of ours; its own reportError,
    // possibly overridden, takes the text.
    if (root && root != m_handle
        && GetWindowLongPtrW(root, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::procedure)) {
        if (auto *top = reinterpret_cast<Window *>(GetWindowLongPtrW(root, GWLP_USERDATA))) {
            top->reportError(text);
            return;
        }
    }
    showMessage(root, m_errorCaption, text, MessageIcon::Stop);
}

void Window::reportCurrentException() noexcept
{
    try {
        try {
            // Needs an exception being handled: it rethrows that exception to learn its type.
            throw;
        } catch (const std::exception &error) {
            reportError(error.what());
        } catch (...) {
            reportError("שגיאה לא ידועה");
        }
    } catch (...) {
        // The report itself failed: nothing more can be shown.
    }
}

void centre(HWND window, HWND owner)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Uses the owner's monitor where there is one, else the window's own.
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // For a work area 1920 wide and a window 800 wide, the left edge is 560; only the place
    // changes.
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Font makeFont(const wchar_t *face, int designPixels, UINT dpi, bool underline)
{
    LOGFONTW font{};
    // A negative height asks for the character height, not the cell: 12 design pixels at 144 DPI
    // give -18.
    font.lfHeight = -MulDiv(designPixels, static_cast<int>(dpi), 96);
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return Font(CreateFontIndirectW(&font));
}

namespace {

// A callback of the system's calling convention (stdcall on x86), which no lambda has.
BOOL CALLBACK setFontOfChild(HWND child, LPARAM font)
{
    // FALSE means no redraw now; EnumChildWindows visits all descendants, not only direct
    // children.
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

} // namespace

void setFontOfTree(HWND window, HFONT font)
{
    EnumChildWindows(window, &setFontOfChild, reinterpret_cast<LPARAM>(font));
}

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // Cut to what was copied, which may be less than the length asked for first.
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void setTextOf(HWND window, std::wstring_view text)
{
    const std::wstring terminated(text);
    SetWindowTextW(window, terminated.c_str());
}

int textWidth(HWND window, HFONT font, std::wstring_view text)
{
    const ScopedGetDC dc(window);
    const ScopedSelectObject selected(dc, font);
    SIZE extent{};
    // The count is passed, so the text needs no terminator; the result is the pixel width of one
    // line.
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
}

} // namespace platform::win32
