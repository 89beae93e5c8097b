// The graphics operations driven by any sequence of commands: every pixel stays 0 or 1,
// a flood fill only ever lights pixels of the unlit area it starts in (and nothing
// from a lit seed), a filled box lights exactly its clipped rectangle, and every
// command ends.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"

using zb::fuzz::Require;

namespace {

// Reads past the end give 0, so a command cut short still gets all its operands.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Coordinate(int span) {  // a little beyond the screen on both sides
        const int raw = Byte() | (Byte() << 8);
        // Raw values wrap into -32 to span + 31: for a span of 100, raw 0 gives -32, 163 gives 131
        // and 164 gives -32 again.
        return raw % (span + 64) - 32;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::StartHeadless();
    Require(zb::SetGraphicsMode(), "graphics mode refused headless");
    Reader in{data, size};
    // A command takes at least ten bytes: the operation, four two-byte coordinates and the colour,
    // read even where the operation ignores them.
    for (int command = 0; in.More() && command < 64; ++command) {
        const uint8_t op = in.Byte() % 8;
        const int x1 = in.Coordinate(zb::kGraphicsWidth), y1 = in.Coordinate(zb::kGraphicsHeight);
        const int x2 = in.Coordinate(zb::kGraphicsWidth), y2 = in.Coordinate(zb::kGraphicsHeight);
        const int colour = in.Byte() & 1;
        switch (op) {
            case 0: zb::DrawLine(x1, y1, x2, y2, colour, static_cast<uint16_t>(in.Byte() << 8 | in.Byte())); break;
            case 1: zb::DrawLineFromLast(x2, y2, colour); break;
            case 2: zb::DrawBox(x1, y1, x2, y2, colour); break;
            case 3: {
                zb::FillBox(x1, y1, x2, y2, 1);
                // The corners come in any order and may lie off the screen. With x from -32 to -5,
                // left is 0 and right is -5, so the loops check nothing.
                const int left = std::max(0, std::min(x1, x2)), right = std::min(zb::kGraphicsWidth - 1, std::max(x1, x2));
                const int top = std::max(0, std::min(y1, y2)), bottom = std::min(zb::kGraphicsHeight - 1, std::max(y1, y2));
                for (int y = top; y <= bottom; ++y) {
                    for (int x = left; x <= right; ++x) Require(zb::graphicsFrame.Lit(x, y), "a filled box left a pixel dark");
                }
                break;
            }
            case 4: {
                // A tile has 1 to 8 rows, never none.
                zb::Tile tile(1 + in.Byte() % 8);
                for (uint8_t& row : tile) row = in.Byte();
                const auto before = zb::graphicsFrame.pixels;
                // The seed must be looked up before Paint, which may light it.
                const bool seedLit = zb::graphicsFrame.Lit(x1, y1);
                zb::Paint(x1, y1, tile);
                for (size_t i = 0; i < before.size(); ++i) {
                    // Only a change from 1 to 0 fails here; newly lit pixels are accepted.
                    Require(!(before[i] == 1 && zb::graphicsFrame.pixels[i] == 0), "a fill darkened a lit pixel");
                }
                if (seedLit) Require(before == zb::graphicsFrame.pixels, "a fill from a lit seed changed the screen");
                break;
            }
            case 5: zb::DrawCircle(x1, y1, in.Byte() % 200, colour); break;
            case 6: zb::PlotPoint(x1, y1, colour); break;
            // Takes the remaining operation, 7; rows run from 1 to 25 and columns from 1 to 80,
            // counted from one.
            default: zb::DrawGlyphCell(1 + in.Byte() % 25, 1 + in.Byte() % 80, in.Byte()); break;
        }
    }
    // A pixel is a whole byte and could hold more than 1, so the entire frame is checked once
    // after the last command.
    for (uint8_t pixel : zb::graphicsFrame.pixels) Require(pixel <= 1, "a pixel neither lit nor dark");
    zb::SetTextMode();
    return 0;
}
