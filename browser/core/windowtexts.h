#pragma once
// The browser window's own texts, the same in both window kits: the column headings and
// the labels it draws, the no-picture notice, the names a screen reader hears for the
// fields that have no visible label, a list row as one phrase, and the outcomes it
// tells (a count found, a save ended). Texts are UTF-8.
#include <string>
#include <string_view>

namespace browser {

// The column headings over the list, and the list's own name.
inline constexpr std::string_view kTitleHeading = "שם הספר";
inline constexpr std::string_view kAuthorHeading = "שם המחבר";
inline constexpr std::string_view kBookListName = "רשימת הספרים";
// The search box has no label of its own.
inline constexpr std::string_view kSearchBoxName = "חיפוש";
// The two radio buttons that choose what the search looks at.
inline constexpr std::string_view kSearchFieldGroupName = "חיפוש לפי";
inline constexpr std::string_view kBooksFolderLabel = "הספרים נמצאים בתיקיה:";
// The same label as drawn, with its access key: Alt+ה reaches the books-folder field,
// which Tab passes by.
inline constexpr std::string_view kBooksFolderCaption = "&הספרים נמצאים בתיקיה:";
inline constexpr wchar_t kBooksFolderAccessKey = L'\u05D4'; // ה
// The preview: its name, and what it says when there is no picture (also drawn).
inline constexpr std::string_view kPreviewName = "תמונת הספר";
inline constexpr std::string_view kNoPictureNotice = "לא נמצאה תמונה";
inline constexpr std::string_view kSaveProgressName = "התקדמות ההורדה";

// A row as spoken: "title, author", or the title alone when the book has no author
// (Windows-1255 in, UTF-8 out, without direction marks). A field of megabytes is cut
// to the part a row could ever show.
std::string spokenRow(std::string_view titleWin1255, std::string_view authorWin1255);

// What a reader is told of an outcome: "נמצאו 169 ספרים" ("נמצא ספר אחד"), "נבחרו 169
// ספרים", and the end of a save, all saved or stopped after some (by the reader or by
// a failure): "השמירה הסתיימה: נשמרו 5 ספרים", "השמירה נעצרה: נשמרו 2 ספרים מתוך 5".
std::string foundText(int books);
std::string selectedText(int books);
std::string saveOutcomeText(int saved, int total);

} // namespace browser
