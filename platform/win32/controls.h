#pragma once
// Wrappers over the system's controls, and the few controls of our own. A wrapper
// subclasses its control for the input it tells (keys, the mouse) and hears what the
// control tells its parent (clicks, changes, row drawing, colours) through the parent
// Window, which hands those messages to it first. A handler's exception is reported by
// the window the control belongs to.
#include "platform/win32/scoped.h"
#include "platform/win32/window.h"

#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

struct ControlSpec {
    const wchar_t *className = nullptr;
    std::wstring_view text;
    DWORD style = 0; // WS_CHILD is added, and WS_VISIBLE unless hidden
    DWORD exStyle = 0;
    int id = 0;
    HFONT font = nullptr;
    bool hidden = false;
};

// A system control without a wrapper.
HWND createControl(HWND parent, const ControlSpec &spec);

// A screen reader on Windows names a field by the text of the "Static" control created
// just before it. Called right before the field is made: a hidden "Static" holding its
// name, where the window shows no label of that class (our labels draw themselves).
void nameNextControl(HWND parent, std::wstring_view name);

// A screen reader is told that a control's name (its window text) changed.
void tellNameChanged(HWND control);

// A control by its design name (the Qt window's object name for the same control).
struct NamedControl {
    std::string_view name;
    HWND handle;
};
// The Tab key goes through parent's controls in order, given by their design names (one
// not among named is passed over): each is put after the one before it, with the hidden
// "Static" that names it, if any.
void setTabOrder(HWND parent, std::span<const std::string_view> order, std::span<const NamedControl> named);

// The height of font's characters (ascent and descent) as drawn in window.
int fontHeight(HWND window, HFONT font);

// What a screen reader is told of a control of our own class, which it would take for a
// plain pane: its role and name, through the system's Dynamic Annotation. Nothing where
// the system offers no annotation. Needs COM on the thread; the annotations go with the
// object (or with clear()).
class AccessibleAnnotation {
public:
    AccessibleAnnotation();
    ~AccessibleAnnotation();
    AccessibleAnnotation(const AccessibleAnnotation &) = delete;
    AccessibleAnnotation &operator=(const AccessibleAnnotation &) = delete;

    void setRole(HWND control, long role);
    // The name, and the change told.
    void setName(HWND control, std::wstring_view name);
    // The name a reader hears, where the control shows only part of it (a caption drawn
    // over two controls); its window text stays as drawn.
    void setSpokenName(HWND control, std::wstring_view name);
    // The control is a live region: a reader says its text when told that it changed.
    void setLiveRegion(HWND control);
    void clear();

private:
    void remember(HWND control);
    Microsoft::WRL::ComPtr<IAccPropServices> m_services;
    std::vector<HWND> m_annotated;
};

class Control {
public:
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    HWND handle() const { return m_handle; }
    // The wrapper of a control, if it has one.
    static Control *of(HWND control);
    // What the control told its parent; nothing: the parent goes on as usual.
    virtual std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    Control() = default;
    void create(Window &owner, HWND parent, const ControlSpec &spec);
    // The control's own messages; the default is the control's.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    // The keys of a control whose owner hears them (keyDown set): each key down told to
    // keyDown first (true: used there, the control never gets it), Enter asked for instead
    // of left to the window's default action, and Enter's character kept from beeping.
    // Nothing: the control goes on with the message as usual.
    std::optional<LRESULT> keysToOwner(const std::function<bool(UINT key)> &keyDown, UINT message, WPARAM wParam,
                                       LPARAM lParam);

private:
    static LRESULT CALLBACK subclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR data);
    void detach();

    Window *m_owner = nullptr;
    HWND m_handle = nullptr;
};

// A push button, check box or radio button.
class Button final : public Control {
public:
    Button() = default;
    void create(Window &owner, HWND parent, const ControlSpec &spec, std::function<void()> clicked = {});
    bool checked() const;
    void setChecked(bool checked);
    std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> m_clicked;
};

// Windows' text shaping fails on a long run of combining marks in one cluster: Wine's
// crashes the program from about 37 Hebrew points in a row (30 are drawn). An edit box
// takes at most this many marks in a row, the bound of Unicode's stream-safe text
// format; no reader's text has more than a few.
inline constexpr std::size_t kMaxMarksInARow = 30;

