#pragma once
// The file name a saved copy of a book gets: its title, with the characters that file
// names may not hold replaced and the abbreviations "Vol." and "No." turned into their
// Hebrew forms. Windows-1255 bytes in and out, one byte per character; nothing is
// trimmed and the length is not limited:
//   Vol.2 No.3   ->  כרך2 מס'3
//   vol.1        ->  vol-1          ("Vol." is matched case-sensitively)
//   a/b: c?      ->  "a,b  c "
//   x<y>z        ->  x(y)z
//   "A" 1.5      ->  ''A'' 1-5
//   TAB          ->  _              \ or /  ->  ,       : | ? *  ->  blank
//   NUL, com1    ->  NUL_, com1_    (Windows would take NUL.pdf for a device)
// Every other control byte becomes "_" like the tab. The name holds no period, so
// ".pdf" always follows it whole. "Vol" or "No" cut short by the end of the title
// stays as it is.
#include <string>
#include <string_view>
#include <vector>

namespace browser {

std::string makeSaveName(std::string_view title);

// Where the copy of a book with this title goes: folder (ending in "\" or ":") + the
// name made from the title + ".pdf".
std::string savePath(std::string_view folder, std::string_view title);

// Where the copies of books saved together into one folder go, in the order given: each
// book under a name of its own, so that no copy replaces another. A book whose name an
// earlier one took gets the first number from 2 on that makes a name no other book of
// the save has:
//   "x", "x", "x (2)", "X"  ->  x.pdf, "x (3).pdf", "x (2).pdf", "X (4).pdf"
// Names compare as Windows compares them, ASCII letters without their case. A file
// already in the folder is no clash: the copy replaces it, as a single book's does.
std::vector<std::string> savePaths(std::string_view folder, const std::vector<std::string_view> &titles);

} // namespace browser
