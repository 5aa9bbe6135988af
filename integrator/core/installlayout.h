#pragma once
// Where the integration tool's controls stand: pixels from the top-left corner of the
// client area, not mirrored by the right-to-left reading order. Every control keeps its
// distance to the top and left edges on a resize, except the book label and the run's
// progress, which keep theirs to the right edge. Labels marked sized to their text keep
// the right edge of their box.
#include "platform/designrect.h"

#include <array>
#include <string_view>

namespace integrator::layout {

using platform::DesignRect;

// The client area inside the designed outer size of 358 x 409.
inline constexpr int kClientWidth = 350;
inline constexpr int kClientHeight = 375;
inline constexpr int kFontPixels = 15;
inline constexpr int kProgressFontPixels = 11;

// The controls the Tab key goes through, in its order (their design names); the cancel
// button only while a run goes.
inline constexpr std::array<std::string_view, 7> kTabOrder{
    "Button1", "CheckBox1", "DirectoryListBox1", "CheckBox2", "Button2", "Edit1", "CancelButton",
};

inline constexpr DesignRect kCopyButton{232, 24, 75, 25};
inline constexpr DesignRect kPrefixBox{208, 56, 120, 17};
inline constexpr DesignRect kFolderList{40, 40, 145, 273};
inline constexpr int kFolderItemHeight = 17;
inline constexpr int kFolderIndentPerLevel = 10;
inline constexpr DesignRect kFolderHeading{23, 24, 177, 17}; // sized to its text
inline constexpr DesignRect kSubFolderBox{208, 72, 120, 17};
inline constexpr DesignRect kSubFolderSecondLine{208, 88, 120, 17};
inline constexpr DesignRect kAboutButton{0, 344, 49, 25};
inline constexpr DesignRect kBookLabel{110, 320, 219, 41};
inline constexpr DesignRect kNowCopying{268, 296, 71, 17}; // sized to its text
inline constexpr DesignRect kDriveEdit{200, 168, 121, 25};
inline constexpr DesignRect kEmptyLabel{335, 8, 4, 17};
inline constexpr DesignRect kDriveHeading{188, 144, 143, 17}; // sized to its text
// Beside the book label while a run goes: how far it is, and the button that stops it.
inline constexpr DesignRect kProgress{200, 272, 129, 17};
inline constexpr DesignRect kCancelButton{232, 232, 75, 25};

// A box that keeps its distance to the right edge, in a client area clientWidth wide.
constexpr DesignRect keptRight(DesignRect designed, int clientWidth)
{
    return {designed.left + clientWidth - kClientWidth, designed.top, designed.width, designed.height};
}

} // namespace integrator::layout
