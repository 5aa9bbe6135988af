/*
 * Text helpers for Windows-form paths (splitting at the last "\" or ":", drive prefixes, ASCII
 * letter case, bytes and names Windows refuses or treats specially) and the conversions between
 * that Windows-1255 form and native UTF-8 paths. The overloads that take a DriveTable do the work;
 * the shorter ones read the drive table from the environment at each call.
 */
#include "winpath.h"

#include "codec.h"
#include "files.h"
#include "nativepath.h"

#include <algorithm>

namespace platform {

std::string_view extractFilePath(std::string_view path)
{
    // A ":" also cuts, so "C:book.pdf" gives "C:"; cut + 1 keeps the separator in the folder part,
    // so "C:\a\b.pdf" gives "C:\a\".
    const auto cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
}

std::string_view extractFileName(std::string_view path)
{
    const auto cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool hasDrivePrefix(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool isForbiddenInWindowsName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The cast comes first because char may be signed: a Hebrew letter of 0xE0 would otherwise
    // compare below 0x20 and count as a control byte.
    return byte < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

char asciiLower(char c)
{
    // Only A-Z change; bytes above 0x7F pass through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = asciiLower(c);
    return lower;
}

std::string asciiUpperCase(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        c = asciiUpper(c);
    return upper;
}

bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right)
{
    // The four-iterator form also returns false when the lengths differ.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

bool isWindowsDeviceName(std::string_view fileName)
{
    // Only the text before the first dot counts, with trailing blanks cut: "Com1 .pdf" gives "Com1
    // ", then "com1".
    std::string_view base = fileName.substr(0, fileName.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    const std::string lower = asciiLowerCase(base);
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul" || lower == "conin$" || lower == "conout$")
        return true;
    // From here only a four-byte "com" or "lpt" name remains; "com10" has five bytes and is
    // refused here.
    if (lower.size() != 4 || !(lower.starts_with("com") || lower.starts_with("lpt")))
        return false;
    const char last = lower.back();
    // Windows-1255 has the superscripts of Latin-1: 0xB9, 0xB2 and 0xB3.
    return (last >= '0' && last <= '9') || last == '\xB9' || last == '\xB2' || last == '\xB3';
}

bool hasShortNameShape(std::string_view fileName)
{
    const auto dot = fileName.rfind('.');
    // "AB12~1.PDF": stem "AB12~1", extension "PDF", tilde at 4, and "1" after it passes the
    // digit-or-letter check.
    const std::string_view stem = fileName.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
    const auto tilde = stem.rfind('~');
    if (stem.size() > 8 || extension.size() > 3 || tilde == std::string_view::npos || tilde + 1 == stem.size()
        || stem.find(' ') != std::string_view::npos)
        return false;
    const auto isDigitOrLetter = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(tilde) + 1, stem.end(), isDigitOrLetter);
}

std::optional<std::string> toNativePath(std::string_view windowsPath)
{
    return toNativePath(windowsPath, DriveTable::fromEnvironment());
}

std::string toNativeForm(std::string_view windowsPath)
{
    // Decoding comes first; the UTF-8 output holds byte 0x5C only as a real backslash, since every
    // multi-byte sequence uses bytes of 0x80 and above.
    std::string native = win1255ToUtf8(windowsPath);
    for (char &c : native)
        if (c == '\\')
            c = nativeSeparator();
    return native;
}

std::string toWindowsPath(std::string_view nativePath)
{
    std::string windows = utf8ToWin1255(nativePath);
    for (char &c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

bool windowsFolderExists(std::string_view windowsPath, const DriveTable &drives)
{
    // No system has a folder whose path is longer than Windows' longest (32767 units,
    // one a byte): a line of megabytes is no folder, and is not converted to find that.
    if (windowsPath.size() > 32767)
        return false;
    // A drive absent from the table gives no native path, and so false.
    const auto native = toNativePath(windowsPath, drives);
    return native && folderExists(*native);
}

bool windowsFolderExists(std::string_view windowsPath)
{
    return windowsFolderExists(windowsPath, DriveTable::fromEnvironment());
}

} // namespace platform
