#include "wide.h"

#include <vector>

namespace platform {
namespace {

// Beyond this a folder can no longer be created without the prefix (248 less room
// for an 8.3 name), so every path that long takes it.
constexpr std::size_t kPlainLimit = 240;

bool isDriveAbsolute(std::wstring_view path)
{
    return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')
        && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isUnc(std::wstring_view path)
{
    return path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/')
        && path[2] != L'?' && path[2] != L'.';
}

// "\"-separated parts with "." dropped and ".." taking one part back, never above the root.
std::wstring tidied(std::wstring_view root, std::wstring_view rest)
{
    std::vector<std::wstring_view> parts;
    while (!rest.empty()) {
        const auto cut = rest.find_first_of(L"\\/");
        const std::wstring_view part = rest.substr(0, cut);
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        if (cut == std::wstring_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    std::wstring path(root);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += L'\\';
        path += parts[i];
    }
    return path;
}

} // namespace

std::wstring widePath(std::string_view nativeUtf8)
{
    std::wstring path = widen(nativeUtf8);
    if (path.size() < kPlainLimit)
        return path;
    if (isDriveAbsolute(path))
        return tidied(std::wstring(LR"(\\?\)") + path[0] + L":\\", std::wstring_view(path).substr(3));
    if (isUnc(path))
        return tidied(LR"(\\?\UNC\)", std::wstring_view(path).substr(2));
    return path;
}

} // namespace platform
