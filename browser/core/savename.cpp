#include "browser/core/savename.h"

#include "platform/winpath.h"

namespace browser {
namespace {

// "כרך" and "מס'" in Windows-1255.
constexpr std::string_view kVolume = "\xEB\xF8\xEA";
constexpr std::string_view kNumber = "\xEE\xF1'";

} // namespace

std::string makeSaveName(std::string_view title)
{
    std::string name;
    name.reserve(title.size() + 8);
    for (size_t p = 0; p < title.size(); ++p) {
        const std::string_view rest = title.substr(p);
        const char c = title[p];
        if (static_cast<unsigned char>(c) < 0x20) {
            name += '_'; // a tab, or a control byte no file name should hold
        } else if (rest.starts_with("Vol.")) {
            name += kVolume;
            p += 3; // the period goes with the word, never becomes "-"
        } else if (rest.starts_with("No.")) {
            name += kNumber;
            p += 2;
        } else if (c == '"') {
            name += "''";
        } else if (c == '\\' || c == '/') {
            name += ',';
        } else if (c == ':' || c == '|' || c == '?' || c == '*') {
            name += ' ';
        } else if (c == '<') {
            name += '(';
        } else if (c == '.') {
            name += '-';
        } else if (c == '>') {
            name += ')';
        } else {
            name += c;
        }
    }
    // A name Windows takes for a device (NUL.pdf, con.pdf) would send the copy there.
    if (platform::isWindowsDeviceName(name))
        name += '_';
    return name;
}

std::string savePath(std::string_view folder, std::string_view title)
{
    std::string path(folder);
    path += makeSaveName(title);
    path += ".pdf";
    return path;
}

} // namespace browser
