#pragma once
// Windows-1255 <-> UTF-8.
//
// Every text the programs keep is a Windows-1255 byte string; it becomes UTF-8 only
// at the edges (a widget, a native file name, a program argument). The round trip
// Windows-1255 -> UTF-8 -> Windows-1255 gives back every byte string unchanged, also
// for the byte values Windows-1255 leaves undefined: those travel as private-use
// code points U+F700 + byte.
//
//   "\xE0\xE1" (alef, bet)  -> "\u05D0\u05D1"
//   "\x81"     (undefined)  -> "\uF781"
//   "\u4E2D" (not in the code page) -> "?"
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string win1255ToUtf8(std::string_view win1255);

// Characters that Windows-1255 cannot hold, and malformed UTF-8, become '?'.
std::string utf8ToWin1255(std::string_view utf8);

// The code point that a Windows-1255 byte stands for.
char32_t win1255ToCodePoint(unsigned char byte);

// UTF-8 <-> UTF-16, the text of Windows' W functions. Lossless for every well-formed
// text, the private-use code points of undefined bytes included; malformed UTF-8 and
// unpaired surrogates become '?'.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Windows-1255 <-> UTF-16 in one step.
std::u16string win1255ToUtf16(std::string_view win1255);
std::string utf16ToWin1255(std::u16string_view utf16);

// The code points of UTF-8 text; a malformed sequence gives '?', as utf8ToUtf16 gives it.
std::u32string utf8ToCodePoints(std::string_view utf8);

// The Windows-1255 byte of a code point; nothing when the code page cannot hold it.
std::optional<char> win1255ByteOf(char32_t cp);

// Whether a code point is a Hebrew point or cantillation mark, U+0591..U+05C7: a typed
// mark that Windows-1255 cannot hold would otherwise become a "?".
bool isHebrewMark(char32_t cp);

} // namespace platform

namespace platform {

// The invisible marks that steer a text's direction: U+200E, U+200F, U+061C,
// U+202A..U+202E, U+2066..U+2069.
bool isDirectionMark(char32_t cp);
// UTF-8 text without them: what a screen reader is handed to speak, which would
// otherwise spell them out or stumble over them.
std::string withoutDirectionMarks(std::string_view utf8);

} // namespace platform
