#pragma once
// Other names of books and authors, as readers know them: a table the program ships with
// (othernames.txt beside this file, compiled in) and any file of the same form that a
// collection's keeper puts beside data.txt. The flexible search finds a book by any name
// of its group.
//
// One group a line, its names separated by "=" (written " = "); spaces and tabs around a
// name are not part of it; a blank line, or one whose first character past the spaces is
// '#', says nothing. The text is Windows-1255 with CR LF, LF or CR line breaks; a text
// that is wholly UTF-8 (as some editors save) is read as UTF-8 instead.
//
//   "ספרא = תורת כהנים"                          -> {"ספרא", "תורת כהנים"}
//   "החזון איש = ר' אברהם ישעיהו קרליץ = חזו\"א"  -> three names, kept as written
//
// A bad line is left out and reported by its number (from 1), never the whole text: one
// name only, an empty name, a name with no Hebrew or Latin letter, a control character or
// a byte that Windows-1255 does not define, a line over 1000 bytes. A name written twice
// in one line counts once.
#include <string>
#include <string_view>
#include <vector>

namespace browser {

struct OtherNamesError {
    int line; // from 1
    // What is wrong, in Hebrew, Windows-1255; without the line's number.
    std::string message;
};

struct OtherNamesLoad;

class OtherNames {
public:
    // Every group has two or more different names.
    const std::vector<std::vector<std::string>> &groups() const { return m_groups; }
    // Adds the other table's groups after these, but none that is here already as it is
    // (a keeper's file that repeats the shipped lines adds nothing twice).
    void merge(const OtherNames &other);

private:
    friend OtherNamesLoad parseOtherNames(std::string_view windows1255Text);
    std::vector<std::vector<std::string>> m_groups;
};

struct OtherNamesLoad {
    OtherNames names;
    // In the order of the lines. Past the first 50 bad lines one more error, at the next
    // bad line, says how many more there are.
    std::vector<OtherNamesError> errors;
};

OtherNamesLoad parseOtherNames(std::string_view windows1255Text);

// The text of the table the program ships with.
std::string_view shippedOtherNames();

} // namespace browser
