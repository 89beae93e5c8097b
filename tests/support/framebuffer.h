// Looking at the graphics screen in tests: a hash of its pixels, a text picture of it
// (one quadrant-block character per 2 x 2 pixels) for golden files, and a PBM file of
// it with each row doubled (the screen's 4:3 look) when ZB_FRAME_DIR names a folder.
#pragma once

#include <cstdint>
#include <string>

namespace zb::test {

uint64_t FramebufferHash(int firstRow = 0, int lastRow = 199);  // pixel rows, top to bottom
std::string FramebufferText();
// Pixels of a rectangle as rows of '#' (lit) and '.' (dark), rows ended by '\n'.
std::string PixelRows(int x1, int y1, int x2, int y2);
void DumpFramebuffer(const std::string& name);

}  // namespace zb::test
