// The main window's geometry: where every control stands for a client size.
#include "browser/core/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace browser;

namespace {

struct LayoutCase {
    int width, height;
    int panelLeft, panelTop, listWidth, listHeight, titleLeft, authorLeft, tabUnits, buttonTop;
};

TEST(WindowLayout, PositionsForClientSizes)
{
    const LayoutCase cases[] = {
        // The layout's own client area.
        {1238, 562, 829, 36, 669, 383, 581, 247, 167, 492},
        // Odd halves and quarters truncate.
        {1239, 563, 830, 37, 670, 384, 582, 247, 167, 493},
        {1241, 561, 832, 36, 672, 382, 584, 248, 168, 491},
        // The smallest width with a list: no width left, nothing negative.
        {569, 400, 160, -44, 0, 221, 80, 80, 0, 330},
        {570, 400, 161, -44, 1, 221, 80, 80, 0, 330},
        // A panel taller than the client area is cut off at the top, rounding towards zero.
        {1000, 488, 591, 0, 431, 309, 403, 187, 107, 418},
        {1000, 486, 591, -1, 431, 307, 403, 187, 107, 416},
        // Very small windows never give the list a negative size.
        {300, 100, -109, -194, 0, 0, 80, 80, 0, 30},
        {0, 0, -409, -244, 0, 0, 80, 80, 0, -70},
        // A maximised window on a large screen.
        {1920, 1017, 1511, 264, 1351, 838, 1093, 417, 337, 947},
    };
    for (const auto &c : cases) {
        const WindowLayout l = layoutForClientSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(l.panelLeft, c.panelLeft);
        EXPECT_EQ(l.panelTop, c.panelTop);
        EXPECT_EQ(l.listWidth, c.listWidth);
        EXPECT_EQ(l.listHeight, c.listHeight);
        EXPECT_EQ(l.titleHeadingLeft, c.titleLeft);
        EXPECT_EQ(l.authorHeadingLeft, c.authorLeft);
        EXPECT_EQ(l.tabUnits, c.tabUnits);
        EXPECT_EQ(l.saveButtonTop, c.buttonTop);
    }
}

TEST(WindowLayout, PanelAndListFollowAnyWidthOfAtLeast569)
{
    for (int width = 569; width <= 4000; ++width) {
        const WindowLayout l = layoutForClientSize(width, 562);
        ASSERT_EQ(l.panelLeft, width - 409) << width;
        ASSERT_EQ(l.listWidth, width - 569) << width;
        // Margins of 80 left of the list, between list and panel, and right of the panel.
        ASSERT_EQ(l.panelLeft - (80 + l.listWidth), 80) << width;
        ASSERT_EQ(width - (l.panelLeft + 329), 80) << width;
    }
}

// The shown controls where the layout puts them (the open and about buttons are hidden).
std::vector<std::pair<const char *, DesignRect>> shownControls(int width, int height)
{
    const WindowLayout l = layoutForClientSize(width, height);
    return {
        {"search box", places::searchBox},
        {"search button", places::searchButton},
        {"titles radio", places::searchTitlesRadio},
        {"authors radio", places::searchAuthorsRadio},
        {"flexible search", places::flexibleSearchBox},
        {"all books", places::allBooksButton},
        // Those that move with the window's size.
        {"title heading",
         {l.titleHeadingLeft, places::titleHeading.top, places::titleHeading.width, places::titleHeading.height}},
        {"author heading",
         {l.authorHeadingLeft, places::authorHeading.top, places::authorHeading.width, places::authorHeading.height}},
        {"list", {places::bookList.left, places::bookList.top, l.listWidth, l.listHeight}},
        {"save", {places::saveButton.left, l.saveButtonTop, places::saveButton.width, places::saveButton.height}},
        {"cancel save",
         {places::cancelSaveButton.left, l.cancelSaveButtonTop, places::cancelSaveButton.width,
          places::cancelSaveButton.height}},
        {"save progress",
         {places::saveProgress.left, l.saveProgressTop, places::saveProgress.width, places::saveProgress.height}},
        {"preview", {l.panelLeft, l.panelTop, places::previewPanel.width, places::previewPanel.height}},
    };
}

bool overlap(const DesignRect &a, const DesignRect &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.top + b.height && b.top < a.top + a.height;
}

TEST(WindowLayout, FromTheMinimumSizeUpNoControlCoversAnotherOrLeavesTheWindow)
{
    const DesignRect &least = minimumClientArea;
    EXPECT_LE(least.width, places::clientArea.width);
    EXPECT_LE(least.height, places::clientArea.height);
    const std::pair<int, int> sizes[] = {{least.width, least.height},
                                         {least.width, places::clientArea.height},
                                         {places::clientArea.width, least.height},
                                         {places::clientArea.width, places::clientArea.height},
                                         {1920, 1017}};
    for (const auto &[width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const auto controls = shownControls(width, height);
        constexpr size_t kFirstMoving = 6;
        for (size_t i = 0; i < controls.size(); ++i) {
            const DesignRect &a = controls[i].second;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right() <= width && a.top + a.height <= height)
                << controls[i].first;
            EXPECT_GT(a.width, 0) << controls[i].first;
            // The fixed ones stand as designed (the three stacked boxes share a pixel row);
            // each moving one is checked against every other.
            for (size_t j = std::max(i + 1, kFirstMoving); j < controls.size(); ++j)
                EXPECT_FALSE(overlap(a, controls[j].second)) << controls[i].first << " / " << controls[j].first;
        }
    }
    // A little narrower, the preview would cover "כל הספרים", as it did without a minimum.
    const auto narrower = shownControls(least.width - kControlGap - 1, least.height);
    EXPECT_TRUE(overlap(narrower.back().second, places::allBooksButton));
}

TEST(WindowLayout, FixedValuesComeFromTheCaller)
{
    FixedLayout fixed;
    fixed.listLeft = 10;
    fixed.listTop = 50;
    fixed.panelWidth = 100;
    fixed.panelHeight = 200;
    fixed.saveButtonHeight = 20;
    fixed.saveButtonBottomGap = 30;
    const WindowLayout l = layoutForClientSize(500, 400, fixed);
    EXPECT_EQ(l.panelLeft, 390);
    EXPECT_EQ(l.listWidth, 370);
    EXPECT_EQ(l.listHeight, 290);
    EXPECT_EQ(l.panelTop, 100);
    EXPECT_EQ(l.titleHeadingLeft, 10 + 277);
    EXPECT_EQ(l.authorHeadingLeft, 10 + 92);
    EXPECT_EQ(l.tabUnits, 92);
    EXPECT_EQ(l.saveButtonTop, 370);
}

TEST(WindowLayout, TheAuthorStandsAtTheFirstTabStopPastTheTitle)
{
    struct Case {
        const char *what;
        int titleWidth, tabUnits, averageCharWidth, authorStart;
    } const cases[] = {
        // The design's 167 units and an average width of 6: stops every 250 pixels.
        {"no title", 0, 167, 6, 250},
        {"a title short of the first stop", 249, 167, 6, 250},
        {"a title ending on a stop goes on to the next", 250, 167, 6, 500},
        {"a long title", 600, 167, 6, 750},
        // Quarters of the average width truncate: 220 x 7 / 4 = 385.
        {"before the first layout", 100, kDesignTabUnits, 7, 385},
        {"odd quarters", 385, 220, 7, 770},
        // A list with no width left keeps its stops a pixel apart.
        {"no tab width", 0, 0, 6, 1},
        {"no tab width, a title", 37, 0, 6, 38},
        {"a font of no width", 10, 167, 0, 11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(authorColumnStart(c.titleWidth, c.tabUnits, c.averageCharWidth), c.authorStart) << c.what;
}

} // namespace
