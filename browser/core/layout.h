#pragma once
// Where the main window's list, its column headings and the preview panel go for a
// client area of a given size. The list keeps its left edge L as the margin on the
// left, between list and panel, and right of the panel; the panel keeps its size and
// is centred vertically; the headings stand over the quarters of the list.
//
// For the layout's client area of 1238 x 562: panel at 829/36, list 669 x 383,
// headings at 581 and 247, tab width 167. For any width W of at least 569 the panel
// stands at W - 409 and the list is W - 569 wide. Halves and quarters are truncated.
// A window too small for the list gives it no width or height (never a negative one);
// the panel may then stand partly outside the client area.
#include "platform/designrect.h"

#include <array>
#include <string_view>

namespace browser {

// A control's place in its parent: left, top, width, height.
using platform::DesignRect;

// Where every control of the main window stands at the design size; both window kits
// place their controls from here. The list, the headings, the panel, the save button
// and the save run's controls move on resize (layoutForClientSize); the rest stay.
namespace places {
inline constexpr DesignRect clientArea{0, 0, 1238, 562};
inline constexpr DesignRect titleHeading{744, 64, 45, 15};
inline constexpr DesignRect authorHeading{304, 64, 52, 15};
inline constexpr DesignRect openButton{152, 512, 75, 25};
inline constexpr DesignRect bookList{80, 104, 737, 393};
inline constexpr DesignRect searchBox{248, 24, 161, 23};
inline constexpr DesignRect searchButton{168, 24, 75, 25};
inline constexpr DesignRect searchTitlesRadio{48, 24, 113, 17};
inline constexpr DesignRect searchAuthorsRadio{48, 40, 113, 17};
// Under the two radio buttons.
inline constexpr DesignRect flexibleSearchBox{48, 56, 113, 17};
inline constexpr DesignRect allBooksButton{464, 24, 75, 25};
inline constexpr DesignRect aboutButton{0, 480, 41, 25};
inline constexpr DesignRect saveButton{48, 492, 75, 25};
// Shown only while a save runs, on the save button's line.
inline constexpr DesignRect cancelSaveButton{128, 492, 75, 25};
inline constexpr DesignRect saveProgress{208, 496, 200, 17};
inline constexpr DesignRect previewPanel{861, 64, 329, 489};
// Inside the preview panel.
inline constexpr DesignRect previewArea{1, 1, 327, 425};
inline constexpr DesignRect booksFolderLabel{110, 440, 115, 15};
inline constexpr DesignRect booksFolderEdit{0, 460, 321, 21};
} // namespace places

// The controls the Tab key goes through, in its order (their design names). It stops
// at the checked radio button only, and at the cancel button only while a save runs;
// the books-folder field is reached by its access key instead.
inline constexpr std::array<std::string_view, 9> kTabOrder{
    "ListBox1",       "Edit2",   "Button2", "RadioButton1", "RadioButton2",
    "FlexibleSearch", "Button3", "Button5", "CancelSave",
};

// The window's font, and the list's until the reader chooses another: the design's face
// 12 pixels high at 96 DPI (9 points).
inline constexpr int kFontPixels = 12;
// The no-picture notice: the window's face at 18 points (24 pixels at 96 DPI), in red.
inline constexpr int kNoticeFontPoints = 18;

// A row of the book list: at most the first 4096 characters of a field are shown (no row
// is wide enough for more, and a screen reader needs no more either), with a margin of
// 2 pixels at each end, in rows one pixel higher than the list's font.
inline constexpr int kMaxShownCharacters = 4096;
inline constexpr int kRowMargin = 2;
constexpr int listRowHeight(int fontHeight)
{
    return fontHeight + 1;
}

// The smallest client area in which no control covers another, which both windows keep
// as their minimum (scaled to their DPI): the preview panel stands right of the top
// row's last control, "כל הספרים", by the design's smallest gap between two controls
// (the search button's and the search box's), and has its whole height with that gap
// above and below. Narrower, the panel would cover that button (below 953 pixels) and
// then the search box. The list then keeps 384 x 320.
inline constexpr int kControlGap = places::searchBox.left - places::searchButton.right();
inline constexpr DesignRect minimumClientArea{
    0, 0, places::allBooksButton.right() + kControlGap + places::previewPanel.width + places::bookList.left,
    places::previewPanel.height + 2 * kControlGap};

// The design values the layout keeps.
struct FixedLayout {
    int listLeft = places::bookList.left;
    int listTop = places::bookList.top;
    int panelWidth = places::previewPanel.width;
    int panelHeight = places::previewPanel.height;
    int saveButtonHeight = places::saveButton.height;
    // From the save button's top to the client area's bottom.
    int saveButtonBottomGap = places::clientArea.height - places::saveButton.top;
};

struct WindowLayout {
    int panelLeft = 0;
    int panelTop = 0;
    int listWidth = 0;
    int listHeight = 0;
    int titleHeadingLeft = 0;
    int authorHeadingLeft = 0;
    // Where the author column begins, in quarters of the list font's average character width.
    int tabUnits = 0;
    int saveButtonTop = 0;
    // The save run's controls keep their places on the save button's line.
    int cancelSaveButtonTop = 0;
    int saveProgressTop = 0;
};

WindowLayout layoutForClientSize(int width, int height, const FixedLayout &fixed = {});

// The list's tab stops as the window is built, until its first layout (in quarters of the
// list font's average character width, as tabUnits).
inline constexpr int kDesignTabUnits = 220;

// Where a row of the book list puts its author, in pixels from the row's start (its
// right edge in the right-to-left list); the title stands at the start. The row is the
// title, a tab and the author, so the author stands at the first tab stop past the
// title's end. Tab stops stand every tabUnits quarters of the list font's average
// character width, never less than a pixel apart. With 167 units (the design's) and an
// average width of 6 the stops are 250 pixels apart:
//   title 0 wide -> 250;  249 wide -> 250;  250 wide -> 500;  600 wide -> 750.
int authorColumnStart(int titleWidth, int tabUnits, int averageCharWidth);

} // namespace browser
