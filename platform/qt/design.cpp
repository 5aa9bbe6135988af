#include "platform/qt/design.h"

namespace platform::qt {

QRect rectOf(const DesignRect &place)
{
    return {place.left, place.top, place.width, place.height};
}

QFont designFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace platform::qt
