#pragma once
// The command line the way Windows hands it over: one text, the program's own name
// first. The tail is everything after that name and the blanks behind it, exactly as
// written (quotes and inner blanks kept):
//
//   "C:\K\K הפעלה.exe" C:\K\K ספר א.exe   ->  C:\K\K ספר א.exe
//   book.exe   two  words                  ->  two  words
#include <string>
#include <string_view>

namespace platform {

// The program's name ends at the closing quote when it starts with one, else at the
// first blank or tab (the same cut Windows makes for argv[0]).
std::u16string_view commandLineTail(std::u16string_view commandLine);

#ifdef _WIN32
// This process's tail (GetCommandLineW), as UTF-8.
std::string processCommandLineTail();
#endif

} // namespace platform
