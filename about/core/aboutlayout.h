#pragma once
// Where the about box's controls stand, in pixels of its client area.
#include "platform/designrect.h"

namespace about::layout {

using platform::DesignRect;

inline constexpr int kClientWidth = 233;
inline constexpr int kClientHeight = 236;
inline constexpr int kFontPixels = 12;
inline constexpr int kLinkFontPixels = 11;
inline constexpr DesignRect kMemo{24, 8, 185, 137};
inline constexpr DesignRect kLink{24, 144, 173, 14};
inline constexpr DesignRect kMail{54, 160, 106, 15}; // centred there, widened to its text

} // namespace about::layout
