#pragma once
// Where the integration tool's controls stand: pixels from the top-left corner of the
// client area, not mirrored by the right-to-left reading order. Every control keeps its
// distance to the top and left edges on a resize, except the book label and the run's
// progress, which keep theirs to the right edge. Labels marked sized to their text keep
// the right edge of their box.
#include "platform/designrect.h"

namespace integrator::layout {

using Box = platform::DesignRect;

// The client area inside the designed outer size of 358 x 409.
inline constexpr int kClientWidth = 350;
inline constexpr int kClientHeight = 375;
inline constexpr int kFontPixels = 15;
inline constexpr int kProgressFontPixels = 11;

inline constexpr Box kCopyButton{232, 24, 75, 25};
inline constexpr Box kPrefixBox{208, 56, 120, 17};
inline constexpr Box kFolderList{40, 40, 145, 273};
inline constexpr int kFolderItemHeight = 17;
inline constexpr int kFolderIndentPerLevel = 10;
inline constexpr Box kFolderHeading{23, 24, 177, 17}; // sized to its text
inline constexpr Box kSubFolderBox{208, 72, 120, 17};
inline constexpr Box kSubFolderSecondLine{208, 88, 120, 17};
inline constexpr Box kAboutButton{0, 344, 49, 25};
inline constexpr Box kBookLabel{110, 320, 219, 41};
inline constexpr Box kNowCopying{268, 296, 71, 17}; // sized to its text
inline constexpr Box kDriveEdit{200, 168, 121, 25};
inline constexpr Box kEmptyLabel{335, 8, 4, 17};
inline constexpr Box kDriveHeading{188, 144, 143, 17}; // sized to its text
// Beside the book label while a run goes: how far it is, and the button that stops it.
inline constexpr Box kProgress{200, 272, 129, 17};
inline constexpr Box kCancelButton{232, 232, 75, 25};

// A box that keeps its distance to the right edge, in a client area clientWidth wide.
constexpr Box keptRight(Box designed, int clientWidth)
{
    return {designed.left + clientWidth - kClientWidth, designed.top, designed.width, designed.height};
}

} // namespace integrator::layout
