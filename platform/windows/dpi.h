#pragma once
// The screen's scale for our windows. The per-monitor calls came with Windows 10 1607;
// they are looked up at run time, so the programs start on Windows 7 SP1 too, where the
// system DPI of the screen's device context stands in for them.
#include <windows.h>

namespace platform {

// The DPI a window is drawn at: its monitor's where Windows knows it, else the system's.
UINT windowDpi(HWND window);

// The system DPI (the primary screen's at sign-in).
UINT systemDpi();

// AdjustWindowRectEx at the given DPI; before Windows 10 1607, the plain call (which
// measures the frame at the system DPI).
BOOL adjustWindowRectForDpi(RECT *rect, DWORD style, BOOL menu, DWORD extendedStyle, UINT dpi);

} // namespace platform
