#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"
#include "support/framebuffer.h"

namespace zb {
namespace {

using test::PixelRows;

struct GraphicsScreen {
    GraphicsScreen() {
        StartHeadless();
        EXPECT_TRUE(SetGraphicsMode());
    }
    ~GraphicsScreen() { StartHeadless(); }
};

std::string DarkRows(int width, int height) {
    std::string rows;
    for (int y = 0; y < height; ++y) rows += std::string(static_cast<size_t>(width), '.') + "\n";
    return rows;
}

int LitCount() {
    int count = 0;
    for (uint8_t pixel : graphicsFrame.pixels) count += pixel;
    return count;
}

TEST(GraphicsLine, DashPatternsFromBit15AndDirection) {
    struct Case {
        int x1, y1, x2, y2, colour;
        uint16_t dash;
        const char* row;  // y 0, x 0 to 19, drawn over a dark row or (colour 0) a lit one
    } cases[] = {
        {0, 0, 19, 0, 1, 0xFFFF, "####################"},
        {0, 0, 19, 0, 1, 26214, ".##..##..##..##..##."},
        {0, 0, 19, 0, 1, 43690, "#.#.#.#.#.#.#.#.#.#."},
        {19, 0, 0, 0, 1, 43690, ".#.#.#.#.#.#.#.#.#.#"},  // the pattern starts at the first point
        {0, 0, 19, 0, 1, 0x8001, "#..............##..."},  // bit 0, then bit 15 again
        {0, 0, 19, 0, 0, 43690, ".#.#.#.#.#.#.#.#.#.#"},  // colour 0 thins a lit line
        {3, 0, 5, 0, 1, 0xFFFF, "...###.............."},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        if (c.colour == 0) DrawLine(0, 0, 19, 0);
        DrawLine(c.x1, c.y1, c.x2, c.y2, c.colour, c.dash);
        EXPECT_EQ(PixelRows(0, 0, 19, 0), std::string(c.row) + "\n") << c.x1 << "," << c.x2 << " " << c.dash;
    }
}

TEST(GraphicsLine, SlopesPointsAndTheLastPoint) {
    GraphicsScreen screen;
    PlotPoint(1, 1);              // colour by default 1
    DrawLineFromLast(7, 4);       // a shallow slope, one pixel per column
    DrawLineFromLast(7, 0, 1);    // then straight up from where it ended
    EXPECT_EQ(PixelRows(0, 0, 8, 4),
              ".......#.\n"
              ".#.....#.\n"
              "..##...#.\n"
              "....##.#.\n"
              "......##.\n");
    PlotPoint(7, 2, 0);
    EXPECT_FALSE(graphicsFrame.Lit(7, 2));
    // Off the screen nothing is drawn and nothing breaks; the visible part is.
    DrawLine(-10, 199, 700, 199);
    EXPECT_TRUE(graphicsFrame.Lit(0, 199));
    EXPECT_TRUE(graphicsFrame.Lit(639, 199));
}

TEST(GraphicsBox, OutlinedAndFilledFromAnyCorners) {
    struct Case {
        bool filled;
        int x1, y1, x2, y2;
        const char* rows;  // x 0 to 5, y 0 to 3
    } cases[] = {
        {false, 1, 0, 4, 3, ".####.\n.#..#.\n.#..#.\n.####.\n"},
        {false, 4, 3, 1, 0, ".####.\n.#..#.\n.#..#.\n.####.\n"},
        {true, 4, 0, 1, 2, ".####.\n.####.\n.####.\n......\n"},
        {false, 2, 1, 2, 1, "......\n..#...\n......\n......\n"},
        {true, -5, -5, 1, 1, "##....\n##....\n......\n......\n"},  // clipped at the edge
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        if (c.filled) {
            FillBox(c.x1, c.y1, c.x2, c.y2);
        } else {
            DrawBox(c.x1, c.y1, c.x2, c.y2);
        }
        EXPECT_EQ(PixelRows(0, 0, 5, 3), c.rows) << c.filled << " " << c.x1 << "," << c.y1;
    }
    GraphicsScreen screen;
    FillBox(0, 0, 639, 199);
    FillBox(1, 1, 638, 198, 0);
    EXPECT_EQ(LitCount(), 2 * 640 + 2 * 198);
}

TEST(GraphicsPaint, TileFillsTheRegionBoundedByLitPixels) {
    GraphicsScreen screen;
    DrawBox(8, 8, 17, 13);
    DrawLine(12, 8, 17, 13);  // a diagonal wall inside: the fill must not pass it
    Paint(9, 12, {0xFF, 0x55});
    EXPECT_EQ(PixelRows(8, 8, 17, 13),
              "##########\n"
              "##.#.#...#\n"  // odd rows take the tile's row 1, even rows its row 0
              "#######..#\n"
              "##.#.#.#.#\n"
              "##########\n"
              "##########\n");
    EXPECT_EQ(PixelRows(0, 0, 7, 7), DarkRows(8, 8)) << "outside the box nothing changed";
}

TEST(GraphicsPaint, ScreenEdgeBoundsAndALitSeedFillsNothing) {
    GraphicsScreen screen;
    Paint(320, 100, {0x80});  // the whole empty screen: one dot at every 8th column
    EXPECT_EQ(LitCount(), 80 * 200);
    EXPECT_TRUE(graphicsFrame.Lit(0, 0));
    EXPECT_TRUE(graphicsFrame.Lit(632, 199));
    EXPECT_FALSE(graphicsFrame.Lit(639, 199));
    Paint(0, 0, {0xFF});  // lit seed
    EXPECT_EQ(LitCount(), 80 * 200);
    Paint(1, 0, {0xFF});  // now the dotted columns bound a strip 7 pixels wide
    EXPECT_EQ(LitCount(), 80 * 200 + 7 * 200);
    EXPECT_FALSE(graphicsFrame.Lit(9, 199));
}

TEST(GraphicsPaint, TheTilesOwnDotsDoNotStopIt) {
    GraphicsScreen screen;
    DrawBox(0, 0, 20, 12);
    Paint(5, 5, {0x00, 0xFF});  // full lines on odd rows would wall off the seed's row
    int dark = 0;
    for (int y = 1; y <= 11; ++y) {
        for (int x = 1; x <= 19; ++x) dark += graphicsFrame.Lit(x, y) ? 0 : 1;
    }
    EXPECT_EQ(dark, 5 * 19) << "every even row inside stays dark, every odd row is filled";
    EXPECT_TRUE(graphicsFrame.Lit(10, 1));
    EXPECT_TRUE(graphicsFrame.Lit(10, 11));
}

TEST(GraphicsCircle, RadiiZeroOneAndTwoLookRoundOnTallPixels) {
    struct Case {
        int radius;
        const char* rows;  // x 0 to 6, y 0 to 4, centre (3, 2)
    } cases[] = {
        {0, ".......\n.......\n...#...\n.......\n.......\n"},
        {1, ".......\n.......\n..###..\n.......\n.......\n"},
        {2, ".......\n..###..\n.#...#.\n..###..\n.......\n"},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        DrawCircle(3, 2, c.radius);
        EXPECT_EQ(PixelRows(0, 0, 6, 4), c.rows) << c.radius;
    }
    // The income mark: a dark ring of radius 2, then a lit one of radius 1, on a line.
    GraphicsScreen screen;
    DrawLine(3, 0, 3, 4);
    DrawCircle(3, 2, 2, 0);
    DrawCircle(3, 2, 1, 1);
    EXPECT_EQ(PixelRows(0, 0, 6, 4), "...#...\n.......\n..###..\n.......\n...#...\n");
}

TEST(GraphicsMode, EntersClearedAndTextGoesOnTheGrid) {
    StartHeadless();
    SetCursor(1, 1);
    WriteText("page", false);
    ASSERT_TRUE(SetGraphicsMode());
    EXPECT_TRUE(graphicsFrame.active);
    EXPECT_EQ(LitCount(), 0);
    SetCursor(2, 79);
    WriteText("AB C", false);  // wraps to the next row like the text page
    EXPECT_EQ(graphicsFrame.text[80 + 78], 'A');
    EXPECT_EQ(graphicsFrame.text[80 + 79], 'B');
    EXPECT_EQ(graphicsFrame.text[160 + 0], ' ');
    EXPECT_EQ(graphicsFrame.text[160 + 1], 'C');
    EXPECT_GT(LitCount(), 0);
    EXPECT_EQ(ScreenCharAt(1, 1, CellPart::Character), 'p') << "the text page is left alone";
    EXPECT_EQ(ScreenCharAt(2, 79, CellPart::Character), ' ');

    // A blank clears its whole cell; drawing over a cell drops the character it held.
    SetCursor(2, 79);
    WriteText(" ", false);
    EXPECT_EQ(PixelRows(624, 8, 631, 15), DarkRows(8, 8));
    DrawLine(8, 16, 8, 23);
    EXPECT_EQ(graphicsFrame.text[160 + 1], 0);
    EXPECT_EQ(graphicsFrame.text[160 + 0], ' ') << "a cell the line missed keeps its character";

    ClearScreen();
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(graphicsFrame.text[80 + 79], 0);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(ScreenCharAt(1, 1, CellPart::Character), 'p');
    SetTextMode();
    EXPECT_FALSE(graphicsFrame.active);
    WriteText("x", false);
    EXPECT_EQ(ScreenCharAt(1, 1, CellPart::Character), 'x');
    StartHeadless();
}

TEST(GraphicsMode, RefusedWhereGraphicsCannotBeShown) {
    StartHeadless();
    graphicsDevice.headlessUnavailable = true;
    EXPECT_FALSE(SetGraphicsMode());
    EXPECT_FALSE(graphicsFrame.active);
    StartHeadless();
    EXPECT_FALSE(graphicsDevice.headlessUnavailable) << "a fresh headless platform can show graphics";
}

TEST(GraphicsGlyphs, FromTheConsoleFontWithBoxesForTheMissing) {
    GraphicsScreen screen;
    const std::string box = "........\n.######.\n.#....#.\n.#....#.\n.#....#.\n.#....#.\n.######.\n........\n";
    SetCursor(1, 1);
    WriteText(std::string("I\x10\xE0 "), false);  // a letter, the right-pointing triangle, alpha
    const std::string letter = PixelRows(0, 0, 7, 7), triangle = PixelRows(8, 0, 15, 7);
    EXPECT_NE(letter.find('#'), std::string::npos);
    EXPECT_NE(letter, box);
    EXPECT_NE(triangle, box);
    // The triangle points right: its first lit column is its tallest.
    int first = -1, firstHeight = 0, lastHeight = 0;
    for (int x = 8; x < 16; ++x) {
        int height = 0;
        for (int y = 0; y < 8; ++y) height += graphicsFrame.Lit(x, y) ? 1 : 0;
        if (height == 0) continue;
        if (first < 0) {
            first = x;
            firstHeight = height;
        }
        lastHeight = height;
    }
    EXPECT_GT(firstHeight, lastHeight);
    EXPECT_EQ(PixelRows(24, 0, 31, 7), DarkRows(8, 8)) << "a blank";
    EXPECT_EQ(PixelRows(16, 0, 23, 7), box) << "the font has no Greek letters";
}

}  // namespace
}  // namespace zb
