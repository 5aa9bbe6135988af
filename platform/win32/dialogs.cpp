/*
 * Opens the system's message box and its save, font and colour dialogs modally over an owner
 * window, turning UTF-8 into wide text and back. Each dialog gives nothing when the reader
 * cancels. The font dialog counts heights at the system's DPI while callers keep them at the
 * owner's, so chooseFont converts them on the way in and again on the way out.
 */
#include "platform/win32/dialogs.h"

#include "platform/win32/scoped.h"
#include "platform/windows/dpi.h"
#include "platform/windows/messagebox.h"
#include "platform/windows/wide.h"

#include <commdlg.h>

#include <cwchar>

namespace platform::win32 {

void showMessage(HWND owner, std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon)
{
    showMessageBox(owner, captionUtf8, textUtf8, icon);
}

std::optional<std::string> askSaveFile(HWND owner, const std::optional<std::string> &nativeFolder,
                                       std::string_view fileNameUtf8, std::wstring_view pattern)
{
    std::wstring file = widen(fileNameUtf8);
    // The proposed name sits at the front of a 32768-character buffer, which the dialog overwrites
    // with the chosen path, terminated, within nMaxFile.
    file.resize(32768, L'\0');
    const std::wstring folder = nativeFolder ? widen(*nativeFolder) : std::wstring();
    std::wstring filter;
    // The filter is pairs of description and pattern, each ended by a null, and the list ends with
    // one more: "*.pdf" gives "*.pdf\0*.pdf\0" plus the terminator that c_str adds.
    filter.append(pattern).push_back(L'\0');
    filter.append(pattern).push_back(L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = nativeFolder ? folder.c_str() : nullptr;
    // OFN_NOCHANGEDIR keeps the process's current directory where it was.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog))
        return std::nullopt;
    // Cut at the terminator, so the unused rest of the buffer is not returned.
    file.resize(wcslen(file.c_str()));
    return narrow(file);
}

std::optional<FontChoice> chooseFont(HWND owner, UINT ownerDpi, const FontChoice &current)
{
    // The dialog counts points at the system's DPI; the owner's monitor may have another.
    const int systemScale = static_cast<int>(systemDpi());
    const int ownerScale = static_cast<int>(ownerDpi ? ownerDpi : systemDpi());
    LOGFONTW offered = current.font;
    // Owner at 144 DPI, system at 96: a height of -18 is offered as -12.
    offered.lfHeight = MulDiv(offered.lfHeight, systemScale, ownerScale);
    // Offered as drawn: the installed face and script that stand for the asked ones (a
    // face the dialog does not list would open it at its first face, and OK would take it).
    {
        const Font asked(CreateFontIndirectW(&offered));
        const ScopedGetDC screen(nullptr);
        const ScopedSelectObject selected(screen, asked.get());
        wchar_t face[LF_FACESIZE] = {};
        TEXTMETRICW metrics{};
        // If either call fails, the face and script asked for are offered as they are.
        if (GetTextFaceW(screen, LF_FACESIZE, face) > 0 && GetTextMetricsW(screen, &metrics)) {
            wcsncpy(offered.lfFaceName, face, LF_FACESIZE - 1);
            offered.lfCharSet = metrics.tmCharSet;
        }
    }
    LOGFONTW font = offered;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.rgbColors = current.colour;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_EFFECTS;
    if (!ChooseFontW(&dialog))
        return std::nullopt;
    // Compared with what was offered, not with current, because the face, script and height were
    // changed before the dialog opened.
    const bool unchanged = font.lfHeight == offered.lfHeight && font.lfWeight == offered.lfWeight
        && font.lfItalic == offered.lfItalic && font.lfUnderline == offered.lfUnderline
        && font.lfStrikeOut == offered.lfStrikeOut && font.lfCharSet == offered.lfCharSet
        && wcscmp(font.lfFaceName, offered.lfFaceName) == 0 && dialog.rgbColors == current.colour;
    if (unchanged)
        return current; // OK without a change: exactly what was there
    // Back to the owner's DPI: -12 at 96 becomes -18 at 144.
    font.lfHeight = MulDiv(font.lfHeight, ownerScale, systemScale);
    return FontChoice{font, dialog.rgbColors};
}

std::optional<COLORREF> chooseColour(HWND owner, COLORREF current, std::array<COLORREF, 16> &customColours)
{
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = current;
    // The dialog reads and writes the caller's 16 custom colours in place.
    dialog.lpCustColors = customColours.data();
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog))
        return std::nullopt;
    return dialog.rgbResult;
}

} // namespace platform::win32
