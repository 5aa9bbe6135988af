#include "files.h"

#include "failurereason.h"

namespace platform {

std::string pathForMessage(std::string_view nativePath)
{
#ifdef _WIN32
    // Left-to-right embedding ... pop directional formatting: every Windows from 7 on
    // knows them and draws them invisibly. The isolates came with Unicode 6.3, after
    // Windows 7 and 8, which neither isolate with them nor hide them.
    return "\u202A" + std::string(nativePath) + "\u202C";
#else
    // Left-to-right isolate ... pop directional isolate, which Qt knows: the path reads
    // left to right and leaves the text around it as it was.
    return "\u2066" + std::string(nativePath) + "\u2069";
#endif
}

void throwFileError(std::string_view what, std::string_view nativePath, int errorNumber)
{
    std::string text(what);
    text += ": ";
    text += pathForMessage(nativePath);
    text += "\n";
    text += systemFailureText(errorNumber);
    throw FileError(text);
}

} // namespace platform
