/*
 * Wraps Win32 child controls in C++ objects. createControl builds each window at zero size.
 * Control::create hooks the window to its object through a window property, which Control::of
 * reads, and a comctl32 subclass that sends every message to the object's onMessage. reflected
 * answers the parent's notifications about the control (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM).
 * Derived wrappers set their class and styles in create, then add behaviour: edit boxes cap runs
 * of combining marks, the row lists report row changes and mouse presses and paint owner-drawn
 * rows through callbacks, and AccessibleAnnotation remembers the windows it annotated so clear can
 * undo them.
 */
#include "platform/win32/controls.h"

#include "platform/windows/wide.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <utility>

namespace platform::win32 {
namespace {

// Name of the window property that holds the Control pointer. Control::create sets it, of reads
// it, and detach and WM_NCDESTROY remove it.
constexpr wchar_t kWrapperProperty[] = L"Kelidor.Control";

// UI Automation's LiveSetting property, which Dynamic Annotation sets on a window (the
// SDK's name LiveSetting_Property_GUID), and its "polite" value.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
// Declared here for SDK headers that do not define this event.
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif
// Every wrapper uses the same subclass id, so each window carries at most one Control subclass,
// and the same id removes it.
constexpr UINT_PTR kSubclassId = 1;

// Whether the message a WM_GETDLGCODE asks about (lParam) is Enter pressed.
bool isEnterPending(LPARAM lParam)
{
    // WM_GETDLGCODE may come with a null lParam when no message is pending, hence the null check.
    const auto *pending = reinterpret_cast<const MSG *>(lParam);
    return pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN;
}

} // namespace

// The control id travels in the HMENU argument, as child windows take it. Position and size are
// zero until layout places the control. On failure it throws with the class name and the last
// error code.
HWND createControl(HWND parent, const ControlSpec &spec)
{
    // The common controls' classes, registered for the process before the first control.
    static const bool registered = [] {
        // The function-local static runs this only once, on the first call in the process, and its
        // initialisation is thread-safe.
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                           ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES
                                               | ICC_LINK_CLASS};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    const std::wstring text(spec.text);
    // The spec's style bits are OR'ed in, so they can add styles but cannot remove WS_CHILD.
    const DWORD style = WS_CHILD | (spec.hidden ? 0 : WS_VISIBLE) | spec.style;
    const HWND control =
        CreateWindowExW(spec.exStyle, spec.className, text.c_str(), style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("a control could not be created (" + narrow(spec.className) + ", error "
                                 + std::to_string(GetLastError()) + ")");
    // FALSE sets the font without a redraw, since the control has no size yet.
    if (spec.font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font), FALSE);
    return control;
}

void nameNextControl(HWND parent, std::wstring_view name)
{
    // A hidden STATIC with id 0 whose text is the name. Because it is created just before the next
    // control, it sits right before that control in Z order, which is where holdsName and
    // setTabOrder look for it.
    createControl(parent, {L"STATIC", name, SS_NOPREFIX, 0, 0, nullptr, true});
}

namespace {

// The hidden "Static" of nameNextControl: no id, never shown.
bool holdsName(HWND control)
{
    // Eight wide characters hold "Static" and its terminator. A longer class name is cut short and
    // so never compares equal. The comparison ignores case.
    wchar_t className[8] = {};
    GetClassNameW(control, className, 8);
    return _wcsicmp(className, L"Static") == 0 && GetDlgCtrlID(control) == 0
        && !(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
}

} // namespace

// Reorders the parent's children so that Tab visits the named controls in the given order. A name
// not in named, or a control with another parent, is skipped.
void setTabOrder(HWND parent, std::span<const std::string_view> order, std::span<const NamedControl> named)
{
    // The dialog manager's Tab order is the children's Z order.
    constexpr UINT keepAllElse = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // The first control found stays where it is, and each later one is placed after the one before
    // it.
    HWND previous = nullptr;
    for (const std::string_view name : order) {
        const auto found =
            std::find_if(named.begin(), named.end(), [&](const NamedControl &c) { return c.name == name; });
        const HWND control = found == named.end() ? nullptr : found->handle;
        if (!control || GetParent(control) != parent)
            continue;
        if (previous) {
            HWND after = previous;
            // The label is read before the control moves, while it still sits right before the
            // control. It is left alone if it is the previous control itself.
            if (const HWND label = GetWindow(control, GW_HWNDPREV); label && label != previous && holdsName(label)) {
                // For the order a, b, where b's label is L: L goes after a, then b after L, giving
                // a, L, b, and the label stays with its control.
                SetWindowPos(label, after, 0, 0, 0, 0, keepAllElse);
                after = label;
            }
            SetWindowPos(control, after, 0, 0, 0, 0, keepAllElse);
        }
        previous = control;
    }
}

int fontHeight(HWND window, HFONT font)
{
    // The height is tmHeight from the font's metrics, read on the window's DC with the font
    // selected.
    TEXTMETRICW metrics{};
    const ScopedGetDC dc(window);
    const ScopedSelectObject selected(dc, font);
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

void tellNameChanged(HWND control)
{
    // Makes accessibility clients fetch the control's name again.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

// If creation fails, m_services stays empty and every annotation call returns without setting
// anything. setName still sets the window text.
AccessibleAnnotation::AccessibleAnnotation()
{
    // The headers give IAccPropServices no __uuidof: its interface id is named.
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void **>(m_services.ReleaseAndGetAddressOf()));
}

AccessibleAnnotation::~AccessibleAnnotation()
{
    // Clears the properties while the services pointer can still be used.
    clear();
}

// Overrides the role that accessibility clients see for the window's client area. The window is
// remembered for clear only if the set succeeds.
void AccessibleAnnotation::setRole(HWND control, long role)
{
    if (!m_services)
        return;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = role;
    if (SUCCEEDED(
            m_services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value)))
        remember(control);
}

// Sets both the window text and the accessible name, then announces the change. setSpokenName sets
// only the accessible name and leaves the window text alone.
void AccessibleAnnotation::setName(HWND control, std::wstring_view name)
{
    setTextOf(control, name);
    if (m_services) {
        const std::wstring text(name);
        if (SUCCEEDED(m_services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                 PROPID_ACC_NAME, text.c_str())))
            remember(control);
    }
    tellNameChanged(control);
}

void AccessibleAnnotation::setSpokenName(HWND control, std::wstring_view name)
{
    if (!m_services)
        return;
    const std::wstring text(name);
    if (SUCCEEDED(m_services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                             text.c_str())))
        remember(control);
}

