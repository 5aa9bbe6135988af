#pragma once
// The about box on Windows: a plain Win32 modal window over the AboutPresenter, with the
// caption "אודות", the memo of title, version, credit and contact lines, the maker's web
// address as a link opened through the shell, and the e-mail address. The version line
// follows the reader's number style (GetNumberFormatEx).
//
// Link kelidor_about_win (about/CMakeLists.txt). Call from the window thread; returns
// when the reader closes the box. The owner is disabled meanwhile.
#include <windows.h>

#include <string_view>

namespace about {

// titleWin1255: the program's title line (Windows-1255 bytes); version: the build's
// version as a number (1.0 shows as "גירסא 1.00" in a "." locale).
void showAboutBox(HWND owner, std::string_view titleWin1255, double version);

} // namespace about
