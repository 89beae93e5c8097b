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

// How the delays a description writes into its strings ("$<5>", "$<2*>", "$<20/>") are
// honoured, as tputs does: with pad characters where the terminal has no flow control
// (or the delay is mandatory) and the line runs at least at the padding baud rate;
// dropped otherwise. Never sent as text.
struct Padding {
    bool flowControl = true;   // xon: the terminal holds the line itself
    int baudRate = 0;          // the line's output speed in bits per second (0: unknown)
    int paddingBaudRate = -1;  // pb: below this speed no padding is needed; -1: always
    char padCharacter = '\0';  // pad
};

// The capabilities the renderer uses, as the terminal description spells them (empty
// when the terminal lacks one). Parameterised ones hold the unexpanded template; the
// others are ready to send (their delays honoured by the padding rule).
struct TerminalCaps {
    std::string cursorAddress;   // cup: row %p1, column %p2 (0-based)
    std::string exitAttributes;  // sgr0
    std::string foreground;      // setaf: colour %p1
    std::string background;      // setab
    std::string bold, blink, reverse, underline;
    std::string eraseCharacters;  // ech: %p1 blanks from the cursor, the cursor stays
    bool backColourErase = false;  // bce: erased cells take the current background
    bool autoMargins = false;      // am: writing the last column wraps
    bool eatNewlineGlitch = false; // xenl: the wrap waits for the next character
    bool utf8 = true;              // glyphs as UTF-8, else the ASCII stand-ins
    int colours = 0;               // 0 (none), 8 or 16 and more
    Padding padding;
};

// Makes the named description of the terminfo database the one in force (the
// terminal's own is read when curses starts); false when it is not installed.
bool UseDescriptionNamed(const std::string& name);
// The capabilities of the terminal description in force.
// Without colour the monochrome look is drawn in the terminal's own colours.
TerminalCaps CapabilitiesOfDescription(bool utf8, bool withColour);
// A string capability of the description in force ready to send, or empty when absent.
std::string DescriptionString(const char* name, const Padding& padding);
// The padding rule of the description in force, on a line of the given speed.
Padding DescriptionPadding(int baudRate);
// Whether the renderer can draw the page on this terminal: it needs cursor addressing.
bool CanShowPage(const TerminalCaps& caps);
// The plain message for a terminal that cannot show the page (TERM names it).
std::string UnusableTerminalMessage(const std::string& term);
// What a terminal smaller than the page shows instead (lines ended by CR LF): the size
// needed and the size it has, the key that asks the terminal to grow, how to resize by
// hand and the key that ends the program; growRefused: the terminal did not grow when
// asked.
std::string EnlargeNotice(int width, int height, bool growRefused = false);

// What puts the user's own cursor shape back on leaving, from the description's Ss (as
// expanded for one style) and Se: where the cursor styles are DECSCUSR (ESC [ n SP q),
// style 0, the terminal's own default, whatever style Se names (xterm's is a steady
// block); a reset of another form as it stands; nothing where the styles were never set.
std::string CursorStyleReset(const std::string& styleExpanded, const std::string& reset);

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

// A cell whose foreground is its background shows nothing but the background.
bool HiddenByColours(uint8_t attribute);
// The page as it looks: each cell hidden by its colours a blank in its background's look
// (on a monochrome display a white background is reverse video), the rest as they are.
void ShowHiddenCellsAsBlanks(const uint8_t* page, RenderPage& shown);

// Appends to `out` the bytes that turn the shown page into `page` (all cells when the
// state is not valid or the look changed) and updates the state. Cells hidden by their
// colours are sent as blanks, so that every terminal shows what the page shows.
void RenderChanges(const TerminalCaps& caps, const uint8_t* page, bool monochrome, RenderState& state,
                   std::string& out);

// Appends the cursor movement to a cell (0-based), when the cursor is not there.
void RenderCursorTo(const TerminalCaps& caps, int row, int column, RenderState& state, std::string& out);

// A capability template with up to two integer parameters filled in, its delays turned
// into pad characters or dropped by the padding rule.
std::string ExpandCapability(const std::string& capability, int p1 = 0, int p2 = 0, const Padding& padding = {});
// The delays of an expanded string honoured by the padding rule. A "$<" that is no
// well-formed delay stays as it is.
std::string ApplyPadding(const std::string& expanded, const Padding& padding);

}  // namespace zb
