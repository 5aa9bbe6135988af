#pragma once
// data.txt on disk: loaded once at start, written back only to correct the drive
// letter of its first line.
#include "browser/core/browsersystem.h"
#include "browser/core/catalogue.h"
#include "browser/core/othernames.h"

#include <string>
#include <string_view>

namespace browser {

class DataFile {
public:
    // Reads the file (platform::FileError when it is missing or unreadable, or has no
    // line at all), and the other names of books and authors: the table the program
    // ships with and the keeper's othernames.txt beside data.txt when there is one. The
    // keeper's file never stops the start: what was wrong in it is told by
    // otherNamesProblem().
    explicit DataFile(std::string nativePath);

    const std::string &path() const { return m_path; }
    const Catalogue &catalogue() const { return m_catalogue; }
    std::string_view line0() const { return m_catalogue.line0(); }
    const OtherNames &otherNames() const { return m_otherNames; }
    // What was wrong in the keeper's file of other names (UTF-8): the lines left out and
    // why, or why it could not be read; empty when nothing was.
    const std::string &otherNamesProblem() const { return m_otherNamesProblem; }

    // The books folder to use for folder (a Windows-form text). When it was found only
    // with drive letter E, F or G, line 0 becomes it and the file is written back; a
    // failed write is ignored (the medium may be read-only) and line 0 stays replaced.
    std::string resolveBooksFolder(std::string_view folder, BrowserSystem &system);
    // The same on this machine, with the drives the environment names now.
    std::string resolveBooksFolder(std::string_view folder);

private:
    void loadOtherNames();

    std::string m_path;
    Catalogue m_catalogue;
    OtherNames m_otherNames;
    std::string m_otherNamesProblem;
};

} // namespace browser
