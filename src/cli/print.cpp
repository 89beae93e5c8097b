// zbudget print: the printouts of the program's printouts menu, made without the
// screens. The job runs as the menu runs it, its questions answered yes; the printer
// bytes it sends are then rendered to the PDF file named with -o, or handed to the
// printer port's own target (the PDF in PRINTS/, the system's printer or a path) as the
// program would print them.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/subcommands.h"
#include "dates/system_date.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/printer/pdf_renderer.h"
#include "platform/platform.h"
#include "platform/printer/print_target.h"
#include "platform/printer/printer_port.h"
#include "print/print_job.h"
#include "print/printer_table.h"
#include "print/printouts.h"
#include "store/registry.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kCommand = "print";

// "1,5,10-13": the weeks marked; false with a problem for a word that is no week.
bool WeekList(const std::string& text, int weeks, std::vector<bool>& selected, std::string& problem) {
    selected.assign(54, false);
    size_t start = 0;
    bool any = false;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = part.find('-');
        long first = 0, last = 0;
        const bool range = dash != std::string::npos;
        if (!WholeNumberIn(range ? part.substr(0, dash) : part, 1, weeks, first) ||
            !WholeNumberIn(range ? part.substr(dash + 1) : part, first, weeks, last)) {
            problem = "--weeks takes weeks 1 to " + std::to_string(weeks) + " such as 1,5,10-13, not \"" + part + "\"";
            return false;
        }
        for (long week = first; week <= last; ++week) selected[static_cast<size_t>(week)] = true;
        any = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return any;
}

// Runs the job headless; the printer's bytes are recorded at its port.
bool RunJob(PrintKind kind, const std::vector<bool>& selected, std::string& bytes, std::string& problem) {
    LoadPrinterTable(registry.header[kDisplayByteOffset]);
    systemDateState.dateConfirmed = true;  // the date is the machine's: nobody to ask
    platform.ports = {};
    // The confirmation, and for a budget the wait for the printer to be ready.
    platform.script.assign(2, ScriptedKey{"Y", KeyArrival::AtWait, 0});
    if (kind == PrintKind::SelectedWeeks) {
        PrintChosenWeeks(selected);
    } else {
        PrintBudget(kind == PrintKind::Verbose);
    }
    EndPrintJob();
    if (!printJob.printGo) {
        problem = "the print job did not go through";
        return false;
    }
    bytes = platform.ports[printJob.printPort == 2 ? 1 : 0].bytes;
    return true;
}

std::string JobName() {
    std::string name = TrimRight(budget.fileName);
    return name.substr(0, name.find('.'));
}

bool RenderJob(const std::string& bytes, std::string& pdf, std::string& problem) {
    if (!PdfRendererReady(problem)) return false;
    const PdfDocument document = RenderPrinterBytes(bytes, PrintPaper(), SystemDate(), JobName());
    if (!document.problem.empty()) {
        problem = document.problem;
        return false;
    }
    pdf.assign(document.bytes.begin(), document.bytes.end());
    return true;
}

// The bytes through the port's own target, as the program's job would have sent them.
bool SendToTarget(const std::string& bytes, std::string& where) {
    const int port = printJob.printPort;
    TargetJobBegin(port, JobName());
    bool sent = (TargetStatus(port) & kPortFailure) == 0;
    for (size_t i = 0; sent && i < bytes.size(); ++i) {
        sent = (TargetWrite(port, static_cast<uint8_t>(bytes[i])) & kPortFailure) == 0;
    }
    where = TargetJobEnd(port);
    return sent && LastJobDelivered(port);
}

}  // namespace

int PrintCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    const int kinds = arguments.Has(Option::Compact) + arguments.Has(Option::Verbose) + arguments.Has(Option::Weeks);
    if (kinds != 1) return UsageError(kCommand, "give one of --compact, --verbose and --weeks LIST");
    const PrintKind kind = arguments.Has(Option::Compact)   ? PrintKind::Compact
                           : arguments.Has(Option::Verbose) ? PrintKind::Verbose
                                                            : PrintKind::SelectedWeeks;

    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], true, stored)) return kExitFailed;
    std::string problem;
    if (budget.itemCount == 0) return Failure(kCommand, stored.name + " has no items to print");
    std::vector<bool> selected;
    if (kind == PrintKind::SelectedWeeks && !WeekList(arguments.Value(Option::Weeks), budget.weeks, selected, problem)) {
        return UsageError(kCommand, problem);
    }

    std::string bytes;
    if (!RunJob(kind, selected, bytes, problem)) return Failure(kCommand, problem);
    if (arguments.Has(Option::Output)) {
        std::string pdf;
        if (!RenderJob(bytes, pdf, problem)) return Failure(kCommand, problem);
        // A PDF on standard output goes on without a word beside it.
        if (int status = WriteResult(kCommand, arguments, pdf); status != kExitDone) return status;
        if (!OutputIsStandard(arguments)) Report(kCommand, "Printed to " + arguments.Value(Option::Output) + "\n");
        return kExitDone;
    }
    std::string where;
    if (!SendToTarget(bytes, where)) {
        return Failure(kCommand, where.empty() ? "the printer port took nothing" : Utf8FromCp437(where));
    }
    Report(kCommand, Utf8FromCp437(where) + "\n");
    return kExitDone;
}

}  // namespace zb