// Marks the window as a polite live region, so screen readers read its later changes without
// cutting in. SpokenStatus::say raises those changes.
void AccessibleAnnotation::setLiveRegion(HWND control)
{
    if (!m_services)
        return;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = kPolite;
    if (SUCCEEDED(m_services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                                          value)))
        remember(control);
}

// The linear search keeps each window only once, so clear calls ClearHwndProps once per window
// however many properties were set on it.
void AccessibleAnnotation::remember(HWND control)
{
    if (std::find(m_annotated.begin(), m_annotated.end(), control) == m_annotated.end())
        m_annotated.push_back(control);
}

// Clears all three properties on every remembered window, whichever of them were set. Without
// services it returns and leaves the list as it is.
void AccessibleAnnotation::clear()
{
    if (!m_services)
        return;
    // The count 3 passed below must match the length of this array.
    MSAAPROPID properties[] = {PROPID_ACC_ROLE, PROPID_ACC_NAME, kLiveSettingProperty};
    for (const HWND control : m_annotated)
        m_services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 3);
    m_annotated.clear();
}

bool isCombiningMark(wchar_t c)
{
    // Non-spacing, diacritic and vowel marks count, as GetStringTypeW classifies them. A failed
    // call counts as no mark.
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & (C3_NONSPACING | C3_DIACRITIC | C3_VOWELMARK));
}

// Drops any combining mark in insertion that would make a run longer than kMaxMarksInARow. A run
// counts the marks at the end of before and, for the insertion's trailing marks, the marks at the
// start of after. Base characters are always kept, and each one resets the run.
std::wstring withShortMarkRuns(std::wstring_view before, std::wstring_view insertion, std::wstring_view after)
{
    const auto marksAtStart = [](auto begin, auto end) {
        std::size_t count = 0;
        for (; begin != end && isCombiningMark(*begin); ++begin)
            ++count;
        return count;
    };
    // Counts the marks at the end of before through reverse iterators.
    const std::size_t marksBefore = marksAtStart(before.rbegin(), before.rend());
    const std::size_t marksAfter = marksAtStart(after.begin(), after.end());
    // The insertion's last marks, with no base character after them, join those after it.
    std::size_t lastRun = insertion.size();
    // lastRun ends at the index of the first trailing mark. An insertion made only of marks gives
    // 0, and one that ends in a base character gives its size.
    while (lastRun > 0 && isCombiningMark(insertion[lastRun - 1]))
        --lastRun;
    std::wstring kept;
    kept.reserve(insertion.size());
    std::size_t run = marksBefore; // marks in a row just before the next character kept
    for (std::size_t i = 0; i < insertion.size(); ++i) {
        const wchar_t c = insertion[i];
        if (!isCombiningMark(c)) {
            kept += c;
            run = 0;
            continue;
        }
        // With a limit of 3, insertion "x m m" and after starting with two marks: lastRun is 1.
        // The first mark gives 0+1+2 = 3 and is kept. The second gives 1+1+2 = 4 and is dropped.
        if (run + 1 + (i >= lastRun ? marksAfter : 0) > kMaxMarksInARow)
            continue;
        kept += c;
        ++run;
    }
    return kept;
}

