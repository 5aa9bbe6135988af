/*
 * Answers from the file's mode bits and ownership, without opening it. The answers are for the
 * effective user, and for what a name itself is.
 */
#include "platform/writepermission.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool writePermitted(const std::string &nativePath)
{
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0)
        return true; // nothing there to protect; creating it is the write's own matter
    // Only one class of bits decides. An owner without S_IWUSR is refused even if group or others
    // may write.
    if (info.st_uid == ::geteuid())
        return (info.st_mode & S_IWUSR) != 0;
    // Both the effective group and the supplementary groups count.
    if (info.st_gid == ::getegid() || ::group_member(info.st_gid))
        return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

NameFacts nameFacts(const std::string &nativePath)
{
    struct stat info {};
    // lstat keeps a link as a link, instead of reporting what it points to.
    if (::lstat(nativePath.c_str(), &info) != 0) {
        // A missing name gives the default facts.
        if (errno == ENOENT)
            return {};
        // Any other failure is reported as Other, with its errno kept.
        return {NameFacts::Other, false, false, errno};
    }
    NameFacts facts;
    if (S_ISLNK(info.st_mode))
        facts.kind = NameFacts::Link;
    else if (S_ISDIR(info.st_mode))
        facts.kind = NameFacts::Folder;
    else if (S_ISREG(info.st_mode))
        facts.kind = NameFacts::RegularFile;
    else
        facts.kind = NameFacts::Other;
    facts.ownedByUser = info.st_uid == ::geteuid();
    facts.ownerMayWrite = (info.st_mode & S_IWUSR) != 0;
    return facts;
}

} // namespace platform
