// Showing the graphics screen outside the program: whether this terminal can show it at
// all, and saving it as a picture.
#pragma once

#include <string>
#include <string_view>

namespace zb {

bool GraphicsAvailable();  // a way to show pixels or braille exists
// Writes PRINTS/<budget>-<date>-<time>.png; returns its path relative to the data
// directory, or "" on failure.
std::string SaveGraphicsPng(std::string_view budgetName);

}  // namespace zb
