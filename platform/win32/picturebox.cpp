/*
 * Keeps a 32-bit top-down DIB section selected into a memory context and paints the box by copying
 * it. reset makes that picture; showPicture and showNotice draw into it and repaint at once, and
 * pixel reads its bits directly.
 */
#include "platform/win32/picturebox.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform::win32 {
namespace {

// 32 bits per pixel, BI_RGB: each pixel is one 0x00RRGGBB word, as m_bits and the callers' pixels
// are.
BITMAPINFO topDownBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

PictureBox::~PictureBox()
{
    destroy();
}

void PictureBox::create(HWND parent, int id)
{
    // CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK; the box starts with no size until its
    // owner places it.
    static const WindowClass kPictureClass{L"KelidorPicture", CS_DBLCLKS, nullptr, 0};
    Window::create(kPictureClass, 0, L"", WS_CHILD | WS_VISIBLE, parent, {0, 0, 0, 0},
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void PictureBox::reset(int width, int height)
{
    // A zero or negative size still makes a picture: reset(0, 5) gives 1 x 5.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The new picture is made whole before the old one goes: a failure keeps the old.
    MemoryDC dc(CreateCompatibleDC(nullptr));
    const BITMAPINFO info = topDownBitmap(width, height);
    void *bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits)
        throw std::runtime_error("the picture could not be made");
    SelectObject(dc.get(), bitmap.get());
    // The old context goes before its picture, which is then deleted unselected.
    m_dc = std::move(dc);
    m_bitmap = std::move(bitmap);
    m_bits = static_cast<std::uint32_t *>(bits);
    m_width = width;
    m_height = height;
    std::fill_n(m_bits, size_t(width) * size_t(height), 0x00FFFFFFu);
    InvalidateRect(handle(), nullptr, FALSE);
}

void PictureBox::showPicture(int width, int height, const std::uint32_t *pixels)
{
    const BITMAPINFO info = topDownBitmap(width, height);
    // COLORONCOLOR drops or repeats rows and columns instead of blending them; the source is
    // stretched onto the whole m_width x m_height.
    SetStretchBltMode(m_dc.get(), COLORONCOLOR);
    StretchDIBits(m_dc.get(), 0, 0, m_width, m_height, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    repaintNow();
}

void PictureBox::showNotice(std::wstring_view text, HFONT font, COLORREF colour)
{
    RECT area{0, 0, m_width, m_height};
    FillRect(m_dc.get(), &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        // The font is selected only for this block, so the context has its own back before the
        // repaint.
        const ScopedSelectObject selected(m_dc.get(), font);
        SetTextColor(m_dc.get(), colour);
        SetBkMode(m_dc.get(), TRANSPARENT);
        DrawTextW(m_dc.get(), text.data(), static_cast<int>(text.size()), &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_RTLREADING);
    }
    repaintNow();
}

std::uint32_t PictureBox::pixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // GdiFlush lets GDI drawing still pending reach the bits before they are read; the top byte is
    // masked off. Outside the picture, or before reset, the answer is 0.
    GdiFlush();
    return m_bits[size_t(y) * size_t(m_width) + size_t(x)] & 0x00FFFFFFu;
}

void PictureBox::repaintNow()
{
    // RDW_UPDATENOW paints before returning, so the change shows even while the caller keeps the
    // thread busy.
    RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT PictureBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const ScopedPaint dc(handle());
        if (m_dc)
            BitBlt(dc, 0, 0, m_width, m_height, m_dc.get(), 0, 0, SRCCOPY);
        return 0;
    }
    case WM_ERASEBKGND:
        // Erasing is skipped: the paint copies the picture over the box.
        return TRUE;
    case WM_LBUTTONDBLCLK:
        if (m_doubleClicked)
            m_doubleClicked();
        return 0;
    default:
        return defaultProcedure(message, wParam, lParam);
    }
}

} // namespace platform::win32
