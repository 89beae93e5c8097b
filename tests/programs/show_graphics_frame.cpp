// Shows a hand-made graphics screen on the real terminal, for the end-to-end tests:
// a text page, then the graphics screen until a key, then the text page again until a
// key. `show_graphics_frame [sixel|kitty|iterm|text]`.
#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"
#include "programs/demo_frame.h"

int main(int argc, char** argv) {
    using namespace zb;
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
    test::DrawDemoFrame(graphicsFrame);
    graphicsFrame.active = true;
    graphicsFrame.changed = true;
    NextKey();
    graphicsFrame.active = false;
    NextKey();
    StopTerminal();
    return 0;
}
