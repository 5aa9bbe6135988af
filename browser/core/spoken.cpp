#include "browser/core/spoken.h"

#include "platform/codec.h"

namespace browser {
namespace {

// No row shows more characters of a field; a screen reader needs no more either.
constexpr std::size_t kMaxSpokenBytes = 4096;

std::string spokenField(std::string_view win1255)
{
    return platform::withoutDirectionMarks(platform::win1255ToUtf8(win1255.substr(0, kMaxSpokenBytes)));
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

std::string saveProgressText(int done, int total)
{
    return std::to_string(done) + " מתוך " + std::to_string(total);
}

} // namespace browser
