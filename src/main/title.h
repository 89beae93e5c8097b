// The title animation played once at program start: an emblem and a line of shaded
// lettering revealed cell by cell in random order, every cell exactly once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zb {

constexpr int kLogoLines = 12;
constexpr int kLogoWidth = 54;
constexpr int kLogoCells = 76;   // 21 emblem cells and 55 lettering cells
constexpr int kEmblemCells = 21;

// The twelve logo lines as code page 437 text, each cut to 54 characters: lines 1-7
// the emblem, lines 8-12 the lettering.
std::array<std::string, kLogoLines> LogoLines();

// Where a cell is drawn: its logo line (1-12), first position in the line (1-based),
// length, and screen row and column.
struct LogoCell {
    int line, position, length, row, column;
};
LogoCell LogoCellPlace(int cell);

// Reveals the logo on the cleared screen, drawing cells with the random fraction source
// until all 76 are shown; returns the cells in the order they were shown.
std::vector<int> RevealLogo(const std::function<double()>& randomFraction);

// The whole animation: clear, seed from the clock, reveal, pause, clear.
void TitleAnimation();

}  // namespace zb
