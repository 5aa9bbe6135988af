#pragma once
// Where the about box's controls stand, in pixels of its client area.
#include "platform/designrect.h"

#include <array>
#include <string_view>

namespace about::layout {

using platform::DesignRect;

inline constexpr int kClientWidth = 233;
inline constexpr int kClientHeight = 236;
inline constexpr int kFontPixels = 12;
inline constexpr int kLinkFontPixels = 11;
// The controls the Tab key goes through, in its order (their design names): the lines,
// which a screen reader reads when Tab lands there, then the link.
inline constexpr std::array<std::string_view, 2> kTabOrder{"Memo1", "Label1"};

inline constexpr DesignRect kMemo{24, 8, 185, 137};
inline constexpr DesignRect kLink{24, 144, 173, 14};
inline constexpr DesignRect kMail{54, 160, 106, 15}; // centred there, widened to its text

} // namespace about::layout
