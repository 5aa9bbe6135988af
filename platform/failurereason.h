#pragma once
// Why a file operation failed, in the user's words. The common reasons read in Hebrew;
// any other keeps the system's own text. Each system maps its error numbers to a
// reason here (errno on Linux; Windows maps GetLastError the same way).
#include <string>
#include <string_view>

namespace platform {

enum class FailureReason { Missing, AccessDenied, DiskFull, NameTooLong, InvalidName, InUse, IsFolder, Other };

// The reason of a C library error number (errno).
FailureReason failureReasonOfErrno(int errorNumber);

// The text shown for a reason; systemText stands for Other.
//   Missing      -> "הקובץ או התיקיה אינם קיימים"
//   AccessDenied -> "אין הרשאה לגשת לקובץ"
//   DiskFull     -> "אין מספיק מקום פנוי בדיסק"
//   NameTooLong  -> "שם הקובץ ארוך מדי"
//   InvalidName  -> "השם אינו יכול לשמש שם של קובץ"
//   InUse        -> "הקובץ פתוח בתוכנה אחרת"
//   IsFolder     -> "במקום הקובץ נמצאת תיקיה"
std::string failureReasonText(FailureReason reason, std::string_view systemText);

// The text of this system's error number (errno on Linux, GetLastError's code on
// Windows) as the second line of a file error shows it.
std::string systemFailureText(int errorNumber);

// This system's error numbers for failures the programs find themselves: access denied
// (EACCES, ERROR_ACCESS_DENIED) and a drive that is not there (ENODEV, ERROR_INVALID_DRIVE).
int accessDeniedError();
int noSuchDriveError();

} // namespace platform
