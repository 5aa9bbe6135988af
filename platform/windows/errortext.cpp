/*
 * Turns a Windows error code into text. failureReasonOfWindowsError groups common codes into a
 * FailureReason, formattedSystemText fetches the system's message, and systemErrorText hands both
 * to failureReasonText.
 */
#include "errortext.h"

#include "handle.h"
#include "wide.h"

#include "platform/failurereason.h"

#include <windows.h>

namespace platform {

FailureReason failureReasonOfWindowsError(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FailureReason::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FailureReason::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FailureReason::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
        return FailureReason::NameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return FailureReason::InvalidName;
    case kErrorDirectoryNotSupported:
        return FailureReason::IsFolder;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FailureReason::InUse;
    default:
        return FailureReason::Other;
    }
}

namespace {

std::string formattedSystemText(unsigned long code)
{
    wchar_t *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the buffer and stores its address
    // through the cast &buffer; length excludes the terminating null.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // Frees the buffer on every return path; buffer stays null when the code has no message.
    const LocalMemory<wchar_t> owner(buffer);
    std::wstring text(buffer ? std::wstring_view(buffer, length) : std::wstring_view());
    // System messages end with a period and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!text.empty()
           && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    // No usable system text: the Hebrew word for error followed by the decimal code.
    if (text.empty())
        return "שגיאה " + std::to_string(code);
    return narrow(text);
}

} // namespace

std::string systemErrorText(unsigned long code)
{
    return failureReasonText(failureReasonOfWindowsError(code), formattedSystemText(code));
}

std::string systemFailureText(int errorNumber)
{
    return systemErrorText(static_cast<unsigned long>(errorNumber));
}

int accessDeniedError()
{
    return ERROR_ACCESS_DENIED;
}

int noSuchDriveError()
{
    return ERROR_INVALID_DRIVE;
}

} // namespace platform
