/*
 * Hashes a name's bytes with FNV-1a and writes the hash as eight hex digits, most significant
 * first.
 */
#include "namehash.h"

namespace platform {

std::uint32_t nameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string nameHashDigits(std::string_view name, HexCase letters)
{
    const std::uint32_t hash = nameHash(name);
    const char *digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // Shifts from 28 down to 0 take each four-bit group from the top, so 0x1A2B3C4D gives
    // "1A2B3C4D".
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(hash >> shift) & 0xF];
    return text;
}

} // namespace platform
