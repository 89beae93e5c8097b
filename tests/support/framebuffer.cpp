/*
 * Turns the lit and dark pixels of the shared graphics frame into forms a test can compare or a
 * person can look at. The functions only read the frame, so they can be called at any point of a
 * test.
 */
#include "support/framebuffer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/graphics/graphics_frame.h"

namespace zb::test {

uint64_t FramebufferHash(int firstRow, int lastRow) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = 0; x < kGraphicsWidth; ++x) {
            // One step for each pixel in reading order, so the same pixels in other places give
            // another hash.
            hash ^= graphicsFrame.Lit(x, y) ? 1 : 0;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::string FramebufferText() {
    // Index: top-left 1, top-right 2, bottom-left 4, bottom-right 8.
    static const char* const kQuadrants[16] = {" ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
                                               "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█"};
    std::string text;
    for (int y = 0; y < kGraphicsHeight; y += 2) {
        std::string row;
        for (int x = 0; x < kGraphicsWidth; x += 2) {
            // Top-left and bottom-right lit give 1 + 8 = 9, the falling diagonal.
            const int index = graphicsFrame.Lit(x, y) | graphicsFrame.Lit(x + 1, y) << 1 |
                              graphicsFrame.Lit(x, y + 1) << 2 | graphicsFrame.Lit(x + 1, y + 1) << 3;
            row += kQuadrants[index];
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row + "\n";
    }
    return text;
}

std::string PixelRows(int x1, int y1, int x2, int y2) {
    std::string rows;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) rows += graphicsFrame.Lit(x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

void DumpFramebuffer(const std::string& name) {
    const char* folder = std::getenv("ZB_FRAME_DIR");
    if (!folder) return;
    std::ofstream out(std::filesystem::path(folder) / (name + ".pbm"), std::ios::binary);
    out << "P4\n" << kGraphicsWidth << " " << kGraphicsHeight * 2 << "\n";
    // Halving y sends file rows 0 and 1 to screen row 0, and so on.
    for (int y = 0; y < kGraphicsHeight * 2; ++y) {
        for (int x = 0; x < kGraphicsWidth; x += 8) {
            unsigned char bits = 0;
            // The leftmost of eight pixels ends up in the highest bit, and 1 means black, as
            // binary PBM has it.
            for (int b = 0; b < 8; ++b) bits = static_cast<unsigned char>(bits << 1 | (graphicsFrame.Lit(x + b, y / 2) ? 1 : 0));
            out.put(static_cast<char>(bits));
        }
    }
}

}  // namespace zb::test
