/*
 * Builds the name prefix of a file's temporary writes from a hash of its name, and reads the
 * writing process's id back out of a leftover's name.
 */
#include "temporaryname.h"

#include "namehash.h"

namespace platform {

std::string temporaryNamePrefix(std::string_view fileName)
{
    return ".kelidor-" + nameHashDigits(fileName, HexCase::Lower) + "-";
}

std::optional<unsigned long> temporaryFileWriter(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    unsigned long id = 0;
    std::size_t digits = 0;
    // Reads at most 10 digits; "12a4-x.tmp" stops at "a" and then fails the dash check below.
    for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && digits < 10; ++digits)
        id = id * 10 + static_cast<unsigned long>(name[digits] - '0');
    if (digits == 0 || digits >= name.size() || name[digits] != '-')
        return std::nullopt;
    return id;
}

} // namespace platform
