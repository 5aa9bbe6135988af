/*
 * Builds the rows of a folder tree: every root becomes a top row, and under the root that holds
 * the current folder come the folders leading down to it, followed by its subfolders one level
 * deeper. A root is treated as a Windows drive when its path holds a backslash and otherwise as a
 * Linux path, and only drive matching ignores case. It also sorts folder names with digit runs
 * compared as numbers, and finds the deepest open row.
 */
#include "integrator/core/foldertree.h"

#include "platform/winpath.h"

#include <algorithm>

namespace integrator {
namespace {

// "/" on Linux; "\" under a drive root ("C:\") on Windows.
char separatorOf(std::string_view rootPath)
{
    // A backslash anywhere in the root makes backslash the separator.
    return rootPath.find('\\') != std::string_view::npos ? '\\' : '/';
}

// The root's path without its closing separator: "" for "/", "C:" for "C:\".
std::string_view stem(std::string_view rootPath)
{
    // Every trailing separator is stripped: "C:\" gives "C:", and "/" gives "".
    while (!rootPath.empty() && rootPath.back() == separatorOf(rootPath))
        rootPath.remove_suffix(1);
    return rootPath;
}

bool holds(std::string_view rootPath, std::string_view folder)
{
    const std::string_view head = stem(rootPath);
    // An empty stem holds folders only for the root "/", and that root holds every folder.
    if (head.empty())
        return rootPath == "/";
    // A drive letter holds its folders in either case.
    const std::string_view start = folder.substr(0, std::min(folder.size(), head.size()));
    // The match must end at the folder's end or at a separator, so "D:\" holds "d:\Books" but not
    // "D:Books".
    return (separatorOf(rootPath) == '\\' ? platform::equalsIgnoringAsciiCase(start, head) : start == head)
        && (folder.size() == head.size() || folder[head.size()] == separatorOf(rootPath));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

unsigned char folded(char c)
{
    return static_cast<unsigned char>(platform::asciiLower(c));
}

// <0, 0, >0 as left sorts before, with, after right.
int compareAsRead(std::string_view left, std::string_view right)
{
    size_t i = 0, j = 0;
    while (i < left.size() && j < right.size()) {
        // Digit runs compare by value: leading zeros are dropped (one digit is kept), a longer run
        // is larger, and runs of equal length compare digit by digit. This puts "9" before "10"
        // and treats "07" the same as "7".
        if (isDigit(left[i]) && isDigit(right[j])) {
            size_t endLeft = i, endRight = j;
            while (endLeft < left.size() && isDigit(left[endLeft]))
                ++endLeft;
            while (endRight < right.size() && isDigit(right[endRight]))
                ++endRight;
            std::string_view a = left.substr(i, endLeft - i), b = right.substr(j, endRight - j);
            while (a.size() > 1 && a.front() == '0')
                a.remove_prefix(1);
            while (b.size() > 1 && b.front() == '0')
                b.remove_prefix(1);
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (const int order = a.compare(b))
                return order;
            i = endLeft;
            j = endRight;
            continue;
        }
        // Other bytes are compared ASCII-lowercased as unsigned values, so non-ASCII bytes sort
        // after every ASCII letter.
        if (folded(left[i]) != folded(right[j]))
            return folded(left[i]) < folded(right[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one sorts first.
    if (i < left.size())
        return 1;
    if (j < right.size())
        return -1;
    return 0;
}

} // namespace

std::vector<FolderRow> folderTreeRows(std::string_view currentFolder, const std::vector<std::string> &subfolders,
                                      const std::vector<RootFolder> &roots)
{
    // roots.size() stands for no open root. The longest root that holds the folder wins, so
    // "/media/usb" beats "/"; among roots of equal length, the first is kept.
    size_t openRoot = roots.size();
    for (size_t i = 0; i < roots.size(); ++i)
        if (holds(roots[i].path, currentFolder)
            && (openRoot == roots.size() || roots[i].path.size() > roots[openRoot].path.size()))
            openRoot = i;

    std::vector<FolderRow> rows;
    for (size_t i = 0; i < roots.size(); ++i) {
        rows.push_back({roots[i].name, roots[i].path, 0, i == openRoot});
        if (i != openRoot)
            continue;
        const char separator = separatorOf(roots[i].path);
        std::string path(stem(roots[i].path));
        // holds guarantees that currentFolder starts with the stem. For "/" the stem is empty, and
        // the leading separator yields an empty first piece.
        std::string_view rest = currentFolder.substr(path.size());
        int depth = 0;
        while (!rest.empty()) {
            const auto cut = rest.find(separator);
            const std::string_view name = rest.substr(0, cut);
            // Empty pieces, from doubled or trailing separators, are skipped, so depth counts only
            // real names.
            if (!name.empty()) {
                path.append(1, separator).append(name);
                rows.push_back({std::string(name), path, ++depth, true});
            }
            if (cut == std::string_view::npos)
                break;
            rest.remove_prefix(cut + 1);
        }
        const std::string prefix = path + separator;
        // Subfolders are added in the order given, as closed rows under the last path. When no
        // root holds the folder, no subfolder rows are added.
        for (const auto &name : subfolders)
            rows.push_back({name, prefix + name, depth + 1, false});
    }
    return rows;
}

std::size_t currentRowOf(const std::vector<FolderRow> &rows)
{
    // The last open row is the deepest, which is the current folder. The result is 0 when no row
    // is open or rows is empty.
    std::size_t current = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].open)
            current = i;
    return current;
}

void sortFolderNames(std::vector<std::string> &names)
{
    std::sort(names.begin(), names.end(), [](const std::string &left, const std::string &right) {
        const int order = compareAsRead(left, right);
        // Names equal as read, such as "a7" and "A07", fall back to plain byte order, so the sort
        // gets a strict ordering.
        return order != 0 ? order < 0 : left < right;
    });
}

} // namespace integrator