// --- Control ---

Control::~Control()
{
    // Unhooks the window from the wrapper being destroyed. The window itself is not destroyed
    // here.
    detach();
}

Control *Control::of(HWND control)
{
    // Null for a window that no Control hooked or that has already been detached.
    return static_cast<Control *>(GetPropW(control, kWrapperProperty));
}

void Control::create(Window &owner, HWND parent, const ControlSpec &spec)
{
    // A second create first unhooks any earlier window, so one wrapper serves one window at a
    // time.
    detach();
    m_owner = &owner;
    m_handle = createControl(parent, spec);
    // The property and the subclass both hold a raw this pointer, so the object must stay at this
    // address while the window lives.
    SetPropW(m_handle, kWrapperProperty, this);
    SetWindowSubclass(m_handle, &Control::subclassProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Control::detach()
{
    // IsWindow skips a window that is already destroyed, whose hooks WM_NCDESTROY has already
    // removed.
    if (m_handle && IsWindow(m_handle)) {
        RemoveWindowSubclass(m_handle, &Control::subclassProcedure, kSubclassId);
        RemovePropW(m_handle, kWrapperProperty);
    }
    m_handle = nullptr;
}

std::optional<LRESULT> Control::reflected(UINT, WPARAM, LPARAM)
{
    // By default no reflected message is handled.
    return std::nullopt;
}

LRESULT Control::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProcedure(message, wParam, lParam);
}

LRESULT Control::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Passes the message to the next procedure in the subclass chain, which ends at the class's
    // own procedure.
    return DefSubclassProc(m_handle, message, wParam, lParam);
}

std::optional<LRESULT> Control::keysToOwner(const std::function<bool(UINT key)> &keyDown, UINT message, WPARAM wParam,
                                            LPARAM lParam)
{
    // Without a keyDown handler, every message goes on as usual.
    if (!keyDown)
        return std::nullopt;
    switch (message) {
    case WM_GETDLGCODE:
        // Enter reaches the control itself instead of the window's default action.
        if (isEnterPending(lParam))
            return defaultProcedure(message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        // The handler returns true to take the key. False lets the control handle it.
        if (keyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_CHAR:
        // The WM_CHAR for Enter is swallowed whenever there is a keyDown handler, so the control
        // does not beep.
        if (wParam == L'\r')
            return 0; // no beep
        break;
    default:
        break;
    }
    return std::nullopt;
}

LRESULT CALLBACK Control::subclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data)
{
    auto *self = reinterpret_cast<Control *>(data);
    // WM_NCDESTROY is the window's last message. The hooks are removed and the wrapper forgets its
    // handle, so a later detach does nothing.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &Control::subclassProcedure, kSubclassId);
        RemovePropW(control, kWrapperProperty);
        self->m_handle = nullptr;
        return DefSubclassProc(control, message, wParam, lParam);
    }
    // An exception must not pass into the Windows message dispatch. It is reported to the owner,
    // and the message answers 0.
    try {
        return self->onMessage(message, wParam, lParam);
    } catch (...) {
        self->m_owner->reportCurrentException();
    }
    return 0;
}

// --- Button ---

void Button::create(Window &owner, HWND parent, const ControlSpec &spec, std::function<void()> clicked)
{
    // The callback is stored before Control::create makes the window.
    m_clicked = std::move(clicked);
    Control::create(owner, parent, spec);
}

