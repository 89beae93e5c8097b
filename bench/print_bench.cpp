// A verbose budget of the largest budget (300 recurring and 300 term items, 53 weeks)
// from the printer's byte stream to the PDF file in PRINTS/: the printer interpreter,
// the cairo rendering and the atomic write, as a print job on the PDF target. The
// stream is the one the printouts themselves send, recorded on the headless platform.
// Its memory: the peak resident size of the renderer program (the largest of the
// jobs) and of this process, which holds the stream and the finished document.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "largest_budget.h"

#include <filesystem>
#include <string>

#include "calc/compute.h"
#include "dates/basis.h"
#include "dates/system_date.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/printer/print_target.h"
#include "platform/printer/printer_interpreter.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "user/identification.h"
#include "util/config.h"

namespace {

void OpenLargestBudget() {
    using namespace zb;
    budget = Budget{};
    budget.yearText = "2025";  // a year of 53 weeks
    BudgetBasis(Basis::Show);
    BudgetBasis(Basis::GetBasis);
    LoadLargestItems();
    budget.state = kStateSavedWithItems;
    budget.fileName = "LARGEST.BGT";
    Identification id;
    id.firstName = "Jane        ";
    id.middleInitial = "Q";
    id.lastName = "Public      ";
    StoreIdentification(id);
}

// The bytes LPT1 receives for the verbose budget, confirmed and with the printer ready.
std::string VerboseBudget() {
    using namespace zb;
    StartHeadless();
    OpenLargestBudget();
    configuration.printerSelections = {1, 1, 1, 1};
    systemDateState.dateConfirmed = true;
    platform.script = {ScriptedKey{"y"}, ScriptedKey{"x"}};
    printJob.printGo = true;
    PreparePrinter(PrintKind::Verbose);
    PrintCoverPage();
    PrintIncomeRequirements();
    PrintWeeklyBudget();
    PrintCrossSections(CrossSectionWeeks::All);
    PrintSourceInformation();
    EndPrintJob();
    return platform.ports[0].bytes;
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
    int pages = 0;
    printer.pageFinished = [&pages](const zb::PrintedPage&) { ++pages; };
    zb::ResetPrinter(printer);
    for (char c : stream) zb::FeedPrinter(printer, static_cast<uint8_t>(c));
    zb::FinishPrinting(printer);
    state.counters["pages"] = pages;
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
    rusage renderer{}, self{};
    getrusage(RUSAGE_CHILDREN, &renderer);
    getrusage(RUSAGE_SELF, &self);
    state.counters["renderer_peak_rss_mb"] = static_cast<double>(renderer.ru_maxrss) / 1024.0;
    state.counters["program_peak_rss_mb"] = static_cast<double>(self.ru_maxrss) / 1024.0;
    state.SetLabel(said.substr(0, said.find(' ')));
    fs::current_path(previous);
    fs::remove_all(directory);
}
BENCHMARK(BM_VerboseBudgetToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
