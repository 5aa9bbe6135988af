#pragma once
// The edge to Windows' W functions: our UTF-8 native paths and texts as UTF-16 and back,
// through the project's codec (never the system's code page).
#include "platform/codec.h"

#include <string>
#include <string_view>

namespace platform {

inline std::wstring widen(std::string_view utf8)
{
    const std::u16string text = utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string narrow(std::wstring_view wide)
{
    return utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

} // namespace platform
