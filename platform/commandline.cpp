/*
 * Cuts the program name and the blanks after it from a raw Windows command line and returns the
 * rest as a view into the same text.
 */
#include "commandline.h"

namespace platform {

std::u16string_view commandLineTail(std::u16string_view commandLine)
{
    size_t i = 0;
    if (!commandLine.empty() && commandLine.front() == u'"') {
        const auto close = commandLine.find(u'"', 1);
        // With no closing quote, the whole line counts as the name and the tail is empty.
        i = close == std::u16string_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && commandLine[i] != u' ' && commandLine[i] != u'\t')
            ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == u' ' || commandLine[i] == u'\t'))
        ++i;
    return commandLine.substr(i);
}

} // namespace platform
