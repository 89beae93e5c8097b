// zbudget-render: the program's PDF renderer, a program apart so that only it maps the
// rendering libraries (cairo, fontconfig, FreeType and theirs) and the full-screen
// program pays for them only while it prints. It reads the bytes a printer receives on
// its standard input and writes the PDF of the pages to its standard output, each page
// rendered as soon as the printer finishes it, so its memory holds one page whatever
// the job's length.
//
//   zbudget-render --check                      exit 0 when the fonts can be loaded
//   zbudget-render letter|a4 YYYY-MM-DD TITLE   printer bytes in, the PDF out
//
// On failure it exits 1 with one line on its error output saying why.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/printer/pdf_pages.h"
#include "platform/printer/printer_interpreter.h"
#include "platform/system/interrupted.h"

namespace {

using namespace zb;

int Fail(const std::string& problem) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
}

bool WriteAll(const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t done = RetryInterrupted([&] { return write(1, bytes, length); });
        if (done <= 0) return false;
        bytes += done;
        length -= static_cast<size_t>(done);
    }
    return true;
}

bool ParseDate(const char* text, CalendarDate& date) {
    char rest = 0;
    return std::sscanf(text, "%4d-%2d-%2d%c", &date.year, &date.month, &date.day, &rest) == 3;
}

int Render(PaperSize paper, CalendarDate date, const std::string& title) {
    PdfWriter writer(paper, date, title, WriteAll);
    PrinterInterpreter printer;
    printer.pageFinished = [&writer](const PrintedPage& page) { writer.AddPage(page); };
    ResetPrinter(printer);
    uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return read(0, buffer, sizeof buffer); });
        if (got < 0) return Fail(std::string("PDF printing: the printer bytes could not be read"));
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) FeedPrinter(printer, buffer[i]);
    }
    FinishPrinting(printer);
    const std::string problem = writer.Finish();
    return problem.empty() ? 0 : Fail(problem);
}

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    if (argc == 2 && std::string(argv[1]) == "--check") return PdfFontsReady(problem) ? 0 : Fail(problem);
    CalendarDate date{};
    const std::string paper = argc == 4 ? argv[1] : "";
    if (argc != 4 || (paper != "letter" && paper != "a4") || !ParseDate(argv[2], date)) {
        return Fail("usage: zbudget-render --check | zbudget-render letter|a4 YYYY-MM-DD TITLE");
    }
    if (!PdfFontsReady(problem)) return Fail(problem);
    return Render(paper == "a4" ? PaperSize::A4 : PaperSize::Letter, date, argv[3]);
}