bool Button::checked() const
{
    return SendMessageW(handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Button::setChecked(bool checked)
{
    SendMessageW(handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::optional<LRESULT> Button::reflected(UINT message, WPARAM wParam, LPARAM)
{
    // A click on a disabled button is taken without calling the handler. With no handler, the
    // message is left unhandled.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && m_clicked) {
        if (IsWindowEnabled(handle()))
            m_clicked();
        return 0;
    }
    return std::nullopt;
}

// --- EditBox ---

void EditBox::create(Window &owner, HWND parent, const ControlSpec &spec, Events events)
{
    m_events = std::move(events);
    Control::create(owner, parent, spec);
}

void EditBox::setText(std::wstring_view text)
{
    setTextOf(handle(), text);
}

std::optional<LRESULT> EditBox::reflected(UINT message, WPARAM wParam, LPARAM)
{
    // Each event is taken only if its callback is set. EN_MAXTEXT arrives when typed text was cut
    // at the control's limit, and it is reported as cut.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_events.changed) {
        m_events.changed();
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == EN_MAXTEXT && m_events.cut) {
        m_events.cut();
        return 0;
    }
    return std::nullopt;
}

LRESULT EditBox::replaceSelection(std::wstring_view text, WPARAM undoable)
{
    // EM_GETSEL offsets are clamped into the current text. The trimmed insertion then goes to the
    // default procedure, not back through onMessage, so this override is not entered again.
    const std::wstring whole = this->text();
    DWORD start = 0, end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(whole.size()));
    // end is kept between start and the text's length. For a text of 5 with a selection of 7 to 9,
    // start and end both become 5, and the insertion is appended.
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(whole.size()));
    const std::wstring safe =
        withShortMarkRuns(std::wstring_view(whole).substr(0, start), text, std::wstring_view(whole).substr(end));
    return defaultProcedure(EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(safe.c_str()));
}

