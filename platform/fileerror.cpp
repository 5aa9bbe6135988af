#include "files.h"

#include "failurereason.h"

namespace platform {

std::string pathForMessage(std::string_view nativePath)
{
    // Left-to-right isolate ... pop directional isolate.
    return "\u2066" + std::string(nativePath) + "\u2069";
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
