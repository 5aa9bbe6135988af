#pragma once
// The reader's number separators, from the user's locale.
#include <string>

namespace platform::win32 {

// "." where the locale names none.
std::string userDecimalSeparator();
// "," where the locale names none; it may be a blank or a no-break space.
std::string userGroupSeparator();

} // namespace platform::win32
