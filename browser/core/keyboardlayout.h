#pragma once
// A text typed with the keyboard left in Latin letters when the reader meant Hebrew: the
// same keys as the standard Israeli Hebrew layout types them, in Windows-1255.
//
//   row   q w e r t y u i o p        / ' ק ר א ט ו ן ם פ
//   row   a s d f g h j k l ; '      ש ד ג כ ע י ח ל ך ף ,
//   row   z x c v b n m , . /        ז ס ב ה נ מ צ ת ץ .
//   and   `                          ;
//
// A capital letter is the same key as its small letter (the caps lock left on); every
// other byte (spaces, digits, the shifted marks " : ? that both layouts type alike, Hebrew
// already there) stays as it is:
//
//   "zuvr"       -> "זוהר"
//   "akji grul"  -> "שלחן ערוך"
//   "rnc\"o"     -> "רמב\"ם"
//   "rw ,fh"     -> "ר' תכי"
//   "Bgo 2"      -> "נעם 2"
//   "123 ,.;"    -> nothing: no Latin letter, so nothing was typed in the wrong layout
#include <optional>
#include <string>
#include <string_view>

namespace browser {

std::optional<std::string> hebrewFromLatinKeys(std::string_view text);

} // namespace browser
