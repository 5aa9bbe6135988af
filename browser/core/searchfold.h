#pragma once
// Folding for the flexible search: a Windows-1255 text as a reader may type it, whatever
// the catalogue's spelling. The folded text of a field and of a search piece compare as
// bytes, as the exact search does.
//
//   final forms are ordinary letters       ך ם ן ף ץ -> כ מ נ פ צ
//   points are dropped                      0xC0..0xCD, 0xCF, 0xD1, 0xD2
//   quote marks and punctuation dropped     " ' ` - . , : ; ! ? ( ) [ ] { } < > / \ | * _ +,
//                                           geresh, gershayim, maqaf, paseq, sof pasuq,
//                                           typographic quotes and dashes (0x91..0x94, 0x96, 0x97)
//   Yiddish ligatures as their two letters  װ -> וו, ױ -> וי, ײ -> יי
//   then a run of ו, or of י, is one letter  מצווה -> מצוה, ייחוס -> יחוס
//   ASCII letters in lower case             "Vol.1" -> "vol1"
//
// Spaces and every other byte stay as they are:
//   "רמב\"ם <משנה תורה>"  -> "רמבמ משנה תורה"
//   "בן-גוריון"           -> "בנגוריונ"
//   "תְּהִלִּים"             -> "תהלימ"
#include <string>
#include <string_view>

namespace browser {

std::string foldForSearch(std::string_view win1255);

} // namespace browser
