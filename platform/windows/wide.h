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

// A file system path for the W functions. A long absolute one gets the "\\?\" prefix,
// which lifts the 260-character limit on every Windows 10 machine (the prefix takes
// the path as it is, so it is tidied first: "\" separators, no "." or "..").
std::wstring widePath(std::string_view nativeUtf8);

inline std::string narrow(std::wstring_view wide)
{
    return utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

} // namespace platform
