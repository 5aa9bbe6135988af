#pragma once
// Where a collection keeps its books, the one rule that the browser, the opener and the
// integration tool share.
//
// A book's files lie under the books folder. The pieces are joined as they are, nothing
// added or removed (the books folder ends with a backslash):
//   X:\dir\ + 12 + 345  -> X:\dir\12\345.pdf    X:\dir\12\thumbs\345.jpg
//   X:\dir\ + "" + 345  -> X:\dir\\345.pdf
//   X:\dir\ + 12 + -7   -> X:\dir\12\-7.pdf
//
// A collection drive may have another letter on this computer than in the data files:
// when the books folder is not where they say, the same text with its first byte
// replaced by each fallback letter in turn is tried, and the first that exists is it.
// Each program keeps its own letters and decides what it writes back:
//   X:\books\ with letters EFGHI, only F:\books\ existing  -> F:\books\ (letter F)
//   X:\books\ with letters EFGHI, nothing existing         -> not found; I:\books\ last tried
//   ""        with letters EFGH                            -> the letter alone is tried: "E", ...
#include <functional>
#include <string>
#include <string_view>

namespace booklist {

std::string bookPdfPath(std::string_view booksFolder, std::string_view subfolder, std::string_view id);
std::string bookThumbnailPath(std::string_view booksFolder, std::string_view subfolder, std::string_view id);

struct FallbackFolder {
    // The folder found, or the last one tried when none exists.
    std::string folder;
    bool found = false;
    // The fallback letter that found it; '\0' when it is where the data files say.
    char letter = '\0';
};

FallbackFolder findBooksFolder(std::string_view folder, std::string_view fallbackLetters,
                               const std::function<bool(std::string_view)> &folderExists);

} // namespace booklist
