#pragma once
// What the browser's presenter asks of its window, whatever kit draws it. Texts are
// UTF-8 unless they say Windows-1255 (the catalogue's and the books folder's bytes).
#include "platform/messageicon.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace browser {

using platform::MessageIcon;

// The keys the window's behaviour tells apart; both Enter keys are Enter.
enum class Key { Enter, Other };

// The controls the presenter gives the keyboard focus to, and where the focus may be.
enum class FocusControl {
    None, // no control of the window has it
    SaveButton,
    CancelSaveButton,
    Other, // any other control
};

class BrowserView {
public:
    virtual ~BrowserView() = default;

    // --- what the controls hold now ---
    // The books folder as the folder field shows it (Windows-1255).
    virtual std::string booksFolderText() const = 0;
    virtual void setBooksFolderText(const std::string &win1255) = 0;
    // The list's current row (-1: none) and its selected rows, in any order.
    virtual int currentRow() const = 0;
    virtual std::vector<int> selectedRows() const = 0;

    // The flexible search check box shows on or off; the view tells no change of its own.
    virtual void setFlexibleSearchChecked(bool on) = 0;
    // The search found nothing for the text as typed and searched another (Windows-1255:
    // the same keys on the Hebrew keyboard): the search box shows the text searched,
    // without telling it as typed.
    virtual void showSearchedText(const std::string &win1255) = 0;

    // --- the keyboard focus ---
    // The control that has the keys; while another window is active, the one that takes
    // them back when this window is active again.
    virtual FocusControl focusedControl() const = 0;
    // The control takes the keys (while another window is active: once this one is
    // active again, without activating it). None and Other move nothing.
    virtual void moveFocus(FocusControl control) = 0;

    // --- the list; it reads the presenter's row table ---
    // The row table was replaced: show it afresh, nothing selected, no row current.
    virtual void refillList() = 0;
    // Row becomes current without selecting it. The view may tell the change as any
    // other: the presenter knows its own moves.
    virtual void makeRowCurrent(int row) = 0;
    virtual void scrollRowToTop(int row) = 0;
    virtual void scrollToTop() = 0;
    virtual void selectNone() = 0;
    virtual void selectAllRows() = 0;

    // An outcome a screen reader says (UTF-8): a count found, a run ended. Nothing is
    // drawn for it.
    virtual void announce(const std::string &text) = 0;

    // --- the preview ---
    // Reads and decodes the thumbnail file (a native path) and shows it stretched over
    // the preview area; false, showing nothing new, when it cannot be shown.
    virtual bool showThumbnail(const std::string &nativePath) = 0;
    // "לא נמצאה תמונה" centred on white.
    virtual void showNoPictureNotice() = 0;
    // What a screen reader says the preview shows now (UTF-8): the book's title, or the
    // notice's text.
    virtual void describePreview(const std::string &text) = 0;

    // --- dialogs ---
    virtual void showMessage(const std::string &caption, const std::string &text, MessageIcon icon) = 0;
    // The save dialog opened in a native folder (nothing: the user's home folder) with a
    // proposed name; the chosen file's native path, nothing when cancelled.
    virtual std::optional<std::string> askSaveFile(const std::optional<std::string> &nativeFolder,
                                                   const std::string &fileName) = 0;
    virtual void showAbout(const std::string &title, double version) = 0;

    // --- the save run (on a worker thread; these calls come on the window's thread) ---
    // The save button off, the progress bar at 0 of total and the cancel button shown in
    // place of the last outcome, the pointer busy.
    virtual void saveStarted(int total) = 0;
    virtual void showSaveProgress(int done, int total) = 0;
    // The save button usable again and the pointer as before; the progress bar and the
    // cancel button stay until the outcome takes their place.
    virtual void saveEnded() = 0;
    // How the save ended, shown in place of the progress bar and the cancel button
    // (hidden now) until the next save (UTF-8).
    virtual void showSaveOutcome(const std::string &text) = 0;
    // From any thread: runs call on the window's thread soon, without waiting for it.
    // Calls run in the order posted, and not at all once the window is gone.
    virtual void postToWindowThread(std::function<void()> call) = 0;
};

} // namespace browser
