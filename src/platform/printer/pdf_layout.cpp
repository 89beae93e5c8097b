#include "platform/printer/pdf_layout.h"

#include <algorithm>

#include "platform/cp437.h"

namespace zb {

namespace {

constexpr double kLinePoints = kPointsPerInch / 6;
constexpr double kBaselinePoints = 9;  // from the top of a line
constexpr double kUnderlineDrop = 1.6;
// The font's ascent (0.93 em) reaches this far above the top of the first line.
constexpr double kOverhangPoints = 1;
// What an office printer can print: all but a quarter of an inch at every edge.
constexpr double kPrinterMarginPoints = kPointsPerInch / 4;

GlyphRun& RunFor(std::vector<GlyphRun>& runs, int face, double width) {
    for (GlyphRun& run : runs) {
        if (run.face == face && run.width == width) return run;
    }
    runs.push_back(GlyphRun{face, width, {}});
    return runs.back();
}

// The underlined stretches of a line: touching underlined characters make one stroke.
void AddUnderlines(std::vector<UnderlineStroke>& strokes, const std::vector<PrintedChar>& chars, double baseline) {
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!chars[i].underline) continue;
        const double from = chars[i].x;
        double to = from + chars[i].width;
        while (i + 1 < chars.size() && chars[i + 1].underline && chars[i + 1].x >= to - 1e-9 &&
               chars[i + 1].x <= to + 1e-9) {
            ++i;
            to = chars[i].x + chars[i].width;
        }
        strokes.push_back({from * kPointsPerInch, to * kPointsPerInch, baseline + kUnderlineDrop});
    }
}

}  // namespace

PaperLayout LayoutOf(PaperSize paper) {
    PaperLayout layout;
    layout.width = paper == PaperSize::A4 ? 595.276 : 612;
    layout.height = paper == PaperSize::A4 ? 841.89 : 792;
    // The form, the print line (8 inches) by the 66 lines (11 inches) with the glyph tops
    // above the first line, is scaled alike in both directions to fit the printable area
    // and sits in its middle: so no line is clipped, and the columns keep their shape.
    const double formWidth = kPrinterLineWidth * kPointsPerInch;
    const double formHeight = kOverhangPoints + kPrinterLinesPerPage * kLinePoints;
    layout.scale = std::min((layout.width - 2 * kPrinterMarginPoints) / formWidth,
                            (layout.height - 2 * kPrinterMarginPoints) / formHeight);
    layout.offsetX = (layout.width - layout.scale * formWidth) / 2;
    layout.offsetY = (layout.height - layout.scale * formHeight) / 2;
    return layout;
}

PageDrawing DrawingOf(const PrintedPage& page) {
    PageDrawing drawing;
    for (size_t n = 0; n < page.lines.size(); ++n) {
        const std::vector<PrintedChar>& chars = page.lines[n].chars;
        const double baseline = kOverhangPoints + static_cast<double>(n) * kLinePoints + kBaselinePoints;
        for (const PrintedChar& printed : chars) {
            if (printed.byte == ' ') continue;
            RunFor(drawing.runs, printed.bold ? 1 : 0, printed.width)
                .glyphs.push_back({Cp437ToUnicode(printed.byte), printed.x * kPointsPerInch, baseline});
        }
        AddUnderlines(drawing.underlines, chars, baseline);
    }
    return drawing;
}

}  // namespace zb
