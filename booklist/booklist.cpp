/*
 * Splits book-list lines at their first two TABs and orders names byte by byte. The splitters
 * return views into the caller's line, so those views are valid only while that line lives.
 */
#include "booklist/booklist.h"

#include <algorithm>

namespace booklist {

namespace {

// The text before the first TAB and the text after it; no TAB gives an empty first part.
std::pair<std::string_view, std::string_view> splitAtTab(std::string_view text)
{
    const auto tab = text.find('\t');
    if (tab == std::string_view::npos)
        return {std::string_view(), text};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

} // namespace

BookLine splitBookLine(std::string_view line)
{
    // Only the first two TABs split; any later TAB stays inside the subfolder because the second
    // split keeps everything after its TAB.
    const auto [name, rest] = splitAtTab(line);
    const auto [id, subfolder] = splitAtTab(rest);
    return BookLine{std::string(name), std::string(id), std::string(subfolder)};
}

std::string_view bookNameOf(std::string_view line)
{
    return splitAtTab(line).first;
}

std::string_view bookIdOf(std::string_view line)
{
    return splitAtTab(splitAtTab(line).second).first;
}

std::strong_ordering compareNames(std::string_view left, std::string_view right)
{
    const auto common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Comparing as unsigned char puts bytes 0x80 and above after ASCII even where plain char
        // is signed.
        const auto l = static_cast<unsigned char>(left[i]);
        const auto r = static_cast<unsigned char>(right[i]);
        if (l != r)
            return l <=> r;
    }
    // A shared prefix leaves the sizes to decide, so "ab" sorts before "abc", and equal sizes mean
    // equal names.
    return left.size() <=> right.size();
}

} // namespace booklist
