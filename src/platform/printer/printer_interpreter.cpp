// The printer interpreter: a byte-at-a-time state machine, so that no sequence can make
// it read past what it was given or wait for bytes that never come (an unfinished
// sequence at the end of a job is simply dropped).
#include "platform/printer/printer_interpreter.h"

#include <cstddef>

namespace zb {

using std::size_t;

namespace {

constexpr uint8_t kEsc = 27;
constexpr double kEpsilon = 1e-9;
constexpr size_t kMaxTabs = 32;  // ESC D and ESC B lists end after 32 stops at the latest

void ResetModes(PrinterInterpreter& p) {
    p.pitch = 10;
    p.condensed = false;
    p.doubleWidth = false;
    p.emphasis = false;
    p.doubleStrike = false;
    p.underline = false;
    p.pageLength = kPrinterLinesPerPage;
}

PrintedPage& CurrentPage(PrinterInterpreter& p) {
    if (!p.pageStarted) {
        PrintedPage page;
        page.lines.resize(static_cast<size_t>(p.pageLength));
        p.pages.push_back(std::move(page));
        p.pageStarted = true;
    }
    return p.pages.back();
}

// Characters per inch in the current modes: condensed pica is 17.14, condensed elite 20.
double CharacterWidth(const PrinterInterpreter& p) {
    double perInch = p.pitch;
    if (p.condensed && p.pitch < 15) perInch = p.pitch == 12 ? 20 : 120.0 / 7.0;
    return (p.doubleWidth ? 2.0 : 1.0) / perInch;
}

// The current page is finished: the next thing printed or fed starts a new one.
void EndPage(PrinterInterpreter& p) {
    if (p.pageStarted && p.pageFinished) {
        p.pageFinished(p.pages.back());
        p.pages.clear();
    }
    p.pageStarted = false;
}

void LineFeed(PrinterInterpreter& p) {
    CurrentPage(p);
    if (++p.line >= p.pageLength) {
        p.line = 0;
        EndPage(p);
    }
}

void FormFeed(PrinterInterpreter& p) {
    CurrentPage(p);
    p.line = 0;
    p.x = 0;
    EndPage(p);
}

void PrintCharacter(PrinterInterpreter& p, uint8_t byte) {
    const double width = CharacterWidth(p);
    if (p.x + width > kPrinterLineWidth + kEpsilon) {  // the line is full: the printer wraps
        p.x = 0;
        LineFeed(p);
    }
    PrintedPage& page = CurrentPage(p);
    page.lines[static_cast<size_t>(p.line)].chars.push_back(
        {p.x, width, byte, p.emphasis || p.doubleStrike, p.underline});
    p.x += width;
}

void HorizontalTab(PrinterInterpreter& p) {
    const double cell = CharacterWidth(p);
    const long column = static_cast<long>(p.x / cell + kEpsilon);
    const double next = static_cast<double>((column / 8 + 1) * 8) * cell;
    if (next < kPrinterLineWidth - kEpsilon) p.x = next;
}

void MasterSelect(PrinterInterpreter& p, uint8_t n) {
    p.pitch = (n & 1) ? 12 : 10;
    p.condensed = (n & 4) != 0;
    p.emphasis = (n & 8) != 0;
    p.doubleStrike = (n & 16) != 0;
    p.doubleWidth = (n & 32) != 0;
    p.underline = (n & 128) != 0;
}

// ESC C n sets the page length in lines, ESC C 0 n in inches. The current position
// becomes the top of the page, as on the printer.
void SetPageLength(PrinterInterpreter& p, int lines) {
    if (lines < 1 || lines > 22 * 6) return;
    p.pageLength = lines;
    p.line = 0;
    EndPage(p);
}

// How many bytes, counting the command letter, a sequence after ESC takes; 0 while
// that depends on bytes not yet seen. Data blocks behind a header are counted apart.
size_t SequenceLength(const std::vector<uint8_t>& s) {
    switch (s[0]) {
        case 'C':
            if (s.size() < 2) return 0;
            return s[1] == 0 ? 3 : 2;
        case '3': case 'A': case 'J': case 'j': case 'N': case 'Q': case 'l': case 'R':
        case 't': case 'U': case 'W': case 'w': case 'x': case 'k': case 'p': case '-':
        case 'S': case '!': case 's': case 'a': case 'r': case 'I': case '+': case ' ':
        case '/': case '_': case 'q': case 'i': case '~':
            return 2;
        case '$': case '\\': case 'X': case 'e': case 'f': case 'K': case 'L': case 'Y':
        case 'Z': case '?':
            return 3;
        case '*': case '^': case '&': case '(': case '[':
            return 4;
        default:
            return 1;
    }
}

// Bytes of data that follow a complete header (graphics, downloads, extended commands).
long DataLength(const std::vector<uint8_t>& s) {
    auto count = [](uint8_t low, uint8_t high) { return static_cast<long>(low) + 256L * high; };
    switch (s[0]) {
        case 'K': case 'L': case 'Y': case 'Z':
            return count(s[1], s[2]);
        case '[': case '(':
            return count(s[2], s[3]);
        case '*': case '^': {
            const long columns = count(s[2], s[3]);
            const long bytesPerColumn = s[1] >= 32 ? 3 : 1;
            return columns * bytesPerColumn * (s[0] == '^' ? 2 : 1);
        }
        default:
            return 0;
    }
}

void Execute(PrinterInterpreter& p, const std::vector<uint8_t>& s) {
    const uint8_t n = s.size() > 1 ? s.back() : 0;
    switch (s[0]) {
        case '@':
            // The reset brings back the power-on page length; a page of another length
            // ends here, and the current place is the top of the next, as after ESC C.
            if (p.pageLength != kPrinterLinesPerPage) SetPageLength(p, kPrinterLinesPerPage);
            ResetModes(p);
            break;
        case 'P': p.pitch = 10; break;
        case 'M': case ':': p.pitch = 12; break;
        case 'g': p.pitch = 15; break;
        case 'E': p.emphasis = true; break;
        case 'F': p.emphasis = false; break;
        case 'G': p.doubleStrike = true; break;
        case 'H': p.doubleStrike = false; break;
        case '-': p.underline = (n & 1) != 0; break;
        case 'W': p.doubleWidth = (n & 1) != 0; break;
        case '!': MasterSelect(p, n); break;
        case 0x0F: p.condensed = true; break;
        case 0x0E: p.doubleWidth = true; break;
        case 'C': SetPageLength(p, s[1] == 0 ? 6 * s[2] : s[1]); break;
        default: break;  // accepted and without effect on the page (line spacing, quality, ...)
    }
}

void ControlCharacter(PrinterInterpreter& p, uint8_t byte) {
    switch (byte) {
        case '\r': p.x = 0; break;
        case '\n': case 0x0B: LineFeed(p); break;
        case '\f': FormFeed(p); break;
        case '\b': p.x = p.x >= CharacterWidth(p) ? p.x - CharacterWidth(p) : 0; break;
        case '\t': HorizontalTab(p); break;
        case 0x0F: p.condensed = true; break;
        case 0x12: p.condensed = false; break;
        case 0x0E: p.doubleWidth = true; break;
        case 0x14: p.doubleWidth = false; break;
        default: break;  // NUL, BEL, CAN and the rest print nothing
    }
}

// A byte while a sequence after ESC is open.
void ContinueSequence(PrinterInterpreter& p, uint8_t byte) {
    if (p.inTabList) {  // ESC D / ESC B: stops up to a NUL
        p.sequence.push_back(byte);
        if (byte == 0 || p.sequence.size() > kMaxTabs) {
            p.inTabList = false;
            p.sequence.clear();
        }
        return;
    }
    p.sequence.push_back(byte);
    if (p.sequence.size() == 1 && (byte == 'D' || byte == 'B')) {
        p.inTabList = true;
        return;
    }
    const size_t length = SequenceLength(p.sequence);
    if (length == 0 || p.sequence.size() < length) return;
    Execute(p, p.sequence);
    p.skipCount = DataLength(p.sequence);
    p.sequence.clear();
}

}  // namespace

void ResetPrinter(PrinterInterpreter& printer) {
    std::function<void(const PrintedPage&)> receiver = std::move(printer.pageFinished);
    printer = PrinterInterpreter{};
    printer.pageFinished = std::move(receiver);
}

void FeedPrinter(PrinterInterpreter& p, uint8_t byte) {
    if (p.skipCount > 0) {
        --p.skipCount;
    } else if (p.escapePending || !p.sequence.empty() || p.inTabList) {
        p.escapePending = false;
        ContinueSequence(p, byte);
    } else if (byte == kEsc) {
        p.escapePending = true;
    } else if (byte < 32 || byte == 0x7F) {
        ControlCharacter(p, byte);
    } else {
        PrintCharacter(p, byte);
    }
}

const std::vector<PrintedPage>& FinishPrinting(PrinterInterpreter& printer) {
    printer.sequence.clear();
    printer.skipCount = 0;
    printer.inTabList = false;
    printer.escapePending = false;
    if (printer.pageFinished) EndPage(printer);
    return printer.pages;
}

}  // namespace zb
