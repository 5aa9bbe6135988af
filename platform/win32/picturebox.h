#pragma once
// A picture box: it keeps its picture off screen, so that a repaint is a plain copy and
// never reads a file. It shows a picture stretched over the whole box (each direction
// by itself), or a notice centred on white, and tells double clicks.
#include "platform/win32/scoped.h"
#include "platform/win32/window.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform::win32 {

class PictureBox final : public Window {
public:
    PictureBox() = default;
    ~PictureBox() override;
    void create(HWND parent, int id);
    void setDoubleClicked(std::function<void()> doubleClicked) { m_doubleClicked = std::move(doubleClicked); }

    // A picture of this size, white.
    void reset(int width, int height);
    // pixels: width x height, top row first, each 0x00RRGGBB.
    void showPicture(int width, int height, const std::uint32_t *pixels);
    void showNotice(std::wstring_view text, HFONT font, COLORREF colour);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The picture as shown, 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void repaintNow();

    // The picture before its context, so that the context, which holds it selected, is
    // deleted first.
    Bitmap m_bitmap;
    MemoryDC m_dc;
    std::uint32_t *m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::function<void()> m_doubleClicked;
};

} // namespace platform::win32
