#include "browser/core/datafile.h"

#include "browser/core/booksfolder.h"
#include "browser/core/desktopsystem.h"
#include "platform/files.h"

namespace browser {

DataFile::DataFile(std::string nativePath) : m_path(std::move(nativePath)), m_catalogue(platform::readWholeFile(m_path))
{
    if (!m_catalogue.hasLine0())
        throw platform::FileError("קובץ הנתונים ריק: " + platform::pathForMessage(m_path));
}

std::string DataFile::resolveBooksFolder(std::string_view folder)
{
    DesktopSystem system;
    return resolveBooksFolder(folder, system);
}

std::string DataFile::resolveBooksFolder(std::string_view folder, BrowserSystem &system)
{
    BooksFolder found = browser::resolveBooksFolder(folder, [&system](std::string_view candidate) {
        const auto native = system.nativePath(candidate);
        return native && system.folderExists(*native);
    });
    if (found.writeBack) {
        m_catalogue.replaceLine0(found.folder);
        try {
            system.replaceFile(m_path, m_catalogue.fileText());
        } catch (const platform::FileError &) {
            // A read-only collection medium: the corrected folder is still used.
        }
    }
    return found.folder;
}

} // namespace browser
