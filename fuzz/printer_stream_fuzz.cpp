// The printer-byte interpreter on any stream: it always comes to an end, every page has
// a length the printer can be set to (1 line to 22 inches), every character printed
// comes from a byte of the stream and sits on the print line, and the same stream after
// a reset prints the same pages.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/printer/printer_interpreter.h"

using zb::fuzz::Require;

namespace {

size_t PrintedCount(const std::vector<zb::PrintedPage>& pages) {
    size_t count = 0;
    for (const zb::PrintedPage& page : pages) {
        for (const zb::PrintedLine& line : page.lines) count += line.chars.size();
    }
    return count;
}

bool SamePages(const std::vector<zb::PrintedPage>& a, const std::vector<zb::PrintedPage>& b) {
    if (a.size() != b.size()) return false;
    for (size_t p = 0; p < a.size(); ++p) {
        if (a[p].lines.size() != b[p].lines.size()) return false;
        for (size_t l = 0; l < a[p].lines.size(); ++l) {
            const auto& x = a[p].lines[l].chars;
            const auto& y = b[p].lines[l].chars;
            if (x.size() != y.size()) return false;
            for (size_t c = 0; c < x.size(); ++c) {
                if (x[c].byte != y[c].byte || x[c].x != y[c].x || x[c].width != y[c].width ||
                    x[c].bold != y[c].bold || x[c].underline != y[c].underline) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<zb::PrintedPage> Print(zb::PrinterInterpreter& printer, const uint8_t* data, size_t size) {
    zb::ResetPrinter(printer);
    for (size_t i = 0; i < size; ++i) zb::FeedPrinter(printer, data[i]);
    return zb::FinishPrinting(printer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::PrinterInterpreter printer;
    const std::vector<zb::PrintedPage> pages = Print(printer, data, size);
    Require(PrintedCount(pages) <= size, "more characters printed than bytes sent");
    for (const zb::PrintedPage& page : pages) {
        Require(!page.lines.empty() && page.lines.size() <= 22 * 6, "a page of a length no printer has");
        for (const zb::PrintedLine& line : page.lines) {
            for (const zb::PrintedChar& c : line.chars) {
                Require(c.width > 0 && c.x >= 0 && c.x + c.width <= zb::kPrinterLineWidth + 1e-6,
                        "a character off the paper");
            }
        }
    }
    Require(SamePages(pages, Print(printer, data, size)), "the same stream after a reset printed other pages");
    return 0;
}
