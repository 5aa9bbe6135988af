#include "browser/core/booksfolder.h"

#include "booklist/collection.h"

namespace browser {

BooksFolder resolveBooksFolder(std::string_view folder, const std::function<bool(std::string_view)> &folderExists)
{
    const booklist::FallbackFolder found = booklist::findBooksFolder(folder, "EFGHI", folderExists);
    // Unfound folders are never written back.
    const bool writeBack = found.found && found.letter >= 'E' && found.letter <= 'G';
    return {found.folder, writeBack};
}

} // namespace browser
