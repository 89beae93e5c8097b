// Printed pages as a PDF document: every character at its place on the paper
// (pdf_layout.h) in DejaVu Sans Mono (regular, or bold where the printer emphasised), underlines as
// strokes, the fonts embedded and the text selectable. The document's dates come from
// the given calendar date alone, so the same pages on the same day give the same bytes.
// Only the PDF renderer program (pdf_render_main.cpp) links this part and its
// libraries; the program itself reaches it through pdf_renderer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/printer/pdf_layout.h"
#include "platform/printer/printer_interpreter.h"

namespace zb {

struct PdfDocument {
    std::vector<uint8_t> bytes;
    std::string problem;  // why no document could be made; empty on success
};

// True when both fonts can be loaded; otherwise problem says what is missing.
bool PdfFontsReady(std::string& problem);

// Receives the document's bytes as they are made; false stops the document.
using PdfOutput = std::function<bool(const uint8_t* bytes, size_t length)>;

// A document made page by page: each page goes out when it is added, so a document of
// any length holds one page. The fonts must be ready (PdfFontsReady).
class PdfWriter {
public:
    // title must be UTF-8.
    PdfWriter(PaperSize paper, CalendarDate date, const std::string& title, PdfOutput output);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void AddPage(const PrintedPage& page);
    // Ends the document: empty when it was made whole, else why not.
    std::string Finish();

private:
    struct Drawing;
    std::unique_ptr<Drawing> drawing_;
};

}  // namespace zb
