#pragma once
// What a folder list shows of the disk: the sub-folders of a folder and the roots the
// user can start from.
#include "platform/winpath.h"

#include <string>
#include <vector>

namespace platform {

// The names of the sub-folders of a native folder that the user may enter, in no
// particular order: hidden ones (names starting with ".") and links to folders
// included, folders without search permission left out. An unreadable folder has none.
std::vector<std::string> subfolderNames(const std::string &nativeFolder);

struct FolderRoot {
    std::string name;         // "/" or a drive, "C:"
    std::string nativeFolder; // where it leads, links resolved
};

// "/" first, then every drive of the drive table that leads to a folder, by letter.
std::vector<FolderRoot> folderRoots(const DriveTable &drives);

// The canonical form of a native folder (links resolved, no trailing separator but at
// the root); the text as given, tidied, when it cannot be resolved.
std::string canonicalFolder(const std::string &nativeFolder);

} // namespace platform
