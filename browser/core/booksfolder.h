#pragma once
// The browser's books folder with its drive-letter fallback (booklist/collection.h): the
// letters E, F, G, H and I are tried, and only a folder found with E, F or G is written
// back to data.txt. When none exists the result is the last one tried (drive I), not
// written:
//   X:\books\ with only F:\books\ existing -> F:\books\, written back
//   X:\books\ with only H:\books\ existing -> H:\books\, not written
//   X:\books\ with nothing existing        -> I:\books\, not written
#include <functional>
#include <string>
#include <string_view>

namespace browser {

struct BooksFolder {
    std::string folder;
    bool writeBack = false;
};

BooksFolder resolveBooksFolder(std::string_view folder, const std::function<bool(std::string_view)> &folderExists);

} // namespace browser
