// What the two views of the presentations share: the tiles and dash patterns, text at a
// place on the graphics screen, and the menu of function keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "util/screen.h"

namespace zb {

inline const Tile kAreaDots = {128, 0, 170, 0, 128, 0};
inline const Tile kGroundDots = {0, 0, 0, 170, 0, 0, 0, 0};
inline const Tile kHatchA = {17, 34, 68, 136};
inline const Tile kHatchB = {136, 68, 34, 17};
constexpr uint16_t kDashed = 26214;  // 0110 repeated
constexpr uint16_t kThinned = 43690;  // 1010 repeated: every other pixel

constexpr char kRightTriangle = 16;

void WriteGraphicsText(int row, int column, std::string_view text);

struct MenuLine {
    int column;
    std::string text;  // 30 characters, blank-padded
};
MenuLine MakeMenuLine(int column, std::string_view text);

// Shows the menu and waits for a key for the view; F1 (help), F9 (save the picture) and
// F10 (hide the menu until the next key) are dealt with here and the menu shown again.
Key AskMenuKey(const std::vector<MenuLine>& lines);

}  // namespace zb
