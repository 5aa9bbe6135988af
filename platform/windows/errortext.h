#pragma once
// The text of a Windows error code, for the second line of a file error: our Hebrew
// text for the common reasons (missing, access denied, disk full, name too long, a name
// Windows refuses, a file in use), the system's own text (FormatMessageW, in the
// system's language) for the rest.
#include "platform/failurereason.h"

#include <string>

namespace platform {

FailureReason failureReasonOfWindowsError(unsigned long code);

std::string systemErrorText(unsigned long code);

} // namespace platform
