// The bytes that bring a terminal from the page it shows to a new page: only the cells
// that differ are sent, the cursor is moved only where the next cell is not already
// under it, an attribute is sent only when it changes, and nothing is reset at the end
// (the next present starts from the attribute the terminal is left in). The control
// sequences come from the terminal's description, so the renderer itself is a plain
// function over two pages, testable without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zb {

// The capabilities the renderer uses, as the terminal description spells them (empty
// when the terminal lacks one). Parameterised ones hold the unexpanded template.
struct TerminalCaps {
    std::string cursorAddress;   // cup: row %p1, column %p2 (0-based)
    std::string exitAttributes;  // sgr0
    std::string foreground;      // setaf: colour %p1
    std::string background;      // setab
    std::string bold, blink, reverse, underline, invisible;
    std::string eraseCharacters;  // ech: %p1 blanks from the cursor, the cursor stays
    bool backColourErase = false;  // bce: erased cells take the current background
    bool autoMargins = false;      // am: writing the last column wraps
    bool eatNewlineGlitch = false; // xenl: the wrap waits for the next character
    bool utf8 = true;              // glyphs as UTF-8, else the ASCII stand-ins
    int colours = 0;               // 0 (none), 8 or 16 and more
};

constexpr int kRenderRows = 25;
constexpr int kRenderColumns = 80;
constexpr int kRenderBytes = kRenderRows * kRenderColumns * 2;
// Character and attribute byte per cell, row by row, as in the platform's text page.
using RenderPage = std::array<uint8_t, kRenderBytes>;

// What the renderer knows of the terminal between presents.
struct RenderState {
    RenderPage shown{};        // the page the terminal shows
    bool valid = false;        // false: the terminal shows something else (a full redraw follows)
    bool monochrome = false;   // the look the shown page was drawn in
    int attribute = -1;        // the attribute in force at the terminal; -1 unknown
    int row = -1, column = -1; // where the terminal's cursor is; -1 unknown
};

// Appends to `out` the bytes that turn the shown page into `page` (all cells when the
// state is not valid or the look changed) and updates the state.
void RenderChanges(const TerminalCaps& caps, const uint8_t* page, bool monochrome, RenderState& state,
                   std::string& out);

// Appends the cursor movement to a cell (0-based), when the cursor is not there.
void RenderCursorTo(const TerminalCaps& caps, int row, int column, RenderState& state, std::string& out);

// A capability template with up to two integer parameters filled in, padding removed.
std::string ExpandCapability(const std::string& capability, int p1 = 0, int p2 = 0);

}  // namespace zb
