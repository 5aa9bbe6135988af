#pragma once
// The base of every Win32 window of ours. A window class derives from Window, builds
// its controls, forwards their events and implements its view; the base does the rest
// once for all of them:
// - the window class is registered the first time a window of it is made, and the
//   object is attached on WM_NCCREATE, before any handler can run;
// - an exception escaping a handler is reported in the error box and the program goes
//   on with the state the handler left;
// - the control that had the keyboard focus when the window was left (another program,
//   a message box, a dialog) gets it back when the window is activated again, where
//   the system would give it to the window itself and keys would go nowhere;
// - the window follows its monitor's DPI (WM_DPICHANGED): it takes the suggested place,
//   lets the class make its fonts and places afresh, and is redrawn;
// - controls are placed at their design places, scaled and mirrored, and a top-level
//   window takes the design's client size at its DPI;
// - closing the window destroys it, and a window that ends the program tells the
//   message loop to quit when it is destroyed;
// - work handed back from other threads runs on the window's thread, in order;
// - a window can be shown modally over an owner.
#include "platform/designrect.h"
#include "platform/win32/scoped.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::win32 {

// A window class of ours.
struct WindowClass {
    const wchar_t *name = nullptr;
    UINT style = 0; // CS_DBLCLKS where double clicks count
    // Painted under the window's children; nullptr: the window paints everything itself.
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    int iconId = 0; // the program's icon resource; 0: none
};

// Where a new window stands, in pixels.
struct WindowBounds {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
};

class Window {
public:
    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    HWND handle() const { return m_handle; }
    // The DPI the window is drawn at, and design pixels (at 96 DPI) at that scale.
    UINT dpi() const { return m_dpi; }
    int scaled(int designPixels) const { return MulDiv(designPixels, static_cast<int>(m_dpi), 96); }
    int unscaled(int pixels) const { return MulDiv(pixels, 96, static_cast<int>(m_dpi)); }

    // Places a child at a design place (left edge counted from the parent's left edge,
    // whether or not the parent is mirrored), scaled to this window's DPI.
    void place(HWND child, const DesignRect &where) const;

    // The control that has the keys; while another window is active, the one that takes
    // them back when this one is active again (null: none).
    HWND focusedControl() const;
    // The control takes the keys; while another window is active (or this one is
    // disabled under a box), it takes them when this one is active again: focusing it
    // now would activate this window and take the keys from the window the user is in.
    void focusControl(HWND control);

    // From any thread: runs task on the window's thread soon, in the order posted.
    // Nothing runs once the window is gone.
    void post(std::function<void()> task);

    // Shows the window over owner (disabled meanwhile) and returns when it is closed.
    void runModal(HWND owner);
    // Shows a top-level window in the middle of its monitor's work area, drawn at once,
    // focus taking the keys.
    void showCentredFocusing(HWND focus, int showCommand = SW_SHOW);

    // An error that escaped a handler: by default the error box over this window,
    // captioned with the error caption.
    virtual void reportError(const std::string &text);
    // The exception being handled, reported; never throws.
    void reportCurrentException() noexcept;

protected:
    Window() = default;

    // Makes the window (parent: the owner of a top-level window, the parent of a child).
    void create(const WindowClass &windowClass, DWORD exStyle, std::wstring_view caption, DWORD style, HWND parent,
                WindowBounds bounds = {}, HMENU menuOrId = nullptr);
    // Destroys the window now, while the derived object still stands.
    void destroy();
    // The window's frame sized so that its client area is the design's width x height,
    // scaled to its DPI; the window keeps its place.
    void setDesignClientSize(int width, int height);
    // The frame's size for a client area of the design's width x height at its DPI.
    SIZE frameSizeForDesignClient(int width, int height) const;
    // The program ends with this window: once it is destroyed, the message loop quits.
    void setEndsProgram() { m_endsProgram = true; }

    // Every message the base leaves to the class; the default is the system's.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A menu item, or a control that has no wrapper of its own, was used.
    virtual void onCommand(int id, int notification);
    // The window is closed (the close button, Alt+F4, WM_CLOSE) and is destroyed next.
    virtual void onClose() {}
    // The window changed monitors and scale and stands at its new place: fonts made
    // afresh, controls placed again. The window is redrawn afterwards.
    virtual void onDpiChanged() {}

    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    void setErrorCaption(std::string caption) { m_errorCaption = std::move(caption); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void rememberFocus();
    void restoreFocus();
    void pressFocusedButton();
    void runTasks();
    void detached();

    HWND m_handle = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_endsProgram = false;
    UINT m_dpi = 96;
    HWND m_focus = nullptr;      // the control that had the keyboard focus when the window was left
    HWND m_modalOwner = nullptr; // re-enabled before the modal window goes
    std::string m_errorCaption;

    std::mutex m_tasksMutex;
    std::deque<std::function<void()>> m_tasks;
    HWND m_tasksTarget = nullptr; // nullptr: the window is gone, or not yet there
};

// A window put in the middle of the work area of its monitor (or of owner's).
void centre(HWND window, HWND owner = nullptr);

// The face the design is drawn in, in every window.
inline constexpr wchar_t kDesignFace[] = L"Arial";
// The font face at a height of designPixels at 96 DPI, scaled to dpi.
Font makeFont(const wchar_t *face, int designPixels, UINT dpi, bool underline = false);
// A font for a window and all its descendants.
void setFontOfTree(HWND window, HFONT font);

std::wstring textOf(HWND window);
void setTextOf(HWND window, std::wstring_view text);
// The width of text drawn in font, in pixels.
int textWidth(HWND window, HFONT font, std::wstring_view text);

} // namespace platform::win32
