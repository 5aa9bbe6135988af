#include "platform/writepermission.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool writePermitted(const std::string &nativePath)
{
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0)
        return true; // nothing there to protect; creating it is the write's own matter
    if (info.st_uid == ::geteuid())
        return (info.st_mode & S_IWUSR) != 0;
    if (info.st_gid == ::getegid() || ::group_member(info.st_gid))
        return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

} // namespace platform
