#pragma once
// Why a file operation failed, in the user's words. The common reasons read in Hebrew;
// any other keeps the system's own text. Each system maps its error numbers to a
// reason here (errno on Linux; Windows maps GetLastError the same way).
#include <string>
#include <string_view>

namespace platform {

enum class FailureReason { Missing, AccessDenied, DiskFull, NameTooLong, Other };

// The reason of a C library error number (errno).
FailureReason failureReasonOfErrno(int errorNumber);

// The text shown for a reason; systemText stands for Other.
//   Missing      -> "הקובץ או התיקיה אינם קיימים"
//   AccessDenied -> "אין הרשאה לגשת לקובץ"
//   DiskFull     -> "אין מספיק מקום פנוי בדיסק"
//   NameTooLong  -> "שם הקובץ ארוך מדי"
std::string failureReasonText(FailureReason reason, std::string_view systemText);

} // namespace platform
