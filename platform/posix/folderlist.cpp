/*
 * Lists a folder's subfolders, gathers the folders to offer as roots, and resolves folders into
 * one comparable spelling. folderRoots runs each existing drive root through canonicalFolder, so a
 * root names its folder the same way any other canonical path does.
 */
#include "platform/folderlist.h"

#include "platform/files.h"

#include <filesystem>

#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

std::vector<std::string> subfolderNames(const std::string &nativeFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error while opening or stepping through the folder ends the loop, and the names found so
    // far are returned.
    for (fs::directory_iterator entry(nativeFolder, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        // Only folders this process may enter are listed. A failed kind check counts as not a
        // folder.
        if (entry->is_directory(kindError) && ::access(entry->path().c_str(), X_OK) == 0)
            names.push_back(entry->path().filename().string());
    }
    return names;
}

std::vector<FolderRoot> folderRoots(const DriveTable &drives)
{
    // "/" always comes first. After it come the drives a to z, in letter order, whose roots exist.
    std::vector<FolderRoot> roots{{"/", "/"}};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const auto root = drives.driveRoot(letter);
        if (!root || !folderExists(root->string()))
            continue;
        roots.push_back({std::string{asciiUpper(letter), ':'}, canonicalFolder(root->string())});
    }
    return roots;
}

std::string canonicalFolder(const std::string &nativeFolder)
{
    std::error_code error;
    const auto canonical = fs::canonical(nativeFolder, error);
    // A folder that cannot be resolved, such as a missing one, is still normalised by its spelling
    // alone. For example, "/tmp/a/../b/" becomes "/tmp/b/", and the trimming below makes it
    // "/tmp/b".
    std::string text = error ? fs::path(nativeFolder).lexically_normal().string() : canonical.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace platform
