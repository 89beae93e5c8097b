// The printouts menu: a compact or verbose budget, selected weeks, or the printer
// configuration. The first choice of each visit offers to file a changed budget and
// warns when the printout will show figures not yet filed.
#include <string>

#include "model/model.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printer_config.h"
#include "print/printouts.h"
#include "store/budget_file.h"
#include "util/prompts.h"
#include "util/screen.h"

namespace zb {

namespace {

enum MenuItem { kCompact = 0, kSelectedWeeks = 1, kConfiguration = 2, kExit = 3, kVerbose = 4 };

void OfferToFile() {
    SaveBudget();
    if (budget.state <= kStateSavedWithItems) return;
    ShowCursorAt(3, 5);
    SetColours(14, 0);
    Beep();
    WriteText("NOTICE:- The print-out will reflect information that has not been filed.", true);
    TabTo(14);
    WriteText("Press a key to continue. ", false);
    WaitKey();
    HideCursor();
    WriteAt(4, 14, std::string(24, ' '));
}

void PrintBudget(bool verbose) {
    printJob.printGo = true;
    PreparePrinter(verbose ? "VERBOSE" : "COMPACT");
    PrintCoverPage();
    PrintIncomeRequirements();
    PrintWeeklyBudget();
    if (verbose) PrintCrossSections("ALL");
    PrintSourceInformation();
}

// Where the port says the job went, on the bottom line below the menu.
void ShowWhereTheJobWent() {
    const std::string where = EndPrintJob();
    if (where.empty()) return;
    ClearBottomLine();
    SetColours(11, 0);
    WriteAt(25, 1, where.substr(0, 79));
}

}  // namespace

void PrintoutsMenu() {
    SetColours(0, 0);
    DrawFrame(6, 23, 14, 56);
    menu.menuSelection = 0;
    Chirp();
    bool saved = false;
    bool firstChoice = true;
    for (;;) {
        if (!saved) {
            ScreenStack(Stack::Put);
            saved = true;
        }
        RunMenu("printouts");
        if (screen.lastKeyCode == 27) {
            ScreenStack(Stack::Get);
            return;
        }
        const int first = menu.menuFirstRow;
        const int item = menu.menuSelection - first;
        if (firstChoice) {
            firstChoice = false;
            OfferToFile();
        }
        const bool printable = budget.state >= kStateSavedWithItems;
        if (item == kExit) {
            ScreenStack(Stack::Get);
            return;
        }
        if (item == kConfiguration) {
            const int result = EditPrinterParameters(PrinterConfigCaller::PrintoutsMenu);
            if (result >= 16) KeepPrinterSelection(result);
            menu.menuSelection = first;
            continue;
        }
        if (!printable) {
            Chirp();
            continue;
        }
        ScreenStack(Stack::Get);
        if (item == kCompact || item == kVerbose) {
            PrintBudget(item == kVerbose);
        } else {
            printJob.printGo = true;
            PrintCrossSections("SOME");
        }
        menu.menuSelection = first + kExit;
        // The menu's screen is saved before the job's closing word is shown, so that
        // leaving the menu takes the word away with it.
        ScreenStack(Stack::Put);
        ShowWhereTheJobWent();
    }
}

}  // namespace zb
