// Native paths on this system: the file name after the last separator, the real form of a
// path, and which real path lies inside which folder.
#include "platform/nativepath.h"
#include "platform/winpath.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// "a/b" written with this system's separator.
std::string native(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = nativeSeparator();
    return path;
}

} // namespace

TEST(NativePath, TheFileNameFollowsTheLastSeparator)
{
    struct Case {
        std::string path, name;
    };
    const Case cases[] = {
        {native("a/b/c.txt"), "c.txt"},
        {"c.txt", "c.txt"},
        {native("a/b/"), ""},
        {"", ""},
        {"a/b", "b"}, // "/" is a separator on both systems
    };
    for (const auto &c : cases)
        EXPECT_EQ(nativeFileName(c.path), c.name) << c.path;
}

// A program finds its data files beside its own file and captions its boxes with its name.
TEST(NativePath, AProgramsDataFileLiesBesideItAndItsTitleIsItsNameWithoutExtension)
{
    struct Case {
        std::string program, beside, title;
    };
    const Case cases[] = {
        {native("/opt/kelidor/kelidor"), native("/opt/kelidor/data.txt"), "kelidor"},
        {native("/k/kit/K \xD7\x94\xD7\xA4\xD7\xA2\xD7\x9C\xD7\x94.exe"), native("/k/kit/data.txt"),
         "K \xD7\x94\xD7\xA4\xD7\xA2\xD7\x9C\xD7\x94"},
        {native("/k/parvolin.tar.exe"), native("/k/data.txt"), "parvolin.tar"},
        {native("/k/.hidden"), native("/k/data.txt"), ".hidden"},
        {"kelidor", native("./data.txt"), "kelidor"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(nativePathBeside(c.program, "data.txt"), c.beside) << c.program;
        EXPECT_EQ(programTitle(c.program), c.title) << c.program;
    }
}

// A Windows-form path's text: UTF-8, each "\" this system's separator, the drive left alone.
TEST(NativePath, AWindowsFormPathBecomesNativeText)
{
    EXPECT_EQ(toNativeForm("pdf\\\xF1\xF4\xF8.pdf"), native("pdf/\u05E1\u05E4\u05E8.pdf"));
    EXPECT_EQ(toNativeForm("C:\\a\\"), native("C:/a/"));
    EXPECT_EQ(toNativeForm(""), "");
}

TEST(NativePath, APathIsInsideItsFolderAndBelowItOnly)
{
    struct Case {
        std::string path, folder;
        bool inside;
    };
    const Case cases[] = {
        {native("/k/pdf"), native("/k/pdf"), true},
        {native("/k/pdf/a/b"), native("/k/pdf"), true},
        {native("/k/pdfs"), native("/k/pdf"), false}, // a sibling that starts alike
        {native("/k"), native("/k/pdf"), false},
        {native("/x/y"), "/", true},
        {"C:\\x\\y", "C:\\", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST(NativePath, TheRealPathIsTheSameThroughEveryWayAndNothingWhereNothingIs)
{
    const testsupport::TempFolder temp("nativepath");
    fs::create_directories(temp / "pdf" / "sub");
    const auto real = realPath(temp.at("pdf"));
    ASSERT_TRUE(real);
    EXPECT_EQ(realPath(temp.at("pdf/sub/..")), real);
    const auto below = realPath(temp.at("pdf/sub"));
    ASSERT_TRUE(below);
    EXPECT_TRUE(isInsideFolder(*below, *real));
    EXPECT_FALSE(isInsideFolder(*real, *below));
    EXPECT_FALSE(realPath(temp.at("missing")));

    std::error_code error;
    fs::create_directory_symlink(temp / "pdf" / "sub", temp / "link", error);
    if (error)
        GTEST_SKIP() << "no links to folders here: " << error.message();
    EXPECT_EQ(realPath(temp.at("link")), below) << "a link leads where its target is";
}
