/*
 * Path spelling for POSIX: the one separator, and symbolic links resolved.
 */
#include "platform/nativepath.h"

#include <cstdlib>
#include <memory>

namespace platform {

char nativeSeparator()
{
    return '/';
}

std::string_view nativeSeparators()
{
    return "/";
}

std::optional<std::string> realPath(const std::string &nativePath)
{
    // realpath allocates the buffer, and std::free releases it. Any failure, a missing path among
    // them, gives nullopt.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(nativePath.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

} // namespace platform
