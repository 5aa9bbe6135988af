#include "namehash.h"

#include <cstdint>

namespace platform {

std::string nameHashDigits(std::string_view name, HexCase letters)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const char *digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(hash >> shift) & 0xF];
    return text;
}

} // namespace platform