LRESULT EditBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The owner's keyDown sees keys before the mark limit is checked.
    if (const auto used = keysToOwner(m_events.keyDown, message, wParam, lParam))
        return *used;
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        // A mark one too many is dropped before the control draws it.
        if (wParam <= 0xFFFF && isCombiningMark(static_cast<wchar_t>(wParam))) {
            const wchar_t typed = static_cast<wchar_t>(wParam);
            const std::wstring whole = text();
            DWORD start = 0, end = 0;
            SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            start = std::min<DWORD>(start, static_cast<DWORD>(whole.size()));
            end = std::clamp<DWORD>(end, start, static_cast<DWORD>(whole.size()));
            // An empty result means the typed mark would exceed the limit. The beep replaces it,
            // and the message is swallowed.
            if (withShortMarkRuns(std::wstring_view(whole).substr(0, start), std::wstring_view(&typed, 1),
                                  std::wstring_view(whole).substr(end))
                    .empty()) {
                MessageBeep(MB_OK);
                return 0;
            }
        }
        break;
    case WM_PASTE: {
        std::wstring pasted;
        // Only Unicode text is read. wcsnlen stops at the block's size when no terminator lies
        // inside it.
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(handle())) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto *text = static_cast<const wchar_t *>(GlobalLock(data))) {
                    pasted.assign(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        // A one-line field takes the first line.
        pasted.resize(std::min(pasted.find_first_of(L"\r\n"), pasted.size()));
        // With nothing to insert, the control's own paste runs unchanged.
        if (pasted.empty())
            return defaultProcedure(message, wParam, lParam);
        // TRUE makes the paste undoable.
        replaceSelection(pasted, TRUE);
        return 0;
    }
    case EM_REPLACESEL:
        if (lParam)
            return replaceSelection(reinterpret_cast<const wchar_t *>(lParam), wParam);
        break;
    case WM_SETTEXT:
        if (lParam) {
            // New text is trimmed as a whole, with nothing before or after it.
            const std::wstring safe = withShortMarkRuns({}, reinterpret_cast<const wchar_t *>(lParam), {});
            return defaultProcedure(message, wParam, reinterpret_cast<LPARAM>(safe.c_str()));
        }
        break;
    case WM_KEYUP: {
        // keyUp is told after the control has handled the key.
        const LRESULT result = defaultProcedure(message, wParam, lParam);
        if (m_events.keyUp)
            m_events.keyUp(static_cast<UINT>(wParam));
        return result;
    }
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

// --- RowList ---

void RowList::takeEvents(Events events)
{
    m_events = std::move(events);
    // The background brush is made from the current m_background when the events are taken.
    m_brush.reset(CreateSolidBrush(m_background));
}

void RowList::useFont(HFONT font)
{
    m_font = font;
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void RowList::setColours(COLORREF background, COLORREF text)
{
    // The brush is made again only when the colour changes or none exists yet.
    if (background != m_background || !m_brush) {
        m_background = background;
        m_brush.reset(CreateSolidBrush(background));
    }
    m_text = text;
    InvalidateRect(handle(), nullptr, TRUE);
}

void RowList::paintRow(HDC dc, const RECT &row, int index, bool selected, bool focusFrame) const
{
    // A selected row uses the system highlight, and any other row uses the list's brush.
    FillRect(dc, &row, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : static_cast<HBRUSH>(m_brush.get()));
    // Index -1, a row with no item, gets only its background and focus frame.
    if (index >= 0 && m_events.drawRow) {
        const ScopedSelectObject font(dc, m_font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_text);
        m_events.drawRow(dc, row, index, selected);
    }
    if (focusFrame)
        DrawFocusRect(dc, &row);
}

// Runs the default handling first, then compares the current row with the last known one. When
// they differ it reports the new and previous rows once. m_knownRow is updated before the
// callback, so a callback that reads or moves the row sees the new state.
LRESULT RowList::tellingRowChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = defaultProcedure(message, wParam, lParam);
    const int row = currentRow();
    if (row != m_knownRow) {
        const int previous = std::exchange(m_knownRow, row);
        if (m_events.currentRowChanged)
            m_events.currentRowChanged(row, previous);
    }
    return result;
}

void RowList::released(int row)
{
    // m_pressed is cleared in every case, so each press is reported as released at most once.
    if (std::exchange(m_pressed, false) && m_events.released)
        m_events.released(row);
}

LRESULT RowList::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto used = keysToOwner(m_events.keyDown, message, wParam, lParam))
        return *used;
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
        return tellingRowChange(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // pressed is reported before the default handling moves the current row.
        m_pressed = true;
        if (m_events.pressed)
            m_events.pressed(rowAt(lParam));
        return tellingRowChange(message, wParam, lParam);
    case WM_MOUSEMOVE:
        // Only drags with the left button down are followed. Other moves go to the default
        // procedure.
        if (wParam & MK_LBUTTON) {
            if (m_pressed && m_events.moved)
                m_events.moved(rowAt(lParam));
            return tellingRowChange(message, wParam, lParam);
        }
        break;
    case WM_LBUTTONUP: {
        const LRESULT result = tellingRowChange(message, wParam, lParam);
        released(rowAt(lParam));
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = tellingRowChange(message, wParam, lParam);
        // A double click ends the press without a release report.
        m_pressed = false;
        if (m_events.doubleClicked)
            m_events.doubleClicked(rowAt(lParam));
        return result;
    }
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

// --- ListBox ---

void ListBox::create(Window &owner, HWND parent, const ControlSpec &spec, Events events)
{
    takeEvents(std::move(events));
    // The caller's class name is replaced, and the styles always make an owner-drawn list with
    // fixed rows, notifications and stored strings.
    ControlSpec list = spec;
    list.className = L"LISTBOX";
    list.style |= LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_HASSTRINGS;
    Control::create(owner, parent, list);
}

void ListBox::setRowTexts(const std::vector<std::wstring> &texts)
{
    // Redraw is off while the rows are replaced, so the list is painted once at the end.
    SendMessageW(handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
    for (const std::wstring &text : texts)
        SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(handle(), WM_SETREDRAW, TRUE, 0);
    // Reset to -1, so the next row seen is reported as a change.
    m_knownRow = -1;
    InvalidateRect(handle(), nullptr, TRUE);
}

int ListBox::rowCount() const
{
    return static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
}

int ListBox::currentRow() const
{
    // An empty list has no current row and gives -1.
    if (rowCount() <= 0)
        return -1;
    return static_cast<int>(SendMessageW(handle(), LB_GETCARETINDEX, 0, 0));
}

void ListBox::selectRow(int row)
{
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    m_knownRow = currentRow();
}

std::vector<int> ListBox::selectedRows() const
{
    // A single-selection list has at most one selected row, and LB_ERR means none.
    const LRESULT row = SendMessageW(handle(), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? std::vector<int>{} : std::vector<int>{static_cast<int>(row)};
}

std::optional<LRESULT> ListBox::reflected(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        // An itemID of -1, drawn when there is no item, becomes -1, which paintRow draws as
        // background only.
        paintRow(item.hDC, item.rcItem, item.itemID == static_cast<UINT>(-1) ? -1 : static_cast<int>(item.itemID),
                 (item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_FOCUS) != 0);
        return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
        // The list's own brush fills its background.
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush.get()));
    default:
        return std::nullopt;
    }
}

int ListBox::rowAt(LPARAM point) const
{
    const LRESULT hit = SendMessageW(handle(), LB_ITEMFROMPOINT, 0, point);
    // LB_ITEMFROMPOINT sets the high word when the point lies outside every item, and that becomes
    // -1.
    return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
}

// --- ListView ---

