#pragma once
// The system's boxes and dialogs over a window of ours, right to left. Each returns
// when the reader has closed it; the window keeps its keyboard focus through it.
#include "platform/messageicon.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// A message box with one OK button (owner nullptr: a box of its own, in front).
void showMessage(HWND owner, std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon);

// The save dialog, opened in a native folder (nothing: the system's choice) with a
// proposed name and one filter, pattern, which is also its description. The chosen
// native path (UTF-8); nothing when cancelled. No overwrite question: the caller
// decides what the chosen name is used for.
std::optional<std::string> askSaveFile(HWND owner, const std::optional<std::string> &nativeFolder,
                                       std::string_view fileNameUtf8, std::wstring_view pattern);

// A font with its effects: the face, height, style, underline, strikeout and script in
// font, the text colour beside it. Heights are pixels at the owner's DPI.
struct FontChoice {
    LOGFONTW font{};
    COLORREF colour = 0;
};

// The font dialog with effects and scripts, without size limits, opened at current;
// OK without a change gives current back as it was.
std::optional<FontChoice> chooseFont(HWND owner, UINT ownerDpi, const FontChoice &current);

// The colour dialog opened at current; customColours are kept between calls by the caller.
std::optional<COLORREF> chooseColour(HWND owner, COLORREF current, std::array<COLORREF, 16> &customColours);

} // namespace platform::win32
