#include "platform/messagebox.h"

#include "messagebox.h"
#include "wide.h"

namespace platform {
namespace {

// The text as the box shows it: a text longer than MaxNativeBoxTextLength is cut there,
// never inside a character, and ends with "…".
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

UINT iconFlag(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Stop:
        return MB_ICONERROR;
    case MessageIcon::None:
        break;
    }
    return 0;
}

} // namespace

void showMessageBox(HWND owner, std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon)
{
    const std::wstring text = nativeBoxText(textUtf8);
    const std::wstring caption = widen(captionUtf8);
    UINT style = MB_OK | MB_RTLREADING | MB_RIGHT | iconFlag(icon);
    if (!owner)
        style |= MB_TASKMODAL | MB_SETFOREGROUND;
    MessageBoxW(owner, text.c_str(), caption.c_str(), style);
}

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, MessageIcon icon)
{
    showMessageBox(nullptr, captionUtf8, textUtf8, icon);
}

} // namespace platform
