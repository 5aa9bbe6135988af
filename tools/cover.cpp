/*
 * Draws a book cover procedurally. The constructor fixes the colours and every layout edge from
 * the id, the seed and the size. pixel() then works out the colour of any single point from those
 * fields alone, giving the plate first place, then the frame, then the band, then the background.
 * rgbRow and greyRow walk one row through pixel(), so rows can be asked for in any order and no
 * bitmap is kept. digitInk maps a point inside the plate onto the dot font, and no field changes
 * after construction.
 */
#include "cover.h"

#include "seededrandom.h"

#include <algorithm>
#include <cstdio>

namespace tools {
namespace {

// A 5 x 7 dot font for the digits; bit 4 is the leftmost dot.
constexpr unsigned char kDigitFont[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// textDots in the constructor subtracts the one trailing gap dot that the last digit's advance
// would leave.
constexpr int kGlyphAdvance = 6; // one dot between digits

constexpr unsigned char kFrame[3] = {214, 178, 74};
constexpr unsigned char kInk[3] = {30, 30, 40};

// Deep cover colours that the frame and the white plate stand out on.
constexpr unsigned char kCoverColours[][3] = {
    {120, 24, 36}, {22, 58, 110}, {24, 92, 58}, {88, 40, 110},
    {140, 70, 20}, {20, 96, 104}, {60, 60, 66}, {110, 30, 80},
};

} // namespace

// Clamping both sizes to 1 keeps every later division and layout edge meaningful even for a 0 or
// negative request.
Cover::Cover(int id, int width, int height, std::uint64_t seed)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1))
{
    // The id is cast to uint32 before widening, so a negative id does not sign-extend. Multiplying
    // by an odd constant gives each id its own starting state for the same seed.
    SeededRandom random(seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ULL));
    // below() needs a positive bound, which the fixed table of eight colours provides.
    const auto &colour = kCoverColours[random.below(static_cast<int>(std::size(kCoverColours)))];
    m_background = {colour[0], colour[1], colour[2]};
    // Moves each channel two thirds of the way to white, for example 120 becomes (120 + 510) / 3 =
    // 210 and 24 becomes 178.
    m_band = {static_cast<unsigned char>((colour[0] + 255 * 2) / 3),
              static_cast<unsigned char>((colour[1] + 255 * 2) / 3),
              static_cast<unsigned char>((colour[2] + 255 * 2) / 3)};

    // snprintf returns the length of the formatted id. Any int, "-2147483648" included, needs at
    // most 11 characters plus the terminator, so the count matches what was stored. A negative
    // return from a formatting error is treated as no digits.
    m_digitCount = std::snprintf(m_digits, sizeof m_digits, "%i", id);
    if (m_digitCount < 0)
        m_digitCount = 0;

    // For 120 x 160 the shorter side is 120, giving inset 6 and thickness 2. The band covers rows
    // 28 to 43 (160 * 18 / 100 = 28, 160 * 28 / 100 = 44, exclusive).
    const int shorter = std::min(m_width, m_height);
    m_frameInset = shorter / 20;
    m_frameThickness = std::max(1, shorter / 50);
    m_bandTop = m_height * 18 / 100;
    m_bandBottom = m_height * 28 / 100;

    const int textDots = std::max(1, m_digitCount * kGlyphAdvance - 1);
    // The digits may take at most 60% of the width and 12% of the height. For id 12345 at 120 x
    // 160, textDots is 29, so 72 / 29 = 2 and 19 / 7 = 2, and the scale is 2. The outer max keeps
    // at least one pixel per dot on tiny pictures.
    m_scale = std::max(1, std::min(m_width * 60 / 100 / textDots, m_height * 12 / 100 / kGlyphHeight));
    const int textWidth = textDots * m_scale;
    const int textHeight = kGlyphHeight * m_scale;
    // When the text is wider than the picture at scale 1, this goes negative, and the columns left
    // of zero are simply never asked for.
    m_textLeft = (m_width - textWidth) / 2;
    // Centres the text on the row at 58% of the height.
    m_textTop = m_height * 58 / 100 - textHeight / 2;
    const int margin = 2 * m_scale;
    m_plateLeft = m_textLeft - margin;
    m_plateRight = m_textLeft + textWidth + margin;
    m_plateTop = m_textTop - margin;
    m_plateBottom = m_textTop + textHeight + margin;
}

