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
Fonts fonts;  // kept across runs: the fonts, loaded once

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

// A run's glyphs drawn with one call: cairo's PDF surface pays for every drawing
// operation of a page when it finishes the page, so a page is a few calls, not one per
// line. Each glyph is mapped back to its character so that readers can select the text.
void DrawRun(cairo_t* cr, const GlyphRun& run) {
    if (run.glyphs.empty()) return;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (const PlacedGlyph& placed : run.glyphs) {
        const size_t before = utf8.size();
        AppendUtf8(utf8, placed.character);
        const FT_UInt index = FT_Get_Char_Index(fonts.faces[run.face], placed.character);
        glyphs.push_back({index, placed.x, placed.baseline});
        clusters.push_back({static_cast<int>(utf8.size() - before), 1});
    }
    cairo_set_font_face(cr, fonts.cairoFaces[run.face]);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, run.width * kPointsPerInch / fonts.advance, kGlyphHeightPoints);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t(0));
}

void DrawPage(cairo_t* cr, const PageDrawing& drawing) {
    for (const UnderlineStroke& stroke : drawing.underlines) {
        cairo_move_to(cr, stroke.fromX, stroke.y);
        cairo_line_to(cr, stroke.toX, stroke.y);
    }
    if (!drawing.underlines.empty()) {
        cairo_set_line_width(cr, kUnderlineThickness);
        cairo_stroke(cr);
    }
    for (const GlyphRun& run : drawing.runs) DrawRun(cr, run);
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
    bool wrote = false;  // cairo sent bytes: it sends none for a title it refuses
};

PdfWriter::PdfWriter(PaperSize paper, CalendarDate date, const std::string& title, PdfOutput output)
    : drawing_(std::make_unique<Drawing>()) {
    Drawing& d = *drawing_;
    d.output = [this, output = std::move(output)](const uint8_t* bytes, size_t length) {
        drawing_->wrote = drawing_->wrote || length > 0;
        return output(bytes, length);
    };
    const PaperLayout layout = LayoutOf(paper);

    d.surface = cairo_pdf_surface_create_for_stream(SendBytes, &d.output, layout.width, layout.height);
    const std::string when = IsoDate(date);
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "zbudget");
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATE_DATE, when.c_str());
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_MOD_DATE, when.c_str());
    d.cr = cairo_create(d.surface);
    cairo_translate(d.cr, layout.offsetX, layout.offsetY);
    cairo_scale(d.cr, layout.scale, layout.scale);
    cairo_set_source_rgb(d.cr, 0, 0, 0);
}

PdfWriter::~PdfWriter() {
    if (drawing_->cr) cairo_destroy(drawing_->cr);
    if (drawing_->surface) cairo_surface_destroy(drawing_->surface);
}

void PdfWriter::AddPage(const PrintedPage& page) {
    if (drawing_->cr) DrawPage(drawing_->cr, DrawingOf(page));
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
