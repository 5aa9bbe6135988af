#include "browser/core/saverun.h"

#include "platform/codec.h"
#include "platform/files.h"

#include <cerrno>

namespace browser {
namespace {

// A path on a drive that does not exist here: nothing can be opened or created there.
std::string nativeOrFail(const std::string &windowsPath, const BrowserSystem &system, std::string_view what)
{
    if (auto native = system.nativePath(windowsPath))
        return *native;
    platform::throwFileError(what, platform::win1255ToUtf8(windowsPath), ENOENT);
}

} // namespace

std::string stoppedText(int left, int total)
{
    if (left == 1)
        return "השמירה נעצרה: ספר אחד מתוך " + std::to_string(total) + " לא נשמר.";
    return "השמירה נעצרה: " + std::to_string(left) + " ספרים מתוך " + std::to_string(total) + " לא נשמרו.";
}

SaveRun::SaveRun(std::vector<SaveCopy> copies, BrowserSystem &system) : m_copies(std::move(copies)), m_system(system) {}

SaveResult SaveRun::run(SaveObserver *observer)
{
    SaveResult result;
    result.total = total();
    try {
        for (const SaveCopy &copy : m_copies) {
            if (observer && observer->cancelRequested()) {
                result.cancelled = true;
                break;
            }
            const std::string source = nativeOrFail(copy.source, m_system, "לא ניתן לפתוח את הקובץ");
            const std::string target = nativeOrFail(copy.target, m_system, "לא ניתן ליצור את הקובץ");
            m_system.copyFile(source, target);
            ++result.saved;
            if (observer)
                observer->copied(result.saved, total());
        }
    } catch (const platform::FileError &error) {
        result.error = error.what();
        // The books after it are not saved either: the run says it stopped there.
        if (total() > 1)
            result.error += "\n\n" + stoppedText(total() - result.saved, total());
    }
    return result;
}

} // namespace browser
