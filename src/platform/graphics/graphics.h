// The graphics screen's operations: switching between the text page and the 640 x 200
// one-bit graphics mode, and drawing into graphicsFrame (graphics_frame.h). Coordinates
// outside the screen are clipped. Colour 1 lights a pixel, 0 darkens it.
//
// Text written while graphics mode is on (WriteText, ClearScreen and the cursor of
// platform.h) is drawn into the framebuffer on the 80 x 25 grid of 8 x 8 cells; each
// character written fills its whole cell and is recorded in the frame's text grid, and
// drawing over a cell afterwards drops that record. The text page is left as it was.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zb {

constexpr int kDefaultColour = 1;

// Tiles for Paint: one byte per pixel row, most significant bit leftmost, repeated
// from the top left corner of the screen.
using Tile = std::vector<uint8_t>;

struct GraphicsDevice {
    int lastX = 0;  // the last point: where a line "from the last point" starts
    int lastY = 0;
    bool headlessUnavailable = false;  // headless mode: act as a terminal that cannot show graphics
};

extern GraphicsDevice graphicsDevice;

// Enters graphics mode on a cleared screen; false (and text mode stays) when there is
// no way to show graphics here.
bool SetGraphicsMode();
void SetTextMode();
bool InGraphicsMode();

// Clears every pixel and the text grid (ClearScreen does this in graphics mode).
void ClearGraphics();

void PlotPoint(int x, int y, int colour = kDefaultColour);
// A line; the dash pattern's bits are used from bit 15 down, one per pixel from the
// first point, again from bit 15 after bit 0; a pixel whose bit is 0 is left as it is.
void DrawLine(int x1, int y1, int x2, int y2, int colour = kDefaultColour, uint16_t dash = 0xFFFF);
void DrawLineFromLast(int x, int y, int colour = kDefaultColour, uint16_t dash = 0xFFFF);
void DrawBox(int x1, int y1, int x2, int y2, int colour = kDefaultColour);   // outlined
void FillBox(int x1, int y1, int x2, int y2, int colour = kDefaultColour);   // filled
// Flood fill from the seed through the unlit pixels side by side with it (up, down,
// left, right), bounded by lit pixels and the screen's edge; each pixel reached takes
// the tile's pixel. A lit seed fills nothing.
void Paint(int x, int y, const Tile& tile);
// A circle on this screen, whose pixels are 2.4 times as tall as wide (640 x 200 on a
// 4:3 display): radius r pixels across, r x 5 / 12 pixels up and down, so it looks round.
void DrawCircle(int x, int y, int radius, int colour = kDefaultColour);

// One character of text on the graphics screen (row 1-25, column 1-80), for WriteText.
void DrawGlyphCell(int row, int column, uint8_t character);

}  // namespace zb
