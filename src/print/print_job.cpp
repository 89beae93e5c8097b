#include "print/print_job.h"

#include <cctype>

#include "model/model.h"
#include "dates/system_date.h"
#include "platform/platform.h"
#include "platform/printer/printer_port.h"
#include "print/layout.h"
#include "print/printer_table.h"
#include "user/identification.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

PrintJob printJob;

namespace {

constexpr char kEsc = '\x1b';

constexpr int kMakeRow = 8, kPortRow = 9, kQualityRow = 10, kPitchRow = 11;

std::string Esc(std::string_view rest) { return std::string(1, kEsc) + std::string(rest); }

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// "LETTER" reads "Letter" in the parameter display.
std::string Capitalised(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void ShowParameters() {
    WriteAt(3, 1, "Current printer parameters:-");
    WriteAt(4, 4, FormatText("An &printer.", {SelectedPrinterLabel(kMakeRow)}));
    WriteAt(5, 4, FormatText("Printer port &.", {SelectedPrinterLabel(kPortRow)}));
    WriteAt(6, 4, FormatText("& quality printing.", {Capitalised(SelectedPrinterLabel(kQualityRow))}));
    WriteAt(7, 4, FormatText("&-pitch type style.", {SelectedPrinterLabel(kPitchRow)}));
}

// The question on the bottom line, answered Y or N.
bool Confirm(std::string_view question) {
    UseColours(Role::Message);
    SetCursor(25, 1);
    Chirp();
    WriteText(question, false);
    return AskYesNo();
}

char SelectedCode(int row) {
    return PrinterRow(row).choices[static_cast<size_t>(PrinterSelection(row) - 1)].code;
}

void BuildSequences() {
    PrintJob& job = printJob;
    job.pitchOffset = PrinterSelection(kPitchRow) == 2 ? 8 : 0;
    job.printPort = PrinterSelection(kPortRow);
    job.cr = "\r";
    job.lf = "\n";
    job.ff = "\f";
    const bool letter = PrinterSelection(kQualityRow) == 1;
    job.emphasisOn = letter ? Esc("E") : "";
    job.emphasisOff = letter ? Esc("F") : "";
    job.underlineOn = Esc("-") + Byte(1);
    job.underlineOff = Esc("-") + Byte(0);
    job.reset = Esc("@");
    job.lineSpacing = PrinterSelection(kMakeRow) == 1 ? Esc("2") : Esc("A") + Byte(12) + Esc("2");
    const int quality = SelectedCode(kQualityRow) - '0';
    job.setup = Esc("O") + job.lineSpacing + Esc("C") + Byte(0) + Byte(11) + Esc("x") + Byte(quality) +
                Esc("k") + Byte(0) + Esc(std::string(1, SelectedCode(kPitchRow))) + Esc("p") + Byte(0);
}

void PreparePrintName() {
    Identification id = StoredIdentification();
    const std::string first = PrintableField(id.firstName);
    const std::string initial = PrintableField(id.middleInitial);
    const std::string last = PrintableField(id.lastName);
    StoreIdentification(id);
    printJob.printName = first + " " + (initial.empty() ? "" : initial + ". ") + last;
}

// The budget's name without its extension names the job at the port.
std::string JobName() {
    std::string name = TrimRight(budget.fileName);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void WaitUntilReady() {
    ClearBottomLine();
    UseColours(Role::Prompt);
    SetCursor(25, 1);
    Chirp();
    WriteText(" Press any key when printer LPT" + std::to_string(printJob.printPort) + " is ready.", false);
    WaitKey();
}

void StartSending() {
    ClearBottomLine();
    PortJobBegin(printJob.printPort, JobName());
    printJob.portJobOpen = true;
    PrintText(printJob.reset);
    PrintText(printJob.setup);
    if (!printJob.printGo) return;
    printJob.weekCount = budget.weeks;
    printJob.printDate = TodayText();
    PreparePrintName();
}

// The conditions a failed write reported, one line each from row 3.
void ShowPortConditions(int status) {
    UseColours(Role::Message);
    int row = 3;
    if ((status & kPortAcknowledge) == 0) WriteAt(row++, 45, "Printer doesn't acknowledge.");
    if (status & kPortBusy) WriteAt(row++, 48, "Printer is busy.");
    if (status & kPortOutOfPaper) WriteAt(row++, 48, "Printer is out of paper.");
    if ((status & kPortSelected) == 0) WriteAt(row++, 48, "Printer not selected.");
    if (status & kPortIoError) WriteAt(row++, 48, "Printer I/O error.");
    if (status & kPortTimeOut) WriteAt(row++, 48, "Printer timed out.");
}

// True for R (send again), false for W (withdraw).
bool AskRetryOrWithdraw(int status) {
    ScreenStack(Stack::Put);
    ShowPortConditions(status);
    ClearBottomLine();
    UseColours(Role::Prompt);
    SetCursor(25, 1);
    Beep();
    WriteText("Unable to access the printer.    <R>:RETRY    <W>:WITHDRAW", false);
    for (;;) {
        const Key pressed = WaitKey();
        const char key = pressed.Ordinary() ? UpperCase(pressed.text)[0] : '\0';
        if (key == 'R' || key == 'W') {
            ScreenStack(Stack::Get);
            return key == 'R';
        }
        Chirp();
    }
}

}  // namespace

std::string Margin(int n) {
    const int width = n + printJob.pitchOffset;
    return std::string(static_cast<size_t>(width > 0 ? width : 0), ' ');
}

void PreparePrinter(PrintKind kind) {
    const bool some = kind == PrintKind::SelectedWeeks;
    ClearBottomLine();
    ScreenStack(Stack::Put);
    ShowParameters();
    if (some) printJob.printGo = Confirm("Am about to print selected weeks.  Continue?  (Y/N) ");
    if (printJob.printGo) {
        BuildSequences();
        if (!some) {
            const std::string word = kind == PrintKind::Verbose ? "verbose" : "compact";
            printJob.printGo = Confirm(" Am about to print a " + word + " budget from file " + budget.fileName +
                                       ". Continue (Y/N): ");
        }
    }
    if (printJob.printGo) {
        CheckSystemDate(false);
        if (!some) WaitUntilReady();
        StartSending();
    }
    ScreenStack(Stack::Get);
}

void PrintText(std::string_view text) {
    while (printJob.printGo) {
        const PortResult result = PortWrite(printJob.printPort, text);
        if (result.status == 0) return;
        text.remove_prefix(static_cast<size_t>(result.sent));
        printJob.printGo = AskRetryOrWithdraw(result.status);
    }
}

std::string EndPrintJob() {
    if (!printJob.portJobOpen) return {};
    printJob.portJobOpen = false;
    return PortJobEnd(printJob.printPort);
}

}  // namespace zb
