/*
 * Reads the decimal and group separators of the default user locale, falling back to fixed texts.
 */
#include "platform/win32/locale.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace platform::win32 {
namespace {

std::string localeText(LCTYPE item, const char *fallback)
{
    wchar_t text[8] = {};
    // 0 is a failure, a separator too long for 8 characters among them; 1 is an empty text.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, 8) <= 1)
        return fallback;
    return narrow(text);
}

} // namespace

std::string userDecimalSeparator()
{
    return localeText(LOCALE_SDECIMAL, ".");
}

std::string userGroupSeparator()
{
    return localeText(LOCALE_STHOUSAND, ",");
}

} // namespace platform::win32
