/*
 * Maps a C library error number to one of the failure reasons, and maps a reason to the text a
 * file error shows. The common reasons get fixed Hebrew sentences; every other reason falls back
 * to the system's own text, which the caller passes in.
 */
#include "failurereason.h"

#include <cerrno>

namespace platform {

FailureReason failureReasonOfErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return FailureReason::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureReason::AccessDenied;
    // ENOSPC, and EDQUOT (a quota used up) where the system defines it, both read as a full disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FailureReason::DiskFull;
    case ENAMETOOLONG:
        return FailureReason::NameTooLong;
    case EISDIR:
        return FailureReason::IsFolder;
    case ETXTBSY:
    case EBUSY:
        return FailureReason::InUse;
    default:
        return FailureReason::Other;
    }
}

std::string failureReasonText(FailureReason reason, std::string_view systemText)
{
    switch (reason) {
    case FailureReason::Missing:
        return "הקובץ או התיקיה אינם קיימים";
    case FailureReason::AccessDenied:
        return "אין הרשאה לגשת לקובץ";
    case FailureReason::DiskFull:
        return "אין מספיק מקום פנוי בדיסק";
    case FailureReason::NameTooLong:
        return "שם הקובץ ארוך מדי";
    case FailureReason::InvalidName:
        return "השם אינו יכול לשמש שם של קובץ";
    case FailureReason::InUse:
        return "הקובץ פתוח בתוכנה אחרת";
    case FailureReason::IsFolder:
        return "במקום הקובץ נמצאת תיקיה";
    case FailureReason::Other:
        // Other is the only case that reaches the end and returns systemText. failureReasonOfErrno
        // never gives InvalidName.
        break;
    }
    return std::string(systemText);
}

} // namespace platform