// A character drawn on the one before it: a point, an accent, a vowel sign.
bool isCombiningMark(wchar_t c);

// The insertion to make between before and after with every mark dropped that would
// make a run of more than kMaxMarksInARow marks, counting those that end before and
// begin after.
std::wstring withShortMarkRuns(std::wstring_view before, std::wstring_view insertion, std::wstring_view after);

// A one-line text field. Typing, pasting, EM_REPLACESEL and WM_SETTEXT alike keep its
// runs of marks short (withShortMarkRuns).
class EditBox final : public Control {
public:
    struct Events {
        // A key went down; true: it is used here (Enter then reaches the field, not the window).
        std::function<bool(UINT key)> keyDown;
        // A key came up, after the field took it.
        std::function<void(UINT key)> keyUp;
        std::function<void()> changed;
        // Typed or pasted text went past the field's limit (EM_LIMITTEXT) and was cut.
        std::function<void()> cut;
    };
    EditBox() = default;
    void create(Window &owner, HWND parent, const ControlSpec &spec, Events events = {});
    std::wstring text() const { return textOf(handle()); }
    void setText(std::wstring_view text);
    std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Replaces the selection with text, its marks kept short.
    LRESULT replaceSelection(std::wstring_view text, WPARAM undoable);
    Events m_events;
};

// What the two lists of rows share: the owner's callbacks, the font and colours a row is
// drawn in, and the keys and mouse buttons they answer alike. A list tells the changes of
// its current row (the one with the keyboard focus) that the reader's keys and mouse
// make, the left button's presses, moves, releases and double clicks with the row under
// the pointer, and the keys it is given.
class RowList : public Control {
public:
    struct Events {
        // The row's text, in the list's font and colours; the list draws the background
        // and the focus frame.
        std::function<void(HDC dc, const RECT &row, int index, bool selected)> drawRow;
        // The current row changed under the keys or the mouse; previous -1: none was current.
        std::function<void(int row, int previous)> currentRowChanged;
        // The left button went down over a row (-1: below the rows), before the row changes.
        std::function<void(int row)> pressed;
        // The pointer moved with the button held.
        std::function<void(int row)> moved;
        // The button came up over a row (-1: elsewhere), after the row changed; not after
        // the second press of a double click.
        std::function<void(int row)> released;
        std::function<void(int row)> doubleClicked;
        // True: the key is used here and the list does not move for it.
        std::function<bool(UINT key)> keyDown;
        // What a screen reader reads for a row (a list-view's rows only).
        std::function<std::wstring(int row)> rowText;
    };

    virtual int currentRow() const = 0;
    virtual void setColours(COLORREF background, COLORREF text);
    COLORREF background() const { return m_background; }

protected:
    RowList() = default;
    void takeEvents(Events events);
    // The font rows are drawn in, given to the control too.
    void useFont(HFONT font);
    // One row's background, text (index -1: no row) and focus frame.
    void paintRow(HDC dc, const RECT &row, int index, bool selected, bool focusFrame) const;
    // The message handed on to the control, then the current row told if it changed.
    LRESULT tellingRowChange(UINT message, WPARAM wParam, LPARAM lParam);
    void released(int row);
    virtual int rowAt(LPARAM point) const = 0;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    Events m_events;
    HFONT m_font = nullptr;
    COLORREF m_background = GetSysColor(COLOR_WINDOW);
    COLORREF m_text = GetSysColor(COLOR_WINDOWTEXT);
    Brush m_brush;
    int m_knownRow = -1; // the current row as last told
    bool m_pressed = false;
};

// A list box of a handful of rows that keeps their texts for screen readers
// (LBS_HASSTRINGS); the rows are drawn by a callback over the owner's row table. One row
// at most is selected.
class ListBox final : public RowList {
public:
    ListBox() = default;
    // spec.style adds the scroll bars.
    void create(Window &owner, HWND parent, const ControlSpec &spec, Events events);

    // The rows are replaced, nothing selected, no row current: a screen reader reads
    // each row by its text.
    void setRowTexts(const std::vector<std::wstring> &texts);
    int rowCount() const;
    int currentRow() const override;
    // The selection, made current too.
    void selectRow(int row);
    std::vector<int> selectedRows() const;

