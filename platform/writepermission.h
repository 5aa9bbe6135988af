#pragma once
// Whether a file may be replaced. Writing through a temporary file and a rename needs
// only the folder's permission, so a file the user made read-only would be replaced
// silently; its own permission is asked first.
#include <string>

namespace platform {

// True when no file stands at the native path, or when its permission bits let the
// user write it: the owner's bits for its owner, the group's for its group, the
// others' otherwise. A read-only file counts as read-only for the superuser too.
bool writePermitted(const std::string &nativePath);

// A FileError ("cannot write the file", access denied) when writePermitted is false: a
// file the user made read-only is never replaced.
void refuseReadOnlyFile(const std::string &nativePath);

// What stands at a name, the name itself looked at: a link is not followed.
struct NameFacts {
    enum Kind { Nothing, RegularFile, Link, Folder, Other } kind = Nothing;
    // The process's user owns it (always true on Windows, where a user's own profile
    // folder holds only that user's files).
    bool ownedByUser = true;
    // Its owner's permission bits (the read-only attribute on Windows) let it be written.
    bool ownerMayWrite = true;
    // Nothing could be found out (kind Other): the system's error.
    int error = 0;
};
NameFacts nameFacts(const std::string &nativePath);

} // namespace platform
