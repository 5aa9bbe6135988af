/*
 * Throws a file error before replacing a file that writePermitted refuses.
 */
#include "writepermission.h"

#include "failurereason.h"
#include "files.h"

namespace platform {

void refuseReadOnlyFile(const std::string &nativePath)
{
    if (!writePermitted(nativePath))
        throwFileError(kCannotWriteFile, nativePath, accessDeniedError());
}

} // namespace platform
