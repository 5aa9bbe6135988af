/*
 * Cuts a message to the length a box can lay out, and echoes each message to standard error.
 */
#include "platform/messagebox.h"

#include <cstdio>

namespace platform {

std::string boxText(std::string_view textUtf8)
{
    std::size_t units = 0; // UTF-16 units before `at`
    for (std::size_t at = 0; at < textUtf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(textUtf8[at]);
        // Continuation bytes (10xxxxxx) are skipped, so counting and cutting happen only at a lead
        // byte. A lead of 0xF0 or more counts two units: 1,999 units followed by such a character
        // gives 2,001, so the cut falls before it.
        if ((byte & 0xC0) == 0x80)
            continue;                                   // inside a character
        const std::size_t width = byte >= 0xF0 ? 2 : 1; // beyond the basic plane: two units
        if (units + width > MaxBoxTextLength)
            return std::string(textUtf8.substr(0, at)) + "\u2026";
        units += width;
    }
    return std::string(textUtf8);
}

void echoToStandardError(std::string_view captionUtf8, std::string_view textUtf8)
{
    std::string line;
    line.reserve(captionUtf8.size() + textUtf8.size() + 3);
    line.append(captionUtf8).append(": ").append(textUtf8).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
