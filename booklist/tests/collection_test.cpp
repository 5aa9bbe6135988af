/*
 * Tests how the collection module turns a book's folder, subfolder and id into its PDF and
 * thumbnail paths, and how findBooksFolder picks a books folder. findBooksFolder tries the given
 * folder first, then the same folder with its first byte replaced by each fallback drive letter in
 * turn, using an existence check passed in by the caller. The tests supply a check that records
 * every candidate it is asked about, so each case fixes both the answer and the exact order of the
 * probes.
 */
#include "booklist/collection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace booklist;

// The cases fix the rule folder + subfolder + "\\" + id + ".pdf", with "\\thumbs\\" before id +
// ".jpg" for the thumbnail. For example, "X:\\dir\\" with an empty subfolder gives
// "X:\\dir\\\\345.pdf", a doubled backslash. The id is copied as text, so a sign or an empty id
// passes straight through.
TEST(Collection, ABooksFilesArePlainConcatenation)
{
    struct Case {
        std::string folder, subfolder, id, pdf, thumbnail;
    };
    const Case cases[] = {
        {"G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\", "x", "123",
         "G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\x\\123.pdf",
         "G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\x\\thumbs\\123.jpg"},
        // Nothing is added or removed around the separators.
        {"X:\\dir\\", "", "345", "X:\\dir\\\\345.pdf", "X:\\dir\\\\thumbs\\345.jpg"},
        {"F:\\B", "", "", "F:\\B\\.pdf", "F:\\B\\thumbs\\.jpg"},
        {"X:\\dir", "\xF1\xF4\xF8", "-7", "X:\\dir\xF1\xF4\xF8\\-7.pdf", "X:\\dir\xF1\xF4\xF8\\thumbs\\-7.jpg"},
        {"", "", "-2147483648", "\\-2147483648.pdf", "\\thumbs\\-2147483648.jpg"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(bookPdfPath(c.folder, c.subfolder, c.id), c.pdf);
        EXPECT_EQ(bookThumbnailPath(c.folder, c.subfolder, c.id), c.thumbnail);
    }
}

TEST(Collection, TheBooksFolderIsFoundOnTheFallbackDrivesInTheirOrder)
{
    struct Case {
        std::string folder, letters;
        std::set<std::string> existing;
        std::string result;
        bool found;
        char letter;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"X:\\b\\", "EFGHI", {"X:\\b\\"}, "X:\\b\\", true, '\0', {"X:\\b\\"}},
        {"X:\\b\\", "EFGHI", {"F:\\b\\", "G:\\b\\"}, "F:\\b\\", true, 'F', {"X:\\b\\", "E:\\b\\", "F:\\b\\"}},
        // Not found: the last one tried, every letter asked once.
        {"X:\\b\\", "EFGH", {}, "H:\\b\\", false, 'H', {"X:\\b\\", "E:\\b\\", "F:\\b\\", "G:\\b\\", "H:\\b\\"}},
        // A folder on a fallback drive that is missing is tried again under its own letter.
        {"H:\\b\\", "EFGH", {}, "H:\\b\\", false, 'H', {"H:\\b\\", "E:\\b\\", "F:\\b\\", "G:\\b\\", "H:\\b\\"}},
        // An empty folder has no first byte to replace: the letter alone is tried.
        {"", "EF", {"F"}, "F", true, 'F', {"", "E", "F"}},
        {"X:\\b\\", "", {}, "X:\\b\\", false, '\0', {"X:\\b\\"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> asked;
        // The check answers from the case's set and records every candidate before it answers. In
        // the second case X, E and then F are asked; F exists, so G is never asked.
        const FallbackFolder found = findBooksFolder(c.folder, c.letters, [&](std::string_view candidate) {
            asked.emplace_back(candidate);
            return c.existing.count(std::string(candidate)) > 0;
        });
        EXPECT_EQ(found.folder, c.result) << c.folder;
        EXPECT_EQ(found.found, c.found) << c.folder;
        EXPECT_EQ(found.letter, c.letter) << c.folder;
        EXPECT_EQ(asked, c.asked) << c.folder;
    }
}
