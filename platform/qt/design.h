#pragma once
// The design's places and face as Qt takes them: every Qt window builds its controls at
// the design rectangles of its layout header, in the face the design is drawn in.
#include "platform/designrect.h"

#include <QFont>
#include <QRect>

#include <span>
#include <string_view>

class QWidget;

namespace platform::qt {

QRect rectOf(const DesignRect &place);
// Arial at a pixel size, as the design gives its sizes.
QFont designFont(int pixelSize);
// The Tab key goes through window's controls named (by their object names) in this
// order; a name no control of the window has is passed over.
void setTabOrder(QWidget &window, std::span<const std::string_view> names);

} // namespace platform::qt
