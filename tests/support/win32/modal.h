#pragma once
// For tests of Win32 windows under Wine: a reader's hand for the modal boxes and dialogs
// a window opens, and a wait for what the window does once they are gone.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Closes the next box or dialog that owner's thread opens over owner, from a thread of
// its own, as a reader would: once it is shown and active, it is sent message (WM_COMMAND
// with IDOK, WM_CLOSE, Alt+F4 as WM_SYSKEYDOWN, ...), after `before` did what the reader
// does in it first.
class ModalCloser {
public:
    ModalCloser(HWND owner, UINT message, WPARAM wParam, LPARAM lParam = 0, std::function<void(HWND modal)> before = {})
        : m_thread([this, owner, message, wParam, lParam, before = std::move(before)] {
              const DWORD thread = GetWindowThreadProcessId(owner, nullptr);
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (std::chrono::steady_clock::now() < until) {
                  if (const HWND modal = shownOver(thread, owner)) {
                      // Given a moment to become the active window, as a reader's would be.
                      for (int i = 0; i < 50 && GetForegroundWindow() != modal; ++i)
                          Sleep(20);
                      Sleep(100);
                      if (before)
                          before(modal);
                      PostMessageW(modal, message, wParam, lParam);
                      m_closed = modal;
                      return;
                  }
                  Sleep(20);
              }
          })
    {
    }
    ~ModalCloser() { m_thread.join(); }
    ModalCloser(const ModalCloser &) = delete;
    ModalCloser &operator=(const ModalCloser &) = delete;

    // The window it closed; nullptr: none came.
    HWND closed() const { return m_closed; }

    // Alt+F4 as the system delivers it to the focused window.
    static constexpr LPARAM kAltDown = LPARAM(1) << 29;

private:
    static HWND shownOver(DWORD thread, HWND owner)
    {
        Search search{owner};
        EnumThreadWindows(thread, &visitThreadWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    struct Search {
        HWND owner = nullptr;
        HWND found = nullptr;
    };

    // A callback of the system's calling convention (stdcall on x86), which no lambda has.
    static BOOL CALLBACK visitThreadWindow(HWND window, LPARAM data)
    {
        auto &wanted = *reinterpret_cast<Search *>(data);
        if (window != wanted.owner && IsWindowVisible(window) && IsWindowEnabled(window)
            && GetWindow(window, GW_OWNER) == wanted.owner) {
            wanted.found = window;
            return FALSE;
        }
        return TRUE;
    }

    std::atomic<HWND> m_closed{nullptr};
    std::thread m_thread;
};

// Runs this thread's messages until done() holds or the time is up; whether it held.
inline bool pumpUntil(const std::function<bool()> &done, int milliseconds = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                continue; // a window of an earlier case ended its loop
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        Sleep(10);
    }
}

} // namespace testsupport
