// The printer itself: turns the bytes a dot-matrix printer receives into the pages it
// would print. It understands the plain command sets of Epson (ESC/P) and IBM Proprinter
// printers: reset, set-up (perforation skip, line spacing, page length, quality, font,
// proportional spacing), pitch 10, 12 and condensed, emphasis, double strike, double
// width, underline, CR, LF, FF, BS, HT. Lines are always 1/6 inch apart: the line-spacing
// commands are taken without effect, as are quality, font and proportional spacing (the
// page shows one letter quality and fixed pitch). Every other sequence is recognised by
// its length and skipped, including block graphics with their data. Text bytes are code
// page 437.
// Bytes are fed one at a time, so a sequence may be split across writes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zb {

constexpr int kPrinterLinesPerPage = 66;      // at 6 lines per inch on 11-inch paper
constexpr double kPrinterLineWidth = 8.0;     // inches of print line (80 columns of pica)

// One character laid on the paper: its left edge and width in inches from the print
// head's home position, the code page 437 byte and the style it was printed in.
struct PrintedChar {
    double x = 0;
    double width = 0;
    uint8_t byte = ' ';
    bool bold = false;       // emphasised or double-struck
    bool underline = false;
};

struct PrintedLine {
    std::vector<PrintedChar> chars;  // in the order printed (overprinting keeps both)
};

struct PrintedPage {
    std::vector<PrintedLine> lines;  // kPrinterLinesPerPage lines of 1/6 inch, from the top
};

struct PrinterInterpreter {
    std::vector<PrintedPage> pages;  // finished and current pages
    // When set, each page is handed over as soon as it is finished and then dropped, so
    // that a job of any length holds one page; pages then keeps only the current one.
    std::function<void(const PrintedPage&)> pageFinished;

    // The printer's modes.
    double pitch = 10;  // characters per inch: 10 pica, 12 elite, 15
    bool condensed = false;
    bool doubleWidth = false;
    bool emphasis = false;
    bool doubleStrike = false;
    bool underline = false;
    int pageLength = kPrinterLinesPerPage;

    // The print head.
    double x = 0;
    int line = 0;
    bool pageStarted = false;  // something moved the head or printed on the current page

    // A control sequence being received.
    bool escapePending = false;
    std::vector<uint8_t> sequence;  // the bytes after ESC
    long skipCount = 0;  // data bytes still to skip (graphics, downloads)
    bool inTabList = false;
};

// A new job: no pages, power-on modes (the page receiver stays).
void ResetPrinter(PrinterInterpreter& printer);
void FeedPrinter(PrinterInterpreter& printer, uint8_t byte);
// The pages the job printed: a page counts when anything was printed or fed on it.
// With a page receiver, the last page goes to it and none are returned.
const std::vector<PrintedPage>& FinishPrinting(PrinterInterpreter& printer);

}  // namespace zb
