/*
 * Checks that failureReasonText gives fixed Hebrew reasons for common errno values, several of
 * them sharing one reason, and that EIO, which has no reason of its own, keeps the system text
 * passed in.
 */
#include "platform/failurereason.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

TEST(FailureReason, CommonReasonsReadInHebrewOthersKeepTheSystemsText)
{
    const struct {
        int errorNumber;
        const char *text;
    } cases[] = {
        {ENOENT, "הקובץ או התיקיה אינם קיימים"}, {EACCES, "אין הרשאה לגשת לקובץ"},
        {EPERM, "אין הרשאה לגשת לקובץ"},         {EROFS, "אין הרשאה לגשת לקובץ"},
        {ENOSPC, "אין מספיק מקום פנוי בדיסק"},   {EDQUOT, "אין מספיק מקום פנוי בדיסק"},
        {ENAMETOOLONG, "שם הקובץ ארוך מדי"},     {ETXTBSY, "הקובץ פתוח בתוכנה אחרת"},
        {EISDIR, "במקום הקובץ נמצאת תיקיה"},     {EIO, "system text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureReasonText(failureReasonOfErrno(c.errorNumber), "system text"), c.text) << c.errorNumber;
}
