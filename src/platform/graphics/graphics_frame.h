// The graphics screen: a 640 x 200 one-bit framebuffer and, over it, the 80 x 25 grid
// of 8 x 8 cells where text written in graphics mode sits. The drawing operations
// (graphics.h) fill it; the presentation (graphics_present.h) shows it in the terminal
// or saves it as a picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zb {

constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 200;

struct GraphicsFrame {
    bool active = false;  // graphics mode is on; the text page is not shown meanwhile
    std::array<uint8_t, kGraphicsWidth * kGraphicsHeight> pixels{};  // 0 or 1, row by row
    std::array<uint8_t, 80 * 25> text{};  // code page 437 character per cell, 0 where none
    bool changed = false;                 // drawn on since it was last presented

    bool Lit(int x, int y) const {
        return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight &&
               pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] != 0;
    }
};

extern GraphicsFrame graphicsFrame;

}  // namespace zb
