#pragma once
// The design's places and face as Qt takes them: every Qt window builds its controls at
// the design rectangles of its layout header, in the face the design is drawn in.
#include "platform/designrect.h"

#include <QFont>
#include <QRect>

namespace platform::qt {

QRect rectOf(const DesignRect &place);
// Arial at a pixel size, as the design gives its sizes.
QFont designFont(int pixelSize);

} // namespace platform::qt
