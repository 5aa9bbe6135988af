#include "browser/core/saverun.h"

#include "platform/codec.h"
#include "platform/files.h"

#include <cerrno>

namespace browser {
namespace {

// A path on a drive that does not exist here: nothing can be opened or created there.
std::string nativeOrFail(const std::string &windowsPath, const platform::DriveTable &drives, std::string_view what)
{
    if (auto native = platform::toNativePath(windowsPath, drives))
        return *native;
    platform::throwFileError(what, platform::win1255ToUtf8(windowsPath), ENOENT);
}

} // namespace

SaveRun::SaveRun(std::vector<SaveCopy> copies, platform::DriveTable drives)
    : m_copies(std::move(copies)), m_drives(std::move(drives))
{
}

SaveResult SaveRun::run(SaveObserver *observer)
{
    SaveResult result;
    try {
        for (const SaveCopy &copy : m_copies) {
            if (m_cancelled) {
                result.cancelled = true;
                break;
            }
            const std::string source = nativeOrFail(copy.source, m_drives, "לא ניתן לפתוח את הקובץ");
            const std::string target = nativeOrFail(copy.target, m_drives, "לא ניתן ליצור את הקובץ");
            platform::copyFile(source, target, platform::CopyMode::Atomically);
            ++result.saved;
            if (observer)
                observer->copied(result.saved, total());
        }
    } catch (const platform::FileError &error) {
        result.error = error.what();
    }
    if (!result.error.empty() && observer)
        observer->failed(result.error);
    return result;
}

SaveResult runSave(const std::vector<SaveCopy> &copies, const platform::DriveTable &drives)
{
    return SaveRun(copies, drives).run();
}

} // namespace browser
