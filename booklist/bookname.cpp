/*
 * Takes a stub path's file name, drops one leading "K " and the last four bytes, and returns empty
 * when four or fewer bytes remain.
 */
#include "booklist/bookname.h"

#include "platform/winpath.h"

namespace booklist {

std::string bookNameFromPath(std::string_view path)
{
    std::string_view name = platform::extractFileName(path);
    if (name.starts_with("K "))
        name.remove_prefix(2);
    if (name.size() <= 4)
        return {};
    name.remove_suffix(4);
    return std::string(name);
}

} // namespace booklist
