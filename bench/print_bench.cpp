// A verbose budget of the largest budget (300 recurring and 300 term items, 53 weeks)
// from the printer's byte stream to the PDF file in PRINTS/: the printer interpreter,
// the cairo rendering and the atomic write, as a print job on the PDF target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/print_target.h"
#include "platform/printer_interpreter.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kOn = kEsc + "E";
const std::string kOff = kEsc + "F";
const std::string kLine = "\r\n";

struct Stream {
    std::string bytes;
    int line = 0;
    int page = 1;

    void Line(const std::string& text) {
        bytes += text + kLine;
        ++line;
    }
    void Header(const std::string& title) {
        Line("");
        Line("       " + kOn + "JOHN Q. PUBLIC" + kOff + "                                   DEC 22, 2026");
        Line("       " + kOn + title + kOff + "                              Page " + std::to_string(page));
        Line("       " + kEsc + "-\x01" + std::string(66, ' ') + kEsc + "-" + std::string(1, '\0'));
        Line("");
    }
    void PageEnd() {
        bytes += "\f";
        line = 0;
        ++page;
    }
    // A row of the body; a new page with its header when the page is full.
    void Row(const std::string& title, const std::string& text) {
        if (line >= 60) PageEnd();
        if (line == 0) Header(title);
        Line(text);
    }
};

std::string Money(double cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%12.2f", cents / 100);
    return text;
}

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string VerboseBudget() {
    Stream s;
    s.bytes = kEsc + "@" + kEsc + "O" + kEsc + "2" + kEsc + "C" + std::string(1, '\0') + "\x0b" + kEsc +
              "x\x01" + kEsc + "k" + std::string(1, '\0') + kEsc + "P" + kEsc + "p" + std::string(1, '\0');
    for (int n = 0; n < 20; ++n) s.Line("");
    s.Line("                      " + kOn + "ZERO-BASE BUDGET FOR THE YEAR 2027" + kOff);
    s.PageEnd();
    for (int week = 1; week <= 53; ++week) {
        s.Row("WEEKLY BUDGET", "          " + std::to_string(week) + "   JAN  3  " + Money(week * 123456.0) +
                                   Money(98765.0) + Money(week * 120000.0) + Money(250000.0));
    }
    s.PageEnd();
    for (int item = 1; item <= 600; ++item) {
        const bool recurring = item <= 300;
        s.Row("SOURCE INFORMATION", "       " + Padded((recurring ? "RECURRING ITEM " : "TERM ITEM ") + std::to_string(item), 24) +
                                        (recurring ? "RECUR   52    1" : "TERM   12   10") + Money(item * 1234.0) +
                                        "    " + std::to_string(item % 53 + 1));
    }
    s.PageEnd();
    for (int week = 1; week <= 53; ++week) {
        s.Row("CROSS-SECTIONS", "       " + kOn + "WEEK " + std::to_string(week) + kOff + "   JAN 3, 2027");
        const int due = 300 + (week * 37) % 150;  // every recurring item and the running terms
        for (int item = 1; item <= due; ++item) {
            s.Row("CROSS-SECTIONS", "          " + Padded("EXPENSE ITEM " + std::to_string(item), 24) +
                                        Money(item * 1000.0 + week) + Money(item * 50000.0));
        }
        s.Row("CROSS-SECTIONS", "          " + kOn + Padded("TOTAL", 24) + Money(week * 9999999.0) + kOff);
    }
    s.PageEnd();
    return s.bytes;
}

void BM_VerboseBudgetToPdf(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path directory = fs::temp_directory_path() / ("zb-print-bench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    fs::current_path(directory);
    const std::string stream = VerboseBudget();
    zb::BindPrintTarget(1, "pdf");
    std::string said;
    for (auto _ : state) {
        zb::TargetJobBegin(1, "LARGEST");
        for (char c : stream) zb::TargetWrite(1, static_cast<uint8_t>(c));
        said = zb::TargetJobEnd(1);
        state.PauseTiming();
        fs::remove_all("PRINTS");
        state.ResumeTiming();
    }
    zb::PrinterInterpreter printer;
    zb::ResetPrinter(printer);
    for (char c : stream) zb::FeedPrinter(printer, static_cast<uint8_t>(c));
    state.counters["pages"] = static_cast<double>(zb::FinishPrinting(printer).size());
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
    state.SetLabel(said.substr(0, said.find(' ')));
    fs::current_path(previous);
    fs::remove_all(directory);
}
BENCHMARK(BM_VerboseBudgetToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
