#pragma once
// The text a native message box shows, as UTF-16: a text longer than
// MaxNativeBoxTextLength is cut there, never inside a character, and ends with "…".
#include <string>
#include <string_view>

namespace platform {

std::wstring nativeBoxText(std::string_view textUtf8);

} // namespace platform
