#pragma once
// A control's place in its parent as the design gives it: pixels at 96 DPI from the
// parent's top-left corner. Toolkit-free, so that the layout headers of every window and
// both window kits place their controls from the same rectangles; each kit scales and,
// where its window is mirrored, counts the left edge from the other side.
namespace platform {

struct DesignRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int right() const { return left + width; } // one past the last column
};

} // namespace platform
