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
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/colours.h"

namespace zb {

namespace {

void OfferToFile() {
    SaveBudget();
    if (!StateMarked(budget.state)) return;
    ShowCursorAt(3, 5);
    UseColours(Role::Prompt);
    Beep();
    WriteText("NOTICE:- The print-out will reflect information that has not been filed.", true);
    TabTo(14);
    WriteText("Press a key to continue. ", false);
    WaitKey();
    HideCursor();
    WriteAt(4, 14, std::string(24, ' '));
}

// Where the port says the job went, on the bottom line below the menu.
void ShowWhereTheJobWent() {
    const std::string where = EndPrintJob();
    if (where.empty()) return;
    ClearBottomLine();
    UseColours(Role::Message);
    WriteAt(25, 1, where.substr(0, 79));
}

}  // namespace

void PrintBudget(bool verbose) {
    printJob.printGo = true;
    PreparePrinter(verbose ? PrintKind::Verbose : PrintKind::Compact);
    PrintCoverPage();
    PrintIncomeRequirements();
    PrintWeeklyBudget();
    if (verbose) PrintCrossSections(CrossSectionWeeks::All);
    PrintSourceInformation();
}

void PrintoutsMenu() {
    UseColours(Role::Erase);
    DrawFrame(6, 23, 14, 56);
    MenuLoop loop(Menu::Printouts);
    bool firstChoice = true;
    for (;;) {
        const MenuChoice choice = loop.Show();
        if (choice.Escaped()) {
            ScreenStack(Stack::Get);
            return;
        }
        if (firstChoice) {
            firstChoice = false;
            OfferToFile();
        }
        const bool printable = StateFiledWithItems(budget.state) || StateMarked(budget.state);
        if (choice.action == Action::Exit) {
            ScreenStack(Stack::Get);
            return;
        }
        if (choice.action == Action::PrinterParameters) {
            const int result = EditPrinterParameters(PrinterConfigCaller::PrintoutsMenu);
            if (result >= 16) KeepPrinterSelection(result);
            HighlightNextOn(Menu::Printouts, Action::CompactBudget);
            continue;
        }
        if (!printable) {
            Chirp();
            continue;
        }
        ScreenStack(Stack::Get);
        if (choice.action == Action::SelectedWeeks) {
            printJob.printGo = true;
            PrintCrossSections(CrossSectionWeeks::Selected);
        } else {
            PrintBudget(choice.action == Action::VerboseBudget);
        }
        HighlightNextOn(Menu::Printouts, Action::Exit);
        // The menu's screen is saved before the job's closing word is shown, so that
        // leaving the menu takes the word away with it.
        ScreenStack(Stack::Put);
        ShowWhereTheJobWent();
    }
}

}  // namespace zb
