/*
 * Finds the DPI windows are drawn at, and measures frames at a DPI, using the per-monitor user32
 * functions where they are exported and falling back step by step otherwise. windowDpi falls back
 * to systemDpi, which falls back to the screen device context's LOGPIXELSX, and that to 96. Each
 * function pointer is looked up once and kept in a function-local static.
 */
#include "platform/windows/dpi.h"

#include "platform/windows/gdi.h"

namespace platform {
namespace {

template <typename Function> Function userFunction(const char *name)
{
    // GetModuleHandleW only finds an already-loaded user32 and takes no reference; a null module
    // makes every lookup return null.
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // GetProcAddress hands back a generic pointer; the cast through void keeps GCC's
    // function-type check quiet for a signature we know.
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user32, name))) : nullptr;
}

UINT deviceDpi()
{
    const ScopedGetDC screen(nullptr);
    if (!screen)
        return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

UINT windowDpi(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = userFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        // A zero DPI (for example from a handle that is no window) is not used; the system's is.
        if (dpi > 0)
            return dpi;
    }
    return systemDpi();
}

UINT systemDpi()
{
    using GetDpiForSystemFunction = UINT(WINAPI *)();
    static const auto getDpiForSystem = userFunction<GetDpiForSystemFunction>("GetDpiForSystem");
    if (getDpiForSystem) {
        const UINT dpi = getDpiForSystem();
        if (dpi > 0)
            return dpi;
    }
    return deviceDpi();
}

BOOL adjustWindowRectForDpi(RECT *rect, DWORD style, BOOL menu, DWORD extendedStyle, UINT dpi)
{
    using AdjustFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = userFunction<AdjustFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi)
        return adjustForDpi(rect, style, menu, extendedStyle, dpi);
    return AdjustWindowRectEx(rect, style, menu, extendedStyle);
}

} // namespace platform
