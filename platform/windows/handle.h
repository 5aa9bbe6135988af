#pragma once
// Owners of the kernel's handles: each is closed on every way out of its scope, however
// the scope is left. Header only, so that the small test programs can use it too.
//
// An empty owner holds null. Some calls hand back INVALID_HANDLE_VALUE for "none"
// (CreateFileW, FindFirstFileW), others null (OpenProcess, CreateProcessW's handles):
// both count as empty and neither is ever closed.
#include <windows.h>

#include <memory>
#include <utility>

namespace platform {

template <typename Closer> class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) noexcept : m_handle(handle) {}
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    OwnedHandle(OwnedHandle &&other) noexcept : m_handle(other.release()) {}
    OwnedHandle &operator=(OwnedHandle &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~OwnedHandle() { reset(); }

    HANDLE get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    // Gives up the handle without closing it.
    HANDLE release() noexcept { return std::exchange(m_handle, nullptr); }
    void reset(HANDLE handle = nullptr) noexcept
    {
        const HANDLE old = std::exchange(m_handle, handle);
        if (old && old != INVALID_HANDLE_VALUE)
            Closer::close(old);
    }

private:
    HANDLE m_handle = nullptr;
};

struct KernelHandleCloser {
    static void close(HANDLE handle) noexcept { CloseHandle(handle); }
};
struct FindHandleCloser {
    static void close(HANDLE handle) noexcept { FindClose(handle); }
};

// A process, a thread, a file opened for a look at it, an event: closed with CloseHandle.
using KernelHandle = OwnedHandle<KernelHandleCloser>;
// A search of FindFirstFileW / FindFirstFileExW: closed with FindClose.
using FindHandle = OwnedHandle<FindHandleCloser>;

// Memory the system allocated for us (FormatMessageW's buffer): freed with LocalFree.
struct LocalMemoryFreer {
    void operator()(void *memory) const noexcept { LocalFree(memory); }
};
template <typename Type> using LocalMemory = std::unique_ptr<Type, LocalMemoryFreer>;

} // namespace platform
