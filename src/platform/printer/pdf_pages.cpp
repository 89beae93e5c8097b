// PDF rendering with cairo over FreeType. The fonts are loaded once per run; each line is
// drawn as runs of one style, each glyph placed at the printer's own column position and
// mapped back to its character so that viewers can select and search the text.
#include "platform/printer/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/cp437.h"

namespace zb {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLinePoints = kPointsPerInch / 6;
constexpr double kGlyphHeightPoints = 10.5;  // the printer's letters fill most of a 1/6-inch line
constexpr double kBaselinePoints = 9;        // from the top of a line
constexpr double kUnderlineDrop = 1.6;
constexpr double kUnderlineThickness = 0.7;
// The font's ascent (0.93 em) reaches this far above the top of the first line.
constexpr double kOverhangPoints = 1;
// What an office printer can print: all but a quarter of an inch at every edge.
constexpr double kPrinterMarginPoints = kPointsPerInch / 4;

const char* const kFamily = "DejaVu Sans Mono";
const char* const kStandardFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"};

struct Fonts {
    bool tried = false;
    std::string problem;
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};               // regular, bold
    cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
    double advance = 0.6;  // a glyph's advance in ems (every glyph of a monospaced font)
};
Fonts fonts;

// The file of the regular (bold false) or bold face as fontconfig knows it; empty when
// it does not know the family. Asked only when the fonts are not at Debian's standard
// place: reading fontconfig's configuration takes time and keeps memory for the run.
std::string FontconfigFile(bool bold) {
    std::string file;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        int weight = 0;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(family)) == kFamily &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            (weight >= FC_WEIGHT_BOLD) == bold &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<char*>(path);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return file;
}

bool LoadFace(int bold) {
    if (FT_New_Face(fonts.library, kStandardFiles[bold], 0, &fonts.faces[bold]) == 0) return true;
    const std::string file = FontconfigFile(bold == 1);
    return !file.empty() && FT_New_Face(fonts.library, file.c_str(), 0, &fonts.faces[bold]) == 0;
}

bool LoadFonts() {
    if (fonts.tried) return fonts.problem.empty();
    fonts.tried = true;
    if (FT_Init_FreeType(&fonts.library) != 0) {
        fonts.problem = "PDF printing: FreeType cannot start";
        return false;
    }
    for (int bold = 0; bold < 2; ++bold) {
        if (!LoadFace(bold)) {
            fonts.problem = "PDF printing needs the DejaVu Sans Mono fonts (fonts-dejavu-core)";
            return false;
        }
        fonts.cairoFaces[bold] = cairo_ft_font_face_create_for_ft_face(fonts.faces[bold], 0);
    }
    FT_Face regular = fonts.faces[0];
    if (FT_Load_Char(regular, '0', FT_LOAD_NO_SCALE) == 0 && regular->units_per_EM > 0) {
        fonts.advance = static_cast<double>(regular->glyph->advance.x) / regular->units_per_EM;
    }
    return true;
}

// cairo's stream callback: the bytes to the writer's output.
cairo_status_t SendBytes(void* closure, const unsigned char* data, unsigned int length) {
    const PdfOutput& output = *static_cast<const PdfOutput*>(closure);
    return output(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Where the page is drawn in the form's own points (the drawing is scaled to the paper).
struct Placement {
    double left;  // points from the form's left edge to the print head's home
    double top;   // points from the form's top edge to the first line
};

// The glyphs of a page in one face and width, drawn with one call: cairo's PDF surface
// pays for every drawing operation of a page when it finishes the page, so a page is a
// few calls, not one per line.
struct GlyphBatch {
    int face = 0;
    double width = 0;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

void AddGlyph(GlyphBatch& batch, const PrintedChar& printed, double baseline, const Placement& at) {
    const char32_t c = Cp437ToUnicode(printed.byte);
    const size_t before = batch.utf8.size();
    AppendUtf8(batch.utf8, c);
    const FT_UInt index = FT_Get_Char_Index(fonts.faces[batch.face], c);
    batch.glyphs.push_back({index, at.left + printed.x * kPointsPerInch, baseline});
    batch.clusters.push_back({static_cast<int>(batch.utf8.size() - before), 1});
}

void DrawBatch(cairo_t* cr, const GlyphBatch& batch) {
    if (batch.glyphs.empty()) return;
    cairo_set_font_face(cr, fonts.cairoFaces[batch.face]);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, batch.width * kPointsPerInch / fonts.advance, kGlyphHeightPoints);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_text_glyphs(cr, batch.utf8.data(), static_cast<int>(batch.utf8.size()), batch.glyphs.data(),
                           static_cast<int>(batch.glyphs.size()), batch.clusters.data(),
                           static_cast<int>(batch.clusters.size()), cairo_text_cluster_flags_t(0));
}

// Adds the underlines of a line to the current path; true when there was one.
bool AddUnderlines(cairo_t* cr, const std::vector<PrintedChar>& chars, double baseline, const Placement& at) {
    bool any = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!chars[i].underline) continue;
        double from = chars[i].x;
        double to = from + chars[i].width;
        while (i + 1 < chars.size() && chars[i + 1].underline && chars[i + 1].x >= to - 1e-9 &&
               chars[i + 1].x <= to + 1e-9) {
            ++i;
            to = chars[i].x + chars[i].width;
        }
        cairo_move_to(cr, at.left + from * kPointsPerInch, baseline + kUnderlineDrop);
        cairo_line_to(cr, at.left + to * kPointsPerInch, baseline + kUnderlineDrop);
        any = true;
    }
    return any;
}

