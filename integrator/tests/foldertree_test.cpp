#include "integrator/core/foldertree.h"

#include <gtest/gtest.h>

using integrator::currentRowOf;
using integrator::FolderRow;
using integrator::folderTreeRows;

TEST(FolderTree, RootChainAndSubFolders)
{
    const std::vector<FolderRow> expected = {
        {"/", "/", 0, true},          {"home", "/home", 1, true},       {"u", "/home/u", 2, true},
        {"a", "/home/u/a", 3, false}, {"b b", "/home/u/b b", 3, false},
    };
    EXPECT_EQ(folderTreeRows("/home/u", {"a", "b b"}), expected);
    EXPECT_EQ(folderTreeRows("//home///u/", {"a", "b b"}), expected) << "separators count once";
    EXPECT_EQ(currentRowOf(expected), 2u);
}

TEST(FolderTree, AtTheRoot)
{
    const auto withSubs = folderTreeRows("/", {"x", "y"});
    const std::vector<FolderRow> expected = {{"/", "/", 0, true}, {"x", "/x", 1, false}, {"y", "/y", 1, false}};
    EXPECT_EQ(withSubs, expected);
    EXPECT_EQ(currentRowOf(withSubs), 0u);

    const auto alone = folderTreeRows("/", {});
    EXPECT_EQ(alone.size(), 1u);
    EXPECT_EQ(currentRowOf(alone), 0u);
}

// The drives of the drive table are roots beside "/"; the one holding the current
// folder (the longest) opens, the others stay one step away.
TEST(FolderTree, DriveRoots)
{
    const std::vector<integrator::RootFolder> roots = {
        {"/", "/"}, {"C:", "/w/drive_c"}, {"G:", "/media/g"}, {"Z:", "/"}};
    const std::vector<FolderRow> inDriveC = {
        {"/", "/", 0, false},
        {"C:", "/w/drive_c", 0, true},
        {"OTZAR", "/w/drive_c/OTZAR", 1, true},
        {"pdf", "/w/drive_c/OTZAR/pdf", 2, false},
        {"G:", "/media/g", 0, false},
        {"Z:", "/", 0, false},
    };
    EXPECT_EQ(folderTreeRows("/w/drive_c/OTZAR", {"pdf"}, roots), inDriveC);
    EXPECT_EQ(currentRowOf(inDriveC), 2u);

    const auto atDrive = folderTreeRows("/media/g", {}, roots);
    EXPECT_EQ(currentRowOf(atDrive), 2u);
    EXPECT_EQ(atDrive[2], (FolderRow{"G:", "/media/g", 0, true}));

    // Outside every drive: under "/", the first of the equal roots.
    const auto elsewhere = folderTreeRows("/home", {}, roots);
    EXPECT_EQ(elsewhere[0], (FolderRow{"/", "/", 0, true}));
    EXPECT_EQ(elsewhere[1], (FolderRow{"home", "/home", 1, true}));
    EXPECT_EQ(elsewhere.back(), (FolderRow{"Z:", "/", 0, false}));
    EXPECT_EQ(currentRowOf(elsewhere), 1u);

    // A folder whose name only starts like a drive's folder is not in it.
    EXPECT_TRUE(folderTreeRows("/media/gx", {}, roots)[0].open);
}

// On Windows every drive letter is a root "X:\\" and the separator is "\\"; the letter's
// case does not matter.
TEST(FolderTree, WindowsDriveRoots)
{
    const std::vector<integrator::RootFolder> roots = {{"C:", "C:\\"}, {"D:", "D:\\"}};
    const std::vector<FolderRow> inC = {
        {"C:", "C:\\", 0, true},
        {"OTZAR", "C:\\OTZAR", 1, true},
        {"pdf", "C:\\OTZAR\\pdf", 2, true},
        {"kelidor", "C:\\OTZAR\\pdf\\kelidor", 3, false},
        {"D:", "D:\\", 0, false},
    };
    EXPECT_EQ(folderTreeRows("C:\\OTZAR\\pdf", {"kelidor"}, roots), inC);
    EXPECT_EQ(folderTreeRows("c:\\OTZAR\\pdf", {"kelidor"}, roots)[2].open, true);

    const auto atRoot = folderTreeRows("D:\\", {"x"}, roots);
    EXPECT_EQ(atRoot[1], (FolderRow{"D:", "D:\\", 0, true}));
    EXPECT_EQ(atRoot[2], (FolderRow{"x", "D:\\x", 1, false}));
    EXPECT_EQ(currentRowOf(atRoot), 1u);
}

TEST(FolderTree, NamesSortAsPeopleReadThem)
{
    std::vector<std::string> names = {"gamma", "item10", "Beta", ".hidden", "item9", "alpha", "בית", "אלף", "item09"};
    integrator::sortFolderNames(names);
    EXPECT_EQ(
        names,
        (std::vector<std::string>{".hidden", "alpha", "Beta", "gamma", "item09", "item9", "item10", "אלף", "בית"}));
}
