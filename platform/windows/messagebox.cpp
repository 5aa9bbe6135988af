#include "platform/messagebox.h"

#include "gdi.h"
#include "messagebox.h"
#include "wide.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr wchar_t kEmbeddingEnd = L'\x202C'; // pop directional formatting

bool opensEmbedding(wchar_t c)
{
    return c >= L'\x202A' && c <= L'\x202E' && c != kEmbeddingEnd; // LRE, RLE, LRO, RLO
}

// The box's text with a line break wherever a run without blanks is wider than
// maxWidth: the box grows as wide as its widest word, and a long path would make it
// wider than the screen. A break goes after a "\" where one is near, and a
// left-to-right embedding open there is closed before it and opened again after it.
std::wstring wrappedText(const std::wstring &text, HDC dc, int maxWidth)
{
    std::wstring wrapped;
    std::vector<wchar_t> open; // embeddings open at this point
    std::size_t at = 0;
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (c == L' ' || c == L'\n' || c == L'\r' || c == L'\t') {
            if (c == L'\n')
                open.clear(); // a paragraph ends every embedding
            wrapped += c;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != L' ' && text[end] != L'\n' && text[end] != L'\r' && text[end] != L'\t')
            ++end;
        std::size_t piece = at;
        while (piece < end) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, text.data() + piece, static_cast<int>(end - piece), maxWidth, &fit, nullptr,
                                  &size);
            std::size_t take = end - piece;
            if (static_cast<std::size_t>(fit) < take) {
                take = static_cast<std::size_t>(std::max(fit, 1));
                const std::size_t slash = text.rfind(L'\\', piece + take - 1);
                if (slash != std::wstring::npos && slash >= piece && slash + 1 - piece >= take / 2)
                    take = slash + 1 - piece;
                if (text[piece + take - 1] >= 0xD800 && text[piece + take - 1] <= 0xDBFF && take > 1)
                    --take; // not inside a character
            }
            for (std::size_t i = piece; i < piece + take; ++i) {
                if (opensEmbedding(text[i]))
                    open.push_back(text[i]);
                else if (text[i] == kEmbeddingEnd && !open.empty())
                    open.pop_back();
            }
            wrapped.append(text, piece, take);
            piece += take;
            if (piece < end) {
                wrapped.append(open.size(), kEmbeddingEnd);
                wrapped += L'\n';
                wrapped.append(open.begin(), open.end());
            }
        }
        at = end;
    }
    return wrapped;
}

// The widest a line of the box's text may be: half the work area of the monitor the box
// comes up on, so that the box with its icon, margins and frame fits well inside it.
int maxLineWidth(HWND owner)
{
    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return GetSystemMetrics(SM_CXSCREEN) / 2;
    return (info.rcWork.right - info.rcWork.left) / 2;
}

// The text wrapped as the box's font lays it out.
std::wstring fittedText(const std::wstring &text, HWND owner)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    const ScopedGetDC dc(nullptr);
    if (!dc)
        return text;
    const ScopedSelectObject selected(dc, font.get());
    return wrappedText(text, dc, maxLineWidth(owner));
}

// While a box of ours is up on this thread: the text Ctrl+C copies, whole and without
// the breaks the box shows, as Windows' own boxes copy theirs.
struct BoxCopy {
    std::wstring text;
    HWND box = nullptr;
    WNDPROC boxProcedure = nullptr;
};
thread_local BoxCopy *t_boxCopy = nullptr;

// The box's copy, the current one on this thread for the scope; the one before (a box
// shown from a box's hook, say) comes back after it.
class CurrentBoxCopy {
public:
    explicit CurrentBoxCopy(BoxCopy &copy) : m_outer(std::exchange(t_boxCopy, &copy)) {}
    ~CurrentBoxCopy() { t_boxCopy = m_outer; }
    CurrentBoxCopy(const CurrentBoxCopy &) = delete;
    CurrentBoxCopy &operator=(const CurrentBoxCopy &) = delete;

private:
    BoxCopy *m_outer;
};

// A hook on this thread, taken off when its owner goes.
struct HookRemover {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using Hook = std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRemover>;

// Memory from GlobalAlloc, freed unless the clipboard took it.
struct GlobalFreer {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
using GlobalMemory = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalFreer>;

void copyToClipboard(HWND box, const std::wstring &text)
{
    if (!OpenClipboard(box))
        return;
    EmptyClipboard();
    if (GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))}) {
        if (void *bytes = GlobalLock(memory.get())) {
            std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t *>(bytes));
            GlobalUnlock(memory.get());
            if (SetClipboardData(CF_UNICODETEXT, memory.get()))
                (void)memory.release(); // the clipboard's now
        }
    }
    CloseClipboard();
}

LRESULT CALLBACK boxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxCopy *copy = t_boxCopy;
    if (!copy || window != copy->box)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_COPY) {
        copyToClipboard(window, copy->text);
        return 0;
    }
    return CallWindowProcW(copy->boxProcedure, window, message, wParam, lParam);
}

// The box, as it is made (or at the latest as it comes up): its copy goes through us.
LRESULT CALLBACK activationHook(int code, WPARAM wParam, LPARAM lParam)
{
    BoxCopy *copy = t_boxCopy;
    if (copy && (code == HCBT_CREATEWND || code == HCBT_ACTIVATE) && !copy->box) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            copy->box = window;
            copy->boxProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&boxProcedure)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ctrl+C in the box, whichever of its controls has the focus.
LRESULT CALLBACK keyHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG *message = reinterpret_cast<const MSG *>(lParam);
    BoxCopy *copy = t_boxCopy;
    if (copy && copy->box && code == MSGF_DIALOGBOX && message->message == WM_KEYDOWN && message->wParam == 'C'
        && GetKeyState(VK_CONTROL) < 0 && GetAncestor(message->hwnd, GA_ROOT) == copy->box) {
        SendMessageW(copy->box, WM_COPY, 0, 0);
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

UINT iconFlag(MessageIcon icon)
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

void showMessageBox(HWND owner, std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon)
{
    echoToStandardError(captionUtf8, textUtf8); // where a console or a log has one
    const std::wstring text = widen(boxText(textUtf8));
    const std::wstring caption = widen(captionUtf8);
    UINT style = MB_OK | MB_RTLREADING | MB_RIGHT | iconFlag(icon);
    if (!owner)
        style |= MB_TASKMODAL | MB_SETFOREGROUND;

    BoxCopy copy;
    copy.text = caption + L"\r\n\r\n" + text;
    const std::wstring shown = fittedText(text, owner);
    const CurrentBoxCopy current(copy);
    const Hook activation(SetWindowsHookExW(WH_CBT, &activationHook, nullptr, GetCurrentThreadId()));
    const Hook keys(SetWindowsHookExW(WH_MSGFILTER, &keyHook, nullptr, GetCurrentThreadId()));
    MessageBoxW(owner, shown.c_str(), caption.c_str(), style);
}

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon)
{
    showMessageBox(nullptr, captionUtf8, textUtf8, icon);
}

bool displayNamed()
{
    return true; // a Windows program always has its desktop
}

} // namespace platform
