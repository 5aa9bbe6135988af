/*
 * Lists a folder's subfolders and the drive roots, and puts a folder path into one fixed form.
 * subfolderNames takes folders from one search, and a failed search gives an empty list.
 * canonicalFolder asks the system for the full path, takes off the long-path prefix and trailing
 * separators, and upper-cases the drive letter, so "c:/x/" gives "C:\x".
 */
#include "platform/folderlist.h"

#include "handle.h"
#include "platform/files.h"
#include "wide.h"

#include <windows.h>

namespace platform {
namespace {

std::string upperDrive(std::string path)
{
    // Only a letter before ":" is raised, so a UNC path such as "\\server\share" passes unchanged.
    if (path.size() >= 2 && path[1] == ':')
        path[0] = asciiUpper(path[0]);
    return path;
}

} // namespace

std::vector<std::string> subfolderNames(const std::string &nativeFolder)
{
    std::vector<std::string> names;
    std::string pattern = nativeFolder;
    // A separator is added only where none ends the folder, so "C:\" gives "C:\*", not "C:\\*".
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileExW(widePath(pattern).c_str(), FindExInfoBasic, &found,
                                             FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // A missing or unreadable folder gives no names rather than an error.
    if (!search)
        return names;
    do {
        // The search's directory limit is a hint only: the attribute decides.
        const std::wstring_view name(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            names.push_back(narrow(name));
    } while (FindNextFileW(search.get(), &found));
    return names;
}

// Every drive letter the system has, by letter; each root is "X:\".
std::vector<FolderRoot> folderRoots(const DriveTable &)
{
    std::vector<FolderRoot> roots;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit n of the mask is drive 'A'+n: a mask of 0b100 gives only "C:" with root "C:\".
        if (!(drives & (1u << letter)))
            continue;
        const std::string name{static_cast<char>('A' + letter), ':'};
        roots.push_back({name, name + "\\"});
    }
    return roots;
}

std::string canonicalFolder(const std::string &nativeFolder)
{
    // The full path, "." and ".." resolved and "/" turned to "\"; links stay as named,
    // so the list shows the way the reader walked.
    const std::wstring wide = widePath(nativeFolder);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::string text = nativeFolder;
    // If the system cannot give the full path, the name as given is trimmed instead.
    if (needed != 0) {
        std::wstring buffer(needed, L'\0');
        const DWORD length = GetFullPathNameW(wide.c_str(), needed, buffer.data(), nullptr);
        if (length != 0 && length < needed) {
            buffer.resize(length);
            // "\\?\UNC\srv\x" loses eight units for "\\", giving "\\srv\x"; "\\?\C:\x" loses four,
            // giving "C:\x".
            if (buffer.starts_with(LR"(\\?\UNC\)"))
                buffer.replace(0, 8, LR"(\\)");
            else if (buffer.starts_with(LR"(\\?\)"))
                buffer.erase(0, 4);
            text = narrow(buffer);
        }
    }
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    // A bare "C:" would name that drive's current folder, so its root backslash comes back.
    if (text.size() == 2 && text[1] == ':')
        text += '\\';
    return upperDrive(text);
}

} // namespace platform
