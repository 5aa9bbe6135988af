#include "files.h"

#include "failurereason.h"

namespace platform {

namespace {

// Whether the UTF-8 text holds a right-to-left letter (Hebrew or Arabic, their
// presentation forms included).
bool holdsRightToLeft(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xD6 && lead <= 0xDB)
            return true; // U+0580..U+06FF
        if (lead == 0xEF && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0xAC && next <= 0xBB)
                return true; // U+FB00..U+FEFF
        }
    }
    return false;
}

// A folder named in Hebrew turns the parts around it: "ספרי יסוד\103.pdf" would show
// "103" first, the separator taken for part of the Hebrew run. A left-to-right mark after
// each separator keeps every part in its place. A path without such letters needs none.
std::string markedSeparators(std::string_view path)
{
    if (!holdsRightToLeft(path))
        return std::string(path);
    std::string marked;
    marked.reserve(path.size() + 16);
    for (const char c : path) {
        marked += c;
        if (c == '\\' || c == '/')
            marked += "\u200E";
    }
    return marked;
}

} // namespace

std::string pathForMessage(std::string_view nativePath)
{
    // The marks are for the drawing only: every text a screen reader is handed goes
    // without them (withoutDirectionMarks).
#ifdef _WIN32
    // Left-to-right embedding ... pop directional formatting: every Windows from 7 on
    // knows them and draws them invisibly. The isolates came with Unicode 6.3, after
    // Windows 7 and 8, which neither isolate with them nor hide them.
    return "\u202A" + markedSeparators(nativePath) + "\u202C";
#else
    // Left-to-right isolate ... pop directional isolate, which Qt knows: the path reads
    // left to right and leaves the text around it as it was.
    return "\u2066" + markedSeparators(nativePath) + "\u2069";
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
