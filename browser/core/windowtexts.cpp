/*
 * Turns catalogue fields and counts into the UTF-8 sentences the window shows or a screen reader
 * speaks. Each field is cut to the bytes a row can show before conversion, then loses its
 * direction marks; counts pick the singular wording for exactly one.
 */
#include "browser/core/windowtexts.h"

#include "browser/core/layout.h"

#include "platform/codec.h"

namespace browser {
namespace {

// One byte a character: no more is said than a row shows.
std::string spokenField(std::string_view win1255)
{
    return platform::withoutDirectionMarks(platform::win1255ToUtf8(win1255.substr(0, kMaxShownCharacters)));
}

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::string spokenRow(std::string_view titleWin1255, std::string_view authorWin1255)
{
    std::string text = spokenField(titleWin1255);
    if (const std::string author = spokenField(authorWin1255); !blank(author))
        text += ", " + author;
    return text;
}

std::string foundText(int books)
{
    return books == 1 ? "נמצא ספר אחד" : "נמצאו " + std::to_string(books) + " ספרים";
}

std::string selectedText(int books)
{
    return books == 1 ? "נבחר ספר אחד" : "נבחרו " + std::to_string(books) + " ספרים";
}

std::string saveOutcomeText(int saved, int total)
{
    // At or past the total the save reads as ended and names the total. Below it, the stopped text
    // names what was saved: 2 of 5 gives the plural form with 2 and " of 5"; 0 or less gives the
    // none-saved form.
    if (saved >= total)
        return total == 1 ? "השמירה הסתיימה: נשמר ספר אחד"
                          : "השמירה הסתיימה: נשמרו " + std::to_string(total) + " ספרים";
    const std::string ofTotal = " מתוך " + std::to_string(total);
    if (saved <= 0)
        return "השמירה נעצרה: לא נשמר אף ספר" + ofTotal;
    if (saved == 1)
        return "השמירה נעצרה: נשמר ספר אחד" + ofTotal;
    return "השמירה נעצרה: נשמרו " + std::to_string(saved) + " ספרים" + ofTotal;
}

} // namespace browser
