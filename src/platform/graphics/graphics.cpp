/*
 * Draws into the shared one-bit graphicsFrame: points, lines, boxes, circles and pattern fills set
 * pixels through SetPixel, which clips, drops the text record of a changed cell and raises the
 * changed flag. DrawGlyphCell and ClearGraphics write the arrays directly and raise the flag
 * themselves. The point, line, box and circle calls also leave a last point in graphicsDevice,
 * from which DrawLineFromLast starts. SetGraphicsMode clears the frame and centres that point
 * before it marks the mode active; the drawing calls do not check the mode themselves.
 */
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/graphics_frame.h"
#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"

namespace zb {

GraphicsDevice graphicsDevice;

namespace {

#include "platform/glyph_rows.inc"

bool OnScreen(int x, int y) { return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight; }

// Needs an on-screen point: x equal to the width would silently address the first pixel of the
// next row.
size_t PixelIndex(int x, int y) { return static_cast<size_t>(y * kGraphicsWidth + x); }

// Sets one pixel; a cell whose pixels change no longer shows the character written there.
void SetPixel(int x, int y, int colour) {
    if (!OnScreen(x, y)) return;
    const uint8_t value = colour != 0 ? 1 : 0;
    uint8_t& pixel = graphicsFrame.pixels[PixelIndex(x, y)];
    // Redrawing a pixel in the colour it already has keeps the cell's character and asks for no
    // new display.
    if (pixel == value) return;
    pixel = value;
    // Pixel (17, 9) lies in cell row 1, column 2, counted from 0, so entry 82 is cleared.
    graphicsFrame.text[static_cast<size_t>((y / 8) * kScreenColumns + x / 8)] = 0;
    graphicsFrame.changed = true;
}

void SetLastPoint(int x, int y) {
    graphicsDevice.lastX = x;
    graphicsDevice.lastY = y;
}

}  // namespace

bool SetGraphicsMode() {
    // Tested before anything is touched, so a refusal leaves the frame and the last point as they
    // were.
    if (IsHeadless() ? graphicsDevice.headlessUnavailable : !GraphicsAvailable()) return false;
    ClearGraphics();
    SetLastPoint(kGraphicsWidth / 2, kGraphicsHeight / 2);
    graphicsFrame.active = true;
    return true;
}

void SetTextMode() {
    if (!graphicsFrame.active) return;
    graphicsFrame.active = false;
    graphicsFrame.changed = true;  // the text page is to be shown again
}

bool InGraphicsMode() { return graphicsFrame.active; }

void ClearGraphics() {
    graphicsFrame.pixels.fill(0);
    graphicsFrame.text.fill(0);
    graphicsFrame.changed = true;
}

void PlotPoint(int x, int y, int colour) {
    SetPixel(x, y, colour);
    SetLastPoint(x, y);
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t dash) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    // Bresenham's method with dy held negative, so one error term serves all directions. From (0,
    // 0) to (4, 2) it starts at 2 and visits (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int error = dx + dy;
    int bit = 15;
    for (int x = x1, y = y1;;) {
        if (dash & (1u << bit)) SetPixel(x, y, colour);
        // Advances for skipped and clipped pixels too, so the pattern stays tied to the first
        // point.
        bit = bit == 0 ? 15 : bit - 1;
        // Tested after plotting, so the end point is included and a line with equal ends is one
        // pixel.
        if (x == x2 && y == y2) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    SetLastPoint(x2, y2);
}

void DrawLineFromLast(int x, int y, int colour, uint16_t dash) {
    DrawLine(graphicsDevice.lastX, graphicsDevice.lastY, x, y, colour, dash);
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int x = left; x <= right; ++x) {
        SetPixel(x, top, colour);
        SetPixel(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        SetPixel(left, y, colour);
        SetPixel(right, y, colour);
    }
    SetLastPoint(x2, y2);
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
    // Clamping first keeps the loops within the screen; a box wholly outside gives an empty range.
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kGraphicsWidth - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kGraphicsHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) SetPixel(x, y, colour);
    }
    SetLastPoint(x2, y2);
}

void Paint(int x, int y, const Tile& tile) {
    // OnScreen must come first, as it guards the pixel lookup. The last point is not moved by a
    // fill.
    if (!OnScreen(x, y) || graphicsFrame.Lit(x, y) || tile.empty()) return;
    // First the whole region as the screen stood, then the tile over it: the tile's own
    // lit pixels must not bound the fill while it spreads.
    std::vector<uint8_t> reached(graphicsFrame.pixels.size(), 0);
    std::vector<std::pair<int, int>> pending{{x, y}};
    std::vector<std::pair<int, int>> region;
    reached[PixelIndex(x, y)] = 1;
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        region.emplace_back(px, py);
        const std::pair<int, int> sides[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (auto [sx, sy] : sides) {
            if (!OnScreen(sx, sy) || reached[PixelIndex(sx, sy)] || graphicsFrame.Lit(sx, sy)) continue;
            // Marked when queued, not when taken out, so no pixel enters the list twice.
            reached[PixelIndex(sx, sy)] = 1;
            pending.emplace_back(sx, sy);
        }
    }
    for (auto [px, py] : region) {
        // Screen coordinates pick the tile bit, so separate fills line up. With a 3-byte tile,
        // pixel (10, 7) takes byte 1, bit 5.
        const uint8_t row = tile[static_cast<size_t>(py) % tile.size()];
        SetPixel(px, py, (row >> (7 - px % 8)) & 1);
    }
}

// The nearest whole number of a value not below zero, halves up (std::lround there),
// with no math library: the fraction left after truncation is exact.
static int RoundedUp(double value) {
    const double whole = static_cast<double>(static_cast<long>(value));
    return static_cast<int>(whole) + (value - whole >= 0.5 ? 1 : 0);
}

void DrawCircle(int x, int y, int radius, int colour) {
    if (radius < 0) return;
    // Each column of the outline and each row of it, so that neither the flat nor the
    // steep parts have gaps.
    const double across = radius, upDown = radius * 5.0 / 12.0;
    for (int dx = -radius; dx <= radius; ++dx) {
        // Radius 0 would divide zero by zero; with the guard it draws the single centre pixel.
        const double share = radius == 0 ? 0.0 : static_cast<double>(dx) / across;
        const int dy = RoundedUp(upDown * std::sqrt(std::max(0.0, 1.0 - share * share)));
        SetPixel(x + dx, y + dy, colour);
        SetPixel(x + dx, y - dy, colour);
    }
    const int rows = static_cast<int>(upDown);  // not below zero: the whole part
    for (int dy = -rows; dy <= rows; ++dy) {
        const double share = upDown == 0 ? 0.0 : dy / upDown;
        // For radius 12, upDown is 5; at dy 3 the share is 0.6, giving 9.6, so dx is 10.
        const int dx = RoundedUp(across * std::sqrt(std::max(0.0, 1.0 - share * share)));
        SetPixel(x + dx, y + dy, colour);
        SetPixel(x - dx, y + dy, colour);
    }
    SetLastPoint(x, y);
}

void DrawGlyphCell(int row, int column, uint8_t character) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
    const int left = (column - 1) * 8, top = (row - 1) * 8;
    for (int r = 0; r < 8; ++r) {
        const uint8_t bits = kGlyphRows[character][r];
        // Unlit glyph bits darken their pixels, so earlier drawing in the cell disappears.
        for (int c = 0; c < 8; ++c) graphicsFrame.pixels[PixelIndex(left + c, top + r)] = (bits >> (7 - c)) & 1;
    }
    graphicsFrame.text[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)] = character;
    graphicsFrame.changed = true;
}

}  // namespace zb
