/*
 * Builds a book's PDF and thumbnail paths by plain concatenation, and looks for a books folder
 * under other drive letters through a caller-supplied existence check.
 */
#include "booklist/collection.h"

namespace booklist {
namespace {

std::string joined(std::string_view booksFolder, std::string_view subfolder, std::string_view between,
                   std::string_view id, std::string_view extension)
{
    std::string path;
    // All five pieces are appended unchanged, so reserving their summed size means a single
    // allocation.
    path.reserve(booksFolder.size() + subfolder.size() + between.size() + id.size() + extension.size());
    path.append(booksFolder).append(subfolder).append(between).append(id).append(extension);
    return path;
}

} // namespace

std::string bookPdfPath(std::string_view booksFolder, std::string_view subfolder, std::string_view id)
{
    return joined(booksFolder, subfolder, "\\", id, ".pdf");
}

std::string bookThumbnailPath(std::string_view booksFolder, std::string_view subfolder, std::string_view id)
{
    return joined(booksFolder, subfolder, "\\thumbs\\", id, ".jpg");
}

FallbackFolder findBooksFolder(std::string_view folder, std::string_view fallbackLetters,
                               const std::function<bool(std::string_view)> &folderExists)
{
    // The given folder is tried first with letter '\0'. If it exists, the loop below stops before
    // trying any letter.
    FallbackFolder result{std::string(folder), folderExists(folder), '\0'};
    // An empty folder has no first byte to replace, so each candidate becomes just the letter.
    const std::string_view rest = folder.empty() ? std::string_view{} : folder.substr(1);
    for (const char letter : fallbackLetters) {
        if (result.found)
            break;
        result.folder.assign(1, letter).append(rest);
        result.letter = letter;
        result.found = folderExists(result.folder);
    }
    return result;
}

} // namespace booklist
