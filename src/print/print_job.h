// The print job: the preparation that starts every printout (the parameters shown, the
// confirmation, the wait for the printer, the reset and set-up sequences, the texts of
// the page headers) and the state the printouts share while one job runs. Text reaches
// the printer only through PrintText, which keeps every character the port refused and
// offers to retry or to withdraw the job.
#pragma once

#include <string>
#include <string_view>

namespace zb {

struct PrintJob {
    bool printGo = false;  // the job may go on; every printout step does nothing while false
    int printPort = 1;     // 1 (LPT1) or 2 (LPT2)
    int pitchOffset = 0;   // 0 at 10 characters per inch, 8 at 12
    std::string cr = "\r", lf = "\n", ff = "\f";
    std::string emphasisOn, emphasisOff;    // empty in DRAFT quality
    std::string underlineOn, underlineOff;
    std::string reset, lineSpacing, setup;  // the make's sequences
    std::string printDate;                  // "MAR 7, 1989"
    std::string printName;                  // first, initial and last name
    int weekCount = 52;
    int pageNumber = 0;  // last page number printed in this run
    int lineCount = 0;   // lines counted on the current cross-section page
    bool portJobOpen = false;  // the port was told a job began and not yet that it ended
};

extern PrintJob printJob;

// "margin n": n + pitchOffset blanks.
std::string Margin(int n);

enum class PrintKind { Compact, Verbose, SelectedWeeks };

// Starts a print job of a kind. The caller sets printGo before a compact or verbose job;
// on return printGo says whether it goes on.
void PreparePrinter(PrintKind kind);

// Sends text to the job's port while printGo is true; on a port failure shows what the
// port reported and offers R (resend exactly what was not delivered) or W (withdraw:
// printGo false).
void PrintText(std::string_view text);

// Ends the job at the port, once, if one began; returns the port's word on where the
// job went (empty when it has none).
std::string EndPrintJob();

}  // namespace zb
