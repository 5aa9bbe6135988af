#pragma once
// The text of a Windows error code, for the second line of a file error. For now the
// system's own text (FormatMessageW, in the system's language); this is the one place
// where the Hebrew reasons of the common errors are to be joined in.
#include <string>

namespace platform {

std::string systemErrorText(unsigned long code);

} // namespace platform
