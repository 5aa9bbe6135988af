/*
 * Turns a shell open that failed into the Hebrew message shown for the book, naming its path; a
 * started or shell-reported open gives empty text.
 */
#include "process.h"

#include "files.h"

namespace platform {

std::string bookOpenFailureText(ShellOpen result, std::string_view shownPath)
{
    switch (result) {
    case ShellOpen::FileMissing:
        return "הספר לא נמצא:\n" + pathForMessage(shownPath);
    case ShellOpen::NoProgram:
        return "לא נמצאה תוכנה לפתיחת הספר (xdg-open):\n" + pathForMessage(shownPath);
    case ShellOpen::Started:
    case ShellOpen::ToldByShell:
        break;
    }
    return {};
}

} // namespace platform
