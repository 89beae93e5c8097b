// The hand-made graphics screen the end-to-end tests show: a box, a rising line, a
// solid block and two labels, each label cell with a few lit pixels as a glyph has.
#pragma once

#include <string>

#include "platform/graphics/graphics_frame.h"

namespace zb::test {

inline void DrawDemoFrame(GraphicsFrame& frame) {
    auto lit = [&frame](int x, int y) { frame.pixels[static_cast<size_t>(y * kGraphicsWidth + x)] = 1; };
    auto label = [&](int row, int column, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const int c = column - 1 + static_cast<int>(i);
            frame.text[static_cast<size_t>((row - 1) * 80 + c)] = static_cast<uint8_t>(text[i]);
            if (text[i] != ' ') lit(c * 8 + 3, (row - 1) * 8 + 3);
        }
    };
    for (int x = 75; x <= 595; ++x) lit(x, 91), lit(x, 175);
    for (int y = 91; y <= 175; ++y) lit(75, y), lit(595, y);
    for (int i = 0; i < 70; ++i) lit(80 + 7 * i, 170 - i);
    for (int y = 120; y < 170; ++y)
        for (int x = 300; x < 340; ++x) lit(x, y);
    label(11, 9, "1992 BUDGET OVERVIEW.");
    label(23, 1, " Week:-");
}

}  // namespace zb::test