void ListView::create(Window &owner, HWND parent, const ControlSpec &spec, Events events)
{
    takeEvents(std::move(events));
    ControlSpec list = spec;
    list.className = WC_LISTVIEWW;
    // LVS_OWNERDATA makes a virtual list that stores no rows: text comes from rowText through
    // LVN_GETDISPINFOW, and drawing goes through drawRow. There is no header, and the selection
    // shows even without focus.
    list.style |= LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;
    Control::create(owner, parent, list);
    ListView_SetExtendedListViewStyle(handle(), LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // A single column, which fitColumn sizes to the client width on each WM_SIZE.
    ListView_InsertColumn(handle(), 0, &column);
    ListView_SetBkColor(handle(), m_background);
}

void ListView::setRowCount(int rows)
{
    // Selection and focus are taken from the rows that have them: the focus taken from
    // every row (-1) would be taken one row at a time.
    selectNone();
    // Only the row that has focus is found and cleared.
    if (const int focused = currentRow(); focused >= 0)
        ListView_SetItemState(handle(), focused, 0, LVIS_FOCUSED);
    // A negative count becomes an empty list.
    ListView_SetItemCountEx(handle(), std::max(rows, 0), 0);
    ListView_SetSelectionMark(handle(), -1);
    if (rows > 0)
        ListView_EnsureVisible(handle(), 0, FALSE);
    // Reset to -1, so the next current row is reported as a change.
    m_knownRow = -1;
    InvalidateRect(handle(), nullptr, TRUE);
}

int ListView::rowCount() const
{
    return ListView_GetItemCount(handle());
}

int ListView::currentRow() const
{
    // -1 when no row has focus.
    return ListView_GetNextItem(handle(), -1, LVNI_FOCUSED);
}

void ListView::makeRowCurrent(int row)
{
    // Moves only the focus and the selection mark. The selection is left as it is.
    ListView_SetItemState(handle(), row, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_SetSelectionMark(handle(), row);
    ListView_EnsureVisible(handle(), row, FALSE);
    m_knownRow = currentRow();
}

std::vector<int> ListView::selectedRows() const
{
    std::vector<int> rows;
    // Walks the selected rows in order, each search starting after the last row found, and stops
    // at -1.
    for (int row = ListView_GetNextItem(handle(), -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(handle(), row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void ListView::selectNone()
{
    // Skipped when nothing is selected, which saves a pass over every row.
    if (ListView_GetSelectedCount(handle()) > 0)
        ListView_SetItemState(handle(), -1, 0, LVIS_SELECTED);
}

void ListView::selectAll()
{
    // An index of -1 applies the state to every row.
    ListView_SetItemState(handle(), -1, LVIS_SELECTED, LVIS_SELECTED);
}

void ListView::scrollRowToTop(int row)
{
    const int top = ListView_GetTopIndex(handle());
    RECT shown{};
    // The row height comes from the top row's rectangle. For top 10, row 4 and a height of 20, the
    // list scrolls by (4-10)*20 = -120 pixels, up six rows. An empty list or a failed rectangle
    // changes nothing.
    if (rowCount() <= 0 || !ListView_GetItemRect(handle(), std::max(top, 0), &shown, LVIR_BOUNDS))
        return;
    // Scrolled by whole rows: the list stops at its last page by itself.
    ListView_Scroll(handle(), 0, (row - std::max(top, 0)) * (shown.bottom - shown.top));
}

void ListView::setFont(HFONT font, int rowHeight)
{
    useFont(font);
    // Stored before the frame change below, which brings the WM_MEASUREITEM that reads it.
    m_rowHeight = rowHeight;
    // An owner-drawn list-view asks its rows' height (WM_MEASUREITEM) when it is moved.
    SetWindowPos(handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(handle(), nullptr, TRUE);
}

void ListView::setColours(COLORREF background, COLORREF text)
{
    // Both the list-view's own background and the brush that paintRow uses follow the new colour.
    ListView_SetBkColor(handle(), background);
    RowList::setColours(background, text);
}

std::optional<LRESULT> ListView::reflected(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        const int row = static_cast<int>(item.itemID);
        // The row spans the list's width, as a list box's does.
        RECT whole = item.rcItem;
        RECT client{};
        GetClientRect(handle(), &client);
        whole.left = client.left;
        whole.right = client.right;
        // Selection is read from the list-view's state rather than from itemState. The focus frame
        // shows only while the list has keyboard focus.
        paintRow(item.hDC, whole, row, row >= 0 && ListView_GetItemState(handle(), row, LVIS_SELECTED) != 0,
                 (item.itemState & ODS_FOCUS) && GetFocus() == handle());
        return TRUE;
    }
    case WM_MEASUREITEM:
        // A height of 0 or less leaves the height the system gave.
        if (m_rowHeight > 0)
            reinterpret_cast<MEASUREITEMSTRUCT *>(lParam)->itemHeight = static_cast<UINT>(m_rowHeight);
        return TRUE;
    case WM_NOTIFY: {
        const auto &header = *reinterpret_cast<const NMHDR *>(lParam);
        if (header.code == LVN_GETDISPINFOW) {
            LVITEMW &item = reinterpret_cast<NMLVDISPINFOW *>(lParam)->item;
            // Copies at most cchTextMax-1 characters and always terminates. With cchTextMax 5 and
            // text "abcdefg", "abcd" is copied. A list without rowText shows empty rows.
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                const std::wstring text = m_events.rowText ? m_events.rowText(item.iItem) : std::wstring();
                const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
                std::copy_n(text.data(), length, item.pszText);
                item.pszText[length] = L'\0';
            }
            // Answered with 0 whether or not text was asked for.
            return 0;
        }
        if (header.code == LVN_ODFINDITEMW)
            return -1; // typing finds no row: the list is moved by the search box
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void ListView::fitColumn()
{
    RECT client{};
    GetClientRect(handle(), &client);
    // The column fills the client width, and a negative width becomes 0.
    ListView_SetColumnWidth(handle(), 0, std::max<int>(client.right - client.left, 0));
}

int ListView::rowAt(LPARAM point) const
{
    LVHITTESTINFO hit{};
    // Mouse lParams carry signed 16-bit coordinates, so the cast to short keeps negative positions
    // negative.
    hit.pt = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    const int row = ListView_HitTest(handle(), &hit);
    // A hit outside an item's area gives -1, whatever index the hit test returned.
    return (hit.flags & LVHT_ONITEM) ? row : -1;
}

LRESULT ListView::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = defaultProcedure(message, wParam, lParam);
        // After the control has resized itself, the single column follows the new width.
        fitColumn();
        return result;
    }
    case WM_LBUTTONDOWN: {
        const LRESULT result = RowList::onMessage(message, wParam, lParam);
        // The list-view follows the button itself until it comes up or drags: a click
        // ends inside, and its release never reaches this procedure.
        if (m_pressed && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(handle(), &at);
            // The release is reported here, with the row now under the cursor.
            released(rowAt(MAKELPARAM(at.x, at.y)));
        }
        return result;
    }
    default:
        return RowList::onMessage(message, wParam, lParam);
    }
}

// --- SpokenStatus ---

void SpokenStatus::create(HWND parent, int id)
{
    // Visible, or a reader would not read it, but of no size: nothing shows.
    m_handle = createControl(parent, {L"STATIC", L"", SS_NOPREFIX, 0, id, nullptr});
    // Annotated as a live region once, at creation.
    m_annotation.setLiveRegion(m_handle);
}

void SpokenStatus::say(std::wstring_view text)
{
    setTextOf(m_handle, text);
    // The name change comes first, then the live-region change, so a reader that listens for
    // either event hears the new text.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_handle, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, m_handle, OBJID_CLIENT, CHILDID_SELF);
}

// --- ProgressBar ---

void ProgressBar::create(Window &owner, HWND parent, const ControlSpec &spec)
{
    ControlSpec bar = spec;
    bar.className = PROGRESS_CLASSW;
    Control::create(owner, parent, bar);
    // The range stays 0 to 1 until setProgress gives a count.
    SendMessageW(handle(), PBM_SETRANGE32, 0, 1);
}

void ProgressBar::setProgress(int done, int count, std::wstring_view text)
{
    // A count of 0 or less gives a range of 1, and done is clamped into the range. For 3 done of
    // 0, the range is 0 to 1 and the position is 1, a full bar.
    SendMessageW(handle(), PBM_SETRANGE32, 0, std::max(count, 1));
    SendMessageW(handle(), PBM_SETPOS, static_cast<WPARAM>(std::clamp(done, 0, std::max(count, 1))), 0);
    setTextOf(handle(), text);
    // FALSE repaints without an erase, and WM_PAINT draws the text over the bar.
    InvalidateRect(handle(), nullptr, FALSE);
}

LRESULT ProgressBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // Kept here for the text that WM_PAINT draws, and not passed on to the control.
        m_font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_PAINT: {
        // The control paints and validates first, then the text is drawn on a separate DC over
        // what it drew.
        const LRESULT result = defaultProcedure(message, wParam, lParam);
        // The text over the bar the control drew, unmirrored and right to left.
        const std::wstring text = textOf(handle());
        const ScopedGetDC dc(handle());
        // Layout reset so the text is not mirrored inside a mirrored window.
        SetLayout(dc, 0);
        RECT whole{};
        GetClientRect(handle(), &whole);
        const ScopedSelectObject font(dc, m_font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &whole,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_RTLREADING | DT_NOPREFIX);
        return result;
    }
    default:
        return defaultProcedure(message, wParam, lParam);
    }
}

// --- Link ---

void Link::create(Window &owner, HWND parent, const ControlSpec &spec, std::function<void()> followed)
{
    m_followed = std::move(followed);
    // The whole text becomes one link. link.text views marked, which lives until Control::create
    // returns.
    const std::wstring marked = L"<a>" + std::wstring(spec.text) + L"</a>";
    ControlSpec link = spec;
    link.className = WC_LINK;
    link.text = marked;
    Control::create(owner, parent, link);
}

std::optional<LRESULT> Link::reflected(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return std::nullopt;
    const UINT code = reinterpret_cast<const NMHDR *>(lParam)->code;
    // A click and Enter both follow the link, and the notification is taken even without a
    // callback.
    if (code == NM_CLICK || code == NM_RETURN) {
        if (m_followed)
            m_followed();
        return 0;
    }
    return std::nullopt;
}

// --- ReadOnlyText ---

void ReadOnlyText::create(Window &owner, HWND parent, const ControlSpec &spec)
{
    ControlSpec text = spec;
    text.className = L"EDIT";
    // The spec's other styles are kept, with multiline and read-only added.
    text.style |= ES_MULTILINE | ES_READONLY;
    Control::create(owner, parent, text);
}

LRESULT ReadOnlyText::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Tab, Enter and Esc stay the window's; the arrows move through the text.
        return defaultProcedure(message, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTTAB);
    }
    if (message == WM_SETFOCUS) {
        // Read, not edited: the caret is not drawn, but it is there, at the first line,
        // for a screen reader and the arrow keys.
        const LRESULT result = defaultProcedure(message, wParam, lParam);
        HideCaret(handle());
        return result;
    }
    return defaultProcedure(message, wParam, lParam);
}

