/*
 * Turns a client-area size into the positions of the controls that move, measured from the design
 * values in FixedLayout, and finds where a book row's author column starts from the list's tab
 * units.
 */
#include "browser/core/layout.h"

#include <algorithm>

namespace browser {

WindowLayout layoutForClientSize(int width, int height, const FixedLayout &fixed)
{
    const int margin = fixed.listLeft;
    WindowLayout layout;
    layout.panelLeft = width - fixed.panelWidth - margin;
    // The panel and three margins (left of the list, between list and panel, right of the panel)
    // come off the width.
    layout.listWidth = std::max(0, width - fixed.panelWidth - 3 * margin);
    layout.titleHeadingLeft = static_cast<int>(margin + layout.listWidth * 0.75);
    layout.authorHeadingLeft = static_cast<int>(margin + layout.listWidth * 0.25);
    layout.tabUnits = layout.listWidth / 4;
    layout.listHeight = std::max(0, height - fixed.listTop - 3 * fixed.saveButtonHeight);
    layout.panelTop = (height - fixed.panelHeight) / 2; // C++ division truncates towards zero
    layout.saveButtonTop = height - fixed.saveButtonBottomGap;
    layout.cancelSaveButtonTop = layout.saveButtonTop + places::cancelSaveButton.top - places::saveButton.top;
    layout.saveProgressTop = layout.saveButtonTop + places::saveProgress.top - places::saveButton.top;
    return layout;
}

int authorColumnStart(int titleWidth, int tabUnits, int averageCharWidth)
{
    // The tab width is at least one pixel, so the division below never divides by zero; a negative
    // title width counts as zero, giving the first stop.
    const int tab = std::max(1, tabUnits * averageCharWidth / 4);
    return (std::max(0, titleWidth) / tab + 1) * tab;
}

} // namespace browser