void DrawPage(cairo_t* cr, const PrintedPage& page, const Placement& at) {
    std::vector<GlyphBatch> batches;
    auto batchFor = [&batches](int face, double width) -> GlyphBatch& {
        for (GlyphBatch& batch : batches) {
            if (batch.face == face && batch.width == width) return batch;
        }
        batches.push_back(GlyphBatch{face, width, {}, {}, {}});
        return batches.back();
    };
    bool underlined = false;
    for (size_t n = 0; n < page.lines.size(); ++n) {
        const std::vector<PrintedChar>& chars = page.lines[n].chars;
        const double baseline = at.top + static_cast<double>(n) * kLinePoints + kBaselinePoints;
        for (const PrintedChar& printed : chars) {
            if (printed.byte == ' ') continue;  // blanks are where nothing is drawn; readers see the gap
            AddGlyph(batchFor(printed.bold ? 1 : 0, printed.width), printed, baseline, at);
        }
        underlined = AddUnderlines(cr, chars, baseline, at) || underlined;
    }
    if (underlined) {
        cairo_set_line_width(cr, kUnderlineThickness);
        cairo_stroke(cr);
    }
    for (const GlyphBatch& batch : batches) DrawBatch(cr, batch);
    cairo_show_page(cr);
}

std::string IsoDate(CalendarDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00", date.year, date.month, date.day);
    return text;
}

}  // namespace

bool PdfFontsReady(std::string& problem) {
    const bool ready = LoadFonts();
    problem = fonts.problem;
    return ready;
}

struct PdfWriter::Drawing {
    PdfOutput output;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Placement at{0, 0};
    bool wrote = false;  // cairo sent bytes: it sends none for a title it refuses
};

PdfWriter::PdfWriter(PaperSize paper, CalendarDate date, const std::string& title, PdfOutput output)
    : drawing_(std::make_unique<Drawing>()) {
    Drawing& d = *drawing_;
    d.output = [this, output = std::move(output)](const uint8_t* bytes, size_t length) {
        drawing_->wrote = drawing_->wrote || length > 0;
        return output(bytes, length);
    };
    const double width = paper == PaperSize::A4 ? 595.276 : 612;
    const double height = paper == PaperSize::A4 ? 841.89 : 792;
    // The form, the print line (8 inches) by the 66 lines (11 inches) with the glyph tops
    // above the first line, is scaled alike in both directions to fit the printable area
    // and sits in its middle: so no line is clipped, and the columns keep their shape.
    const double formWidth = kPrinterLineWidth * kPointsPerInch;
    const double formHeight = kOverhangPoints + kPrinterLinesPerPage * kLinePoints;
    const double scale = std::min((width - 2 * kPrinterMarginPoints) / formWidth,
                                  (height - 2 * kPrinterMarginPoints) / formHeight);
    d.at = {0, kOverhangPoints};

    d.surface = cairo_pdf_surface_create_for_stream(SendBytes, &d.output, width, height);
    const std::string when = IsoDate(date);
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "zbudget");
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATE_DATE, when.c_str());
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_MOD_DATE, when.c_str());
    d.cr = cairo_create(d.surface);
    cairo_translate(d.cr, (width - scale * formWidth) / 2, (height - scale * formHeight) / 2);
    cairo_scale(d.cr, scale, scale);
    cairo_set_source_rgb(d.cr, 0, 0, 0);
}

PdfWriter::~PdfWriter() {
    if (drawing_->cr) cairo_destroy(drawing_->cr);
    if (drawing_->surface) cairo_surface_destroy(drawing_->surface);
}

void PdfWriter::AddPage(const PrintedPage& page) {
    if (drawing_->cr) DrawPage(drawing_->cr, page, drawing_->at);
}

std::string PdfWriter::Finish() {
    Drawing& d = *drawing_;
    if (!d.cr) return "PDF printing failed: the document was finished already";
    cairo_destroy(d.cr);
    d.cr = nullptr;
    cairo_surface_finish(d.surface);
    const cairo_status_t status = cairo_surface_status(d.surface);
    cairo_surface_destroy(d.surface);
    d.surface = nullptr;
    if (status == CAIRO_STATUS_SUCCESS && d.wrote) return {};
    return std::string("PDF printing failed: ") + cairo_status_to_string(status);
}

}  // namespace zb
