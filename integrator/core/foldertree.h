#pragma once
// The rows of the folder tree list: its roots ("/" and the drives), and under the root
// that holds the current folder the chain of folders down to the current folder and
// the current folder's sub-folders one step further in.
//
//   "/home/u", {"a", "b"}, roots "/" ->  "/"    "/"          depth 0  open
//                                        "home" "/home"      depth 1  open
//                                        "u"    "/home/u"    depth 2  open   (current)
//                                        "a"    "/home/u/a"  depth 3
//                                        "b"    "/home/u/b"  depth 3
//   "/w/drive_c/x", {}, roots "/", "C:" -> "/w/drive_c"
//                                     ->  "/" depth 0, "C:" depth 0 open, "x" depth 1 open
//
// The root that holds the current folder is the one with the longest path; paths are
// native, the current folder is absolute, and repeated or trailing separators count once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace integrator {

struct FolderRow {
    std::string name;
    std::string path;
    int depth = 0;
    bool open = false; // on the way from the root to the current folder

    friend bool operator==(const FolderRow &, const FolderRow &) = default;
};

struct RootFolder {
    std::string name;
    std::string path;
};

std::vector<FolderRow> folderTreeRows(std::string_view currentFolder, const std::vector<std::string> &subfolders,
                                      const std::vector<RootFolder> &roots = {{"/", "/"}});

// The row of the current folder: the last open one.
std::size_t currentRowOf(const std::vector<FolderRow> &rows);

// Folder names as people read them: case aside (Latin letters), numbers by value
// ("item9" before "item10"), otherwise byte by byte (Hebrew in alphabet order).
void sortFolderNames(std::vector<std::string> &names);

} // namespace integrator