    std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int rowAt(LPARAM point) const override;
};

// A virtual list-view in report view (LVS_OWNERDATA): one column without a header, the
// rows drawn by the same callback as a ListBox's and read out by screen readers through
// rowText (LVM_GETITEMTEXT, which it answers through LVN_GETDISPINFO). Many rows may be
// selected. It tells what a ListBox tells; 40000 rows are set with one call.
class ListView final : public RowList {
public:
    ListView() = default;
    // spec.style adds the scroll bars; the list-view's own styles are its.
    void create(Window &owner, HWND parent, const ControlSpec &spec, Events events);

    // The rows are replaced: nothing selected, no row current, the first row on top.
    void setRowCount(int rows);
    int rowCount() const;
    int currentRow() const override;
    // Row becomes current without being selected, and is scrolled into sight.
    void makeRowCurrent(int row);
    std::vector<int> selectedRows() const;
    void selectNone();
    void selectAll();
    void scrollRowToTop(int row);
    // The rows are drawn in font, rowHeight pixels high.
    void setFont(HFONT font, int rowHeight);
    void setColours(COLORREF background, COLORREF text) override;

    std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int rowAt(LPARAM point) const override;
    void fitColumn();

    int m_rowHeight = 0;
};

// A progress bar (msctls_progress32, whose range and position screen readers read) with
// its text, the window text, drawn over it in the middle. Filled from the right when
// created with WS_EX_LAYOUTRTL.
class ProgressBar final : public Control {
public:
    ProgressBar() = default;
    void create(Window &owner, HWND parent, const ControlSpec &spec);
    void setProgress(int done, int count, std::wstring_view text);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HFONT m_font = nullptr;
};

// A link (SysLink) that a click, Enter or Space follows; Tab reaches it.
class Link final : public Control {
public:
    Link() = default;
    // spec.text is the link's text, without markup.
    void create(Window &owner, HWND parent, const ControlSpec &spec, std::function<void()> followed);
    std::optional<LRESULT> reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> m_followed;
};

// Text that can be read but not changed (a read-only edit box): Tab reaches it, so that a
// screen reader reads it, and leaves it again; its text is not selected on the way in.
class ReadOnlyText final : public Control {
public:
    ReadOnlyText() = default;
    // spec.style adds the alignment (ES_CENTER) and WS_TABSTOP.
    void create(Window &owner, HWND parent, const ControlSpec &spec);
    void setText(std::wstring_view text) { setTextOf(handle(), text); }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A label that draws its text itself, in the reading order its format names
// (DT_RTLREADING: right to left, which the system's static control does not keep under
// every Windows).
class Label final : public Window {
public:
    Label() = default;
    // format: DrawText's reading order, alignment and line flags (DT_RTLREADING | DT_RIGHT | DT_SINGLELINE, say).
    // showsAccessKey: the text's "&" marks its access key, drawn underlined as a system
    // label draws it; otherwise every "&" is drawn as it is (a book's name may hold one).
    void create(HWND parent, int id, std::wstring_view text, UINT format, bool hidden = false,
                bool showsAccessKey = false);
    void setText(std::wstring_view text);
    // The width the text takes in the label's font, in pixels.
    int textWidth() const;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    UINT m_format = 0;
    HFONT m_font = nullptr;
    bool m_showsAccessKey = false;
};

// A status a screen reader says when it changes, drawn nowhere: an outcome (a count
// found, a run ended) that no focus move would tell. A "Static" of no size that is a
// live region; each new text is told as a change of the region (Windows 8 and later;
// on Windows 7 the text is there for a reader that looks).
class SpokenStatus {
public:
    SpokenStatus() = default;
    SpokenStatus(const SpokenStatus &) = delete;
    SpokenStatus &operator=(const SpokenStatus &) = delete;
    void create(HWND parent, int id);
    void say(std::wstring_view text);
    HWND handle() const { return m_handle; }

private:
    HWND m_handle = nullptr;
    AccessibleAnnotation m_annotation;
};

// A panel with a raised edge; the fields on it take its colour.
class Panel final : public Window {
public:
    Panel() = default;
    void create(HWND parent, int id, DWORD exStyle);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

} // namespace platform::win32
