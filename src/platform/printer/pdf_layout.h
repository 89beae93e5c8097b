// Where printed pages go on the paper: the form of 66 lines scaled into the printable
// area of Letter or A4, and each page as the glyphs and strokes a PDF draws, in the
// form's own points. Pure arithmetic, apart from any font or PDF library: the document
// (pdf_pages.h) draws exactly this, so what a page puts on paper can be compared on any
// machine whatever fonts and library versions it has.
#pragma once

#include <vector>

#include "platform/printer/printer_interpreter.h"

namespace zb {

enum class PaperSize { Letter, A4 };

constexpr double kPointsPerInch = 72;
constexpr double kGlyphHeightPoints = 10.5;  // the printer's letters fill most of a 1/6-inch line
constexpr double kUnderlineThickness = 0.7;

// The sheet in points, and the form on it: drawn at scale, its top left at offset.
struct PaperLayout {
    double width = 0;
    double height = 0;
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};
PaperLayout LayoutOf(PaperSize paper);

// A glyph at its place: the character (Unicode) and its origin on the baseline.
struct PlacedGlyph {
    char32_t character = ' ';
    double x = 0;
    double baseline = 0;
};

// The glyphs of a page in one face (0 regular, 1 bold) and one character width
// (inches), drawn together.
struct GlyphRun {
    int face = 0;
    double width = 0;
    std::vector<PlacedGlyph> glyphs;
};

struct UnderlineStroke {
    double fromX = 0;
    double toX = 0;
    double y = 0;
};

// One page: its underlines (stroked first) and its glyph runs in drawing order. Blanks
// draw nothing; a reader sees the gap.
struct PageDrawing {
    std::vector<UnderlineStroke> underlines;
    std::vector<GlyphRun> runs;
};
PageDrawing DrawingOf(const PrintedPage& page);

}  // namespace zb
