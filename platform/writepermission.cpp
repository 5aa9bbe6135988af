#include "writepermission.h"

#include "failurereason.h"
#include "files.h"

namespace platform {

void refuseReadOnlyFile(const std::string &nativePath)
{
    if (!writePermitted(nativePath))
        throwFileError("לא ניתן לכתוב את הקובץ", nativePath, accessDeniedError());
}

} // namespace platform