// dotX and dotY are computed before the range test. Integer division truncates toward zero, so x
// from m_textLeft - m_scale + 1 to m_textLeft - 1 would also give dot 0. The explicit x <
// m_textLeft and y < m_textTop checks reject those points.
bool Cover::digitInk(int x, int y) const
{
    const int dotX = (x - m_textLeft) / m_scale;
    const int dotY = (y - m_textTop) / m_scale;
    if (x < m_textLeft || y < m_textTop || dotY >= kGlyphHeight)
        return false;
    const int glyph = dotX / kGlyphAdvance;
    // Column 5 of each 6-dot advance is the gap between digits and carries no ink.
    const int column = dotX % kGlyphAdvance;
    if (glyph >= m_digitCount || column >= kGlyphWidth)
        return false;
    const char digit = m_digits[glyph];
    // Only a leading minus from a negative id reaches this branch. It is drawn as the whole middle
    // row (dotY 3) of its cell.
    if (digit < '0' || digit > '9')
        return digit == '-' && dotY == kGlyphHeight / 2;
    // Bit 4 is the leftmost dot, so column 0 shifts right by 4 and column 4 by 0.
    return (kDigitFont[digit - '0'][dotY] >> (kGlyphWidth - 1 - column)) & 1;
}

// The plate test comes first, so the white plate covers any frame or band it overlaps.
Cover::Rgb Cover::pixel(int x, int y) const
{
    if (x >= m_plateLeft && x < m_plateRight && y >= m_plateTop && y < m_plateBottom)
        return digitInk(x, y) ? Rgb{kInk[0], kInk[1], kInk[2]} : Rgb{255, 255, 255};
    // The frame: a band of m_frameThickness pixels, m_frameInset from the edges.
    const int left = x - m_frameInset, right = m_width - 1 - m_frameInset - x;
    const int top = y - m_frameInset, bottom = m_height - 1 - m_frameInset - y;
    // nearest is the distance to the closest side of the rectangle inset by m_frameInset, and it
    // is negative outside that rectangle. With inset 6 and thickness 2, x = 6 and x = 7 are frame,
    // x = 8 is not, and x = 3 gives -3 and stays background.
    const int nearest = std::min(std::min(left, right), std::min(top, bottom));
    if (nearest >= 0 && nearest < m_frameThickness)
        return {kFrame[0], kFrame[1], kFrame[2]};
    // Requiring nearest >= m_frameThickness keeps the band inside the frame, so the margin outside
    // the frame keeps the background colour.
    if (y >= m_bandTop && y < m_bandBottom && nearest >= m_frameThickness)
        return m_band;
    return m_background;
}

// The loop stops at the width or when out cannot hold another full triple, so a short span gets a
// partial row without error. y is not range-checked; rows outside the picture come out as
// background.
void Cover::rgbRow(int y, std::span<unsigned char> out) const
{
    for (int x = 0; x < m_width && 3 * static_cast<size_t>(x) + 2 < out.size(); ++x) {
        const Rgb colour = pixel(x, y);
        out[3 * static_cast<size_t>(x)] = colour.r;
        out[3 * static_cast<size_t>(x) + 1] = colour.g;
        out[3 * static_cast<size_t>(x) + 2] = colour.b;
    }
}

// Uses the usual luma weights in thousandths. White gives 255000 / 1000 = 255, so the result fits
// in a byte.
void Cover::greyRow(int y, std::span<unsigned char> out) const
{
    for (int x = 0; x < m_width && static_cast<size_t>(x) < out.size(); ++x) {
        const Rgb colour = pixel(x, y);
        out[static_cast<size_t>(x)] =
            static_cast<unsigned char>((299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000);
    }
}

} // namespace tools
