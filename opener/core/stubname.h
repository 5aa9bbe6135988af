#pragma once
// The name part of a per-book stub's file name, and how the opener finds the book of a
// shortened one.
//
// A file name holds at most 255 bytes on Linux (UTF-8) and 255 UTF-16 units on
// Windows; a Hebrew letter takes two bytes in UTF-8, so a long Hebrew book name does
// not fit. Such a name is cut at a character boundary and marked with "~" and eight
// hex digits of a hash of the whole name, so that the stub's name still leads to the
// one book:
//
//   "בראשית"                 -> "בראשית"                 (fits: unchanged)
//   130 Hebrew letters       -> the first 120 letters + "~" + 8 hex digits
//
// The room left for the prefix "K " and ".exe" is the same with or without the prefix,
// so the opener gets the same stem whichever way the stub was named. Names are
// Windows-1255 bytes.
#include <string>
#include <string_view>

namespace opener {

// The most UTF-8 bytes a stub's name part may take.
inline constexpr std::size_t kMaxStubStemBytes = 255 - 2 - 4;

// The name part of the stub file of a book: the book name, or its shortened form.
std::string stubStem(std::string_view bookName);

// Whether a stem has the shortened form's marker at its end (then it may stand for a
// longer book name).
bool isShortenedStem(std::string_view stem);

} // namespace opener
