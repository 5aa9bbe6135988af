#include "platform/messagebox.h"

#include "boxtext.h"
#include "wide.h"

#include <windows.h>

namespace platform {

std::wstring nativeBoxText(std::string_view textUtf8)
{
    std::wstring text = widen(textUtf8);
    if (text.size() > MaxNativeBoxTextLength) {
        size_t cut = MaxNativeBoxTextLength;
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
            --cut; // not inside a character
        text.resize(cut);
        text += L'\x2026';
    }
    return text;
}

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, BoxKind kind)
{
    const std::wstring text = nativeBoxText(textUtf8);
    const std::wstring caption = widen(captionUtf8);
    UINT style = MB_OK | MB_RTLREADING | MB_RIGHT | MB_SETFOREGROUND | MB_TASKMODAL;
    if (kind == BoxKind::Error)
        style |= MB_ICONERROR;
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
}

} // namespace platform
