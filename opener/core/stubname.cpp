#include "opener/core/stubname.h"

#include "platform/codec.h"

#include <cstdint>

namespace opener {
namespace {

constexpr std::size_t kMarkerSize = 9; // "~" and eight hex digits

std::uint32_t nameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string stubStem(std::string_view bookName)
{
    // One Windows-1255 byte is one character: cutting between bytes keeps characters whole.
    std::size_t bytes = 0;
    std::size_t fitting = 0; // how many characters fit together with the marker
    for (std::size_t i = 0; i < bookName.size(); ++i) {
        bytes += platform::win1255ToUtf8(bookName.substr(i, 1)).size();
        if (bytes + kMarkerSize <= kMaxStubStemBytes)
            fitting = i + 1;
    }
    if (bytes <= kMaxStubStemBytes)
        return std::string(bookName);

    static constexpr char digits[] = "0123456789ABCDEF";
    std::string stem(bookName.substr(0, fitting));
    stem += '~';
    const std::uint32_t hash = nameHash(bookName);
    for (int shift = 28; shift >= 0; shift -= 4)
        stem += digits[(hash >> shift) & 0xF];
    return stem;
}

bool isShortenedStem(std::string_view stem)
{
    if (stem.size() < kMarkerSize || stem[stem.size() - kMarkerSize] != '~')
        return false;
    for (std::size_t i = stem.size() - kMarkerSize + 1; i < stem.size(); ++i)
        if (!isHexDigit(stem[i]))
            return false;
    return true;
}

} // namespace opener
