#include "browser/core/savename.h"

#include "platform/winpath.h"

#include <set>

namespace browser {
namespace {

// "כרך" and "מס'" in Windows-1255.
constexpr std::string_view kVolume = "\xEB\xF8\xEA";
constexpr std::string_view kNumber = "\xEE\xF1'";

// A name as Windows tells names apart: ASCII letters in one case.
std::string nameKey(std::string name)
{
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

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

namespace {

// The copy's file in folder (which ends in "\" or ":"), under name.
std::string pdfIn(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    path += name;
    path += ".pdf";
    return path;
}

} // namespace

std::string savePath(std::string_view folder, std::string_view title)
{
    return pdfIn(folder, makeSaveName(title));
}

std::vector<std::string> savePaths(std::string_view folder, const std::vector<std::string_view> &titles)
{
    std::vector<std::string> names;
    names.reserve(titles.size());
    std::set<std::string> ownNames; // every book's name from its title: no numbered name takes one
    for (const std::string_view title : titles)
        ownNames.insert(nameKey(names.emplace_back(makeSaveName(title))));
    std::set<std::string> taken;
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string &name : names) {
        std::string chosen = name;
        for (int number = 2; taken.contains(nameKey(chosen)); ++number) {
            chosen = name + " (" + std::to_string(number) + ")";
            if (ownNames.contains(nameKey(chosen)))
                chosen = name; // taken by another book: the next number
        }
        taken.insert(nameKey(chosen));
        paths.push_back(pdfIn(folder, chosen));
    }
    return paths;
}

} // namespace browser
