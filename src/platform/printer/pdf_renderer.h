// The PDF renderer as the program sees it: the printer's bytes go to the renderer
// program (zbudget-render, pdf_render_main.cpp) through a pipe while they are printed,
// and the document comes back when the job ends. The program itself never maps the
// rendering libraries; the renderer is found beside the executable or in
// ../libexec/zbudget/ (subprocess.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/printer/pdf_pages.h"
#include "platform/system/subprocess.h"

namespace zb {

// True when the renderer is there and can load its fonts; otherwise problem says what
// is missing. Asked once a run.
bool PdfRendererReady(std::string& problem);
// Forgets the answer, so that the next job asks the renderer again (a new headless run).
void ResetPdfRendererCheck();

// One document in the making.
class PdfRendering {
public:
    PdfRendering() = default;
    ~PdfRendering();
    PdfRendering(const PdfRendering&) = delete;
    PdfRendering& operator=(const PdfRendering&) = delete;

    // title must be UTF-8. False with the problem when the renderer cannot start.
    bool Start(PaperSize paper, CalendarDate date, const std::string& title, std::string& problem);
    bool Started() const { return program_.pid > 0; }
    // A printer byte; false when the renderer takes no more (it failed).
    bool Feed(uint8_t byte);
    // The job's end: the document, or the problem that kept it from being made.
    PdfDocument Finish();
    // Drops the document in the making.
    void Abandon();

private:
    bool Flush();
    PipedProgram program_;
    std::vector<uint8_t> pending_;
};

// A whole job's bytes at once.
PdfDocument RenderPrinterBytes(std::string_view bytes, PaperSize paper, CalendarDate date, const std::string& title);

}  // namespace zb
