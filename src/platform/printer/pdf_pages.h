// Printed pages as a PDF document: every character at its exact place on the paper in
// DejaVu Sans Mono (regular, or bold where the printer emphasised), underlines as
// strokes, the fonts embedded and the text selectable. The document's dates come from
// the given calendar date alone, so the same pages on the same day give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/printer/printer_interpreter.h"

namespace zb {

enum class PaperSize { Letter, A4 };

struct PdfDocument {
    std::vector<uint8_t> bytes;
    std::string problem;  // why no document could be made; empty on success
};

// True when both fonts can be loaded; otherwise problem says what is missing.
bool PdfFontsReady(std::string& problem);

// title must be UTF-8.
PdfDocument RenderPdf(const std::vector<PrintedPage>& pages, PaperSize paper, CalendarDate date,
                      const std::string& title);

}  // namespace zb
