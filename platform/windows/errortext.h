#pragma once
// The text of a Windows error code, for the second line of a file error: our Hebrew
// text for the common reasons (missing, access denied, disk full, name too long, a name
// Windows refuses, a file in use, a folder in a file's place), the system's own text (FormatMessageW, in the
// system's language) for the rest.
#include "platform/failurereason.h"

#include <string>

namespace platform {

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack: a folder stands where a
// file was meant (Windows itself says only "access denied").
inline constexpr unsigned long kErrorDirectoryNotSupported = 336;

FailureReason failureReasonOfWindowsError(unsigned long code);

std::string systemErrorText(unsigned long code);

} // namespace platform