// --- Label ---

void Label::create(HWND parent, int id, std::wstring_view text, UINT format, bool hidden, bool showsAccessKey)
{
    // One static class object, shared by every label and built on the first create.
    static const WindowClass kLabelClass{L"KelidorLabel", 0, nullptr, 0};
    m_format = format;
    m_showsAccessKey = showsAccessKey;
    // Created through Window rather than createControl, so Label's onMessage does all its
    // painting.
    Window::create(kLabelClass, 0, text, WS_CHILD | (hidden ? 0 : WS_VISIBLE), parent, {0, 0, 0, 0},
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void Label::setText(std::wstring_view text)
{
    setTextOf(handle(), text);
}

int Label::textWidth() const
{
    return win32::textWidth(handle(), m_font, textOf(handle()));
}

LRESULT Label::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const ScopedPaint dc(handle());
        // Drawn unmirrored also inside a mirrored window: the format says where the text goes.
        SetLayout(dc, 0);
        RECT box{};
        GetClientRect(handle(), &box);
        // The label paints its whole area, since WM_ERASEBKGND does nothing.
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
        const ScopedSelectObject font(dc, m_font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const std::wstring text = textOf(handle());
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  m_format | (m_showsAccessKey ? 0 : DT_NOPREFIX));
        return 0;
    }
    case WM_ERASEBKGND:
        // The background is painted in WM_PAINT, so erasing is skipped to avoid flicker.
        return TRUE;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A nonzero low word of lParam asks for a redraw.
        if (LOWORD(lParam))
            InvalidateRect(handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
        // The default procedure stores the text, and the label then repaints with it.
        const LRESULT result = defaultProcedure(message, wParam, lParam);
        InvalidateRect(handle(), nullptr, TRUE);
        return result;
    }
    case WM_NCHITTEST:
        // A label lets the mouse through to what lies under it, as the system's does.
        return HTTRANSPARENT;
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

// --- Panel ---

void Panel::create(HWND parent, int id, DWORD exStyle)
{
    // The class brush is a system colour index plus one, the form window classes take for a
    // colour.
    static const WindowClass kPanelClass{L"KelidorPanel", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
    // WS_CLIPCHILDREN keeps the panel's edge painting off its children.
    Window::create(kPanelClass, exStyle, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, parent, {0, 0, 0, 0},
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

LRESULT Panel::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const ScopedPaint dc(handle());
        RECT edge{};
        GetClientRect(handle(), &edge);
        // Only a raised edge is drawn, since the class brush already fills the background.
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Statics and edits inside the panel get its button-face colour for both the text
        // background and the fill.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        return defaultProcedure(message, wParam, lParam);
    }
}

} // namespace platform::win32
