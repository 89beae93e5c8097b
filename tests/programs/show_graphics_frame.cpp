// Shows a hand-made graphics screen on the real terminal, for the end-to-end tests:
// a text page, then the graphics screen until a key, then the text page again until a
// key. `show_graphics_frame [sixel|kitty|iterm|text]`.
#include <string>

#include "platform/graphics_frame.h"
#include "platform/graphics_present.h"
#include "platform/platform.h"

namespace {

using namespace zb;

void Lit(int x, int y) { graphicsFrame.pixels[static_cast<size_t>(y * kGraphicsWidth + x)] = 1; }

// A label in the text grid, each cell with a few lit pixels as its glyph would have.
void Label(int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = column - 1 + static_cast<int>(i);
        graphicsFrame.text[static_cast<size_t>((row - 1) * 80 + c)] = static_cast<uint8_t>(text[i]);
        if (text[i] != ' ') Lit(c * 8 + 3, (row - 1) * 8 + 3);
    }
}

void DrawChart() {
    for (int x = 75; x <= 595; ++x) Lit(x, 91), Lit(x, 175);
    for (int y = 91; y <= 175; ++y) Lit(75, y), Lit(595, y);
    for (int i = 0; i < 70; ++i) Lit(80 + 7 * i, 170 - i);
    for (int y = 120; y < 170; ++y)
        for (int x = 300; x < 340; ++x) Lit(x, y);
    Label(11, 9, "1992 BUDGET OVERVIEW.");
    Label(23, 1, " Week:-");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (auto protocol = GraphicsProtocolNamed(argv[1])) SetGraphicsChoice(*protocol);
    }
    StartTerminal();
    ClearScreen();
    SetCursor(1, 1);
    WriteText("The text page, row 1.", false);
    SetCursor(25, 1);
    WriteText("The text page, row 25.", false);
    FlushScreen();
    DrawChart();
    graphicsFrame.active = true;
    graphicsFrame.changed = true;
    NextKey();
    graphicsFrame.active = false;
    NextKey();
    StopTerminal();
    return 0;
}
