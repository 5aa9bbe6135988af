/*
 * Translates the design's rectangles and pixel sizes into Qt's, and chains Tab order through
 * controls found by object name.
 */
#include "platform/qt/design.h"

#include <QWidget>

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

void setTabOrder(QWidget &window, std::span<const std::string_view> names)
{
    QWidget *previous = nullptr;
    for (const std::string_view name : names) {
        auto *control =
            window.findChild<QWidget *>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        if (!control)
            continue;
        // Each found control follows the last found one, so a missing name closes up: names a, x,
        // c with no x give a then c.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace platform::qt
