#pragma once
#include "booklist/findbook.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace integrator {

// The stub file names of one run, given in run order. Each book gets the name of the
// rule in booklist/stubname.h; a name another book of the run already has (Windows does
// not tell letter cases apart) gets the marked form instead. The same book name twice
// gets the same file. Every name is checked the way the opener reads it
// (booklist::resolveBook): a name that would open another book gets the marked form, and
// then the marked form with the book's id; a name that reaches a file of
// another name in the target folder (an 8.3 short name) is passed over the same way. A
// book left with no such name has no place.
class StubNames {
public:
    // The name under which the target folder keeps the file a stub's file name reaches
    // now; nothing when none is there.
    using StoredNameOf = std::function<std::optional<std::string>(const std::string &fileName)>;

    // listLines: the book list (line 0 the books folder), kept by reference for the life
    // of this object, as is storedNameOf.
    StubNames(const std::vector<std::string_view> &listLines, std::string_view stubPrefix,
              std::string_view targetFolder, StoredNameOf storedNameOf = {});

    // The file name in the target folder of the stub of the book at bookIndex; nothing,
    // with the reason in words (UTF-8), when the book's stub has no place there.
    std::optional<std::string> place(std::size_t bookIndex, std::string &reason);

private:
    // Why a file name cannot be the stub of the book; empty when it can.
    std::string_view refusal(const std::string &fileName, std::string_view bookName) const;

    const std::vector<std::string_view> &m_lines;
    std::string m_prefix;
    std::size_t m_folderUnits;
    StoredNameOf m_storedNameOf;
    booklist::MarkedBookIndex m_index;
    std::unordered_map<std::string, std::string> m_taken; // file name in lower case -> its book
};

inline constexpr std::string_view kStubPathTooLong = "הנתיב של הקובץ היה ארוך מדי בתיקיה הזאת";
inline constexpr std::string_view kStubNameTaken = "שם הקובץ תפוס בידי ספר אחר";
inline constexpr std::string_view kStubNameReachesAnotherFile = "השם מוביל לקובץ אחר שכבר נמצא בתיקיה";

} // namespace integrator
