#include "menus/menu.h"

#include "menus/budget_link.h"
#include "platform/platform.h"
#include "util/config.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {

MenuState menu;

namespace {

const std::string kSelect = "   Select from the following:";

MenuTable Table(int left, int first, std::string title, std::vector<std::string> items) {
    for (auto& item : items) item.resize(30, ' ');
    return {left, first, std::move(title), kSelect, std::move(items)};
}

const MenuTable kMain = Table(23, 8, "           MAIN MENU",
    {"  SELECT AN EXISTING BUDGET.", "  SEE PROGRAM SPECIFICATIONS.", "  RECONFIGURE THIS PROGRAM.",
     "  QUIT.", "  SAVE NEW INFORMATION.", "  OPEN A NEW BUDGET."});
const MenuTable kInput = Table(23, 8, "           INPUT MENU",
    {"  ENTER RECURRENT EXPENSES.", "  ENTER TERM EXPENSES.", "  ENTER USER IDENTIFICATION.",
     "  READ SOME SUGGESTIONS.", "  EXIT.", "  GO TO THE RESULTS MENU."});
const MenuTable kResultsWithGraphics = Table(23, 7, "          RESULTS MENU",
    {"  SEE INCOME REQUIREMENTS.", "  SEE QUARTERLY BUDGETS.", "  PRODUCE PRINTOUTS.",
     "  READ SOME COMMENTS.", "  SEE GRAPHIC PRESENTATIONS.", "  EXIT.", "  GO TO THE INPUT MENU."});
const MenuTable kResultsWithoutGraphics = Table(23, 8, "          RESULTS MENU",
    {"  SEE INCOME REQUIREMENTS.", "  SEE QUARTERLY BUDGETS.", "  PRODUCE PRINTOUTS.",
     "  READ SOME COMMENTS.", "  EXIT.", "  GO TO THE INPUT MENU."});
const MenuTable kIntermediateSample = Table(23, 10, "",
    {"  SEE RESULTS.", "  PRODUCE PRINTOUTS.", "  EXIT.", "  ENTER INFORMATION."});
const MenuTable kIntermediateOther = Table(23, 9, "",
    {"  SEE RESULTS.", "  PRODUCE PRINTOUTS.", "  DELETE THIS BUDGET.", "  EXIT.",
     "  ENTER INFORMATION."});
const MenuTable kPrintouts = Table(23, 9, "         PRINTOUTS MENU",
    {"  PRINT A COMPACT BUDGET.", "  PRINT SELECTED WEEKS.", "  SET PRINTER CONFIGURATION.",
     "  EXIT.", "  PRINT A VERBOSE BUDGET."});
const MenuTable kConfigure = Table(23, 7, "     PROGRAM CONFIGURATION",
    {"  SET SYSTEM DATE.", "  ALERT CHIRP ON/OFF.", "  FIRST DISPLAY ON/OFF.",
     "  SCREEN GRAPHICS ON/OFF.", "  MONO or BACKGROUND COLOR.", "  SET CURSOR POSITION.",
     "  SET PRINTER PARAMETERS.", "  EXIT.", "  SAVE REVISIONS."});

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

void DrawMenu(const MenuTable& table, int last) {
    const int left = table.leftColumn;
    const int first = table.firstRow;
    ApplyColourCode("00071101");
    const int top = table.title.empty() ? first - 3 : first - 4;
    DrawFrame(top, left, last + 1, left + 33);
    WriteAt(first - 1, left, Cp437("╠") + Repeat(Cp437("═"), 32) + Cp437("╣"));
    if (!menu.legendShown) {
        menu.legendShown = true;
        WriteAt(last + 2, left, Cp437("  ↓SELECT↑             ◄─┘ENTER   "));
    }
    int row = top + 1;
    if (!table.title.empty()) WriteAt(row++, left + 1, table.title);
    WriteAt(row, left + 1, table.subtitle);
    for (int r = first; r <= last; ++r) {
        WriteAt(r, left + 1, " " + table.items[static_cast<size_t>(r - first)] + " ");
    }
}

// Moves the highlight for one key; false when the key is refused.
bool MoveHighlight(int keyLength, int first, int last) {
    int& row = menu.menuSelection;
    const int code = screen.lastKeyCode;
    if (keyLength == 1) return code == key::kEnter || code == key::kEsc;
    if (code >= scan::kF1 && code <= scan::kF10) return true;
    switch (code) {
        case scan::kUp: row = row == first ? last : row - 1; return true;
        case scan::kDown: row = row == last ? first : row + 1; return true;
        case scan::kHome: row = first; return true;
        case scan::kEnd: row = last; return true;
        case scan::kPgUp: row = row == first ? last : first; return true;
        case scan::kPgDn: row = row == last ? first : last; return true;
        default: return false;
    }
}

}  // namespace

const MenuTable* FindMenu(std::string_view name) {
    const std::string word = UpperCase(name);
    if (word == "MAIN") return &kMain;
    if (word == "INPUT") return &kInput;
    if (word == "RESULTS") return configuration.screenGraphics ? &kResultsWithGraphics : &kResultsWithoutGraphics;
    if (word == "INTERMEDIATE") return SampleBudgetOpen() ? &kIntermediateSample : &kIntermediateOther;
    if (word == "PRINTOUTS") return &kPrintouts;
    if (word == "CONFIGURE") return &kConfigure;
    return nullptr;
}

void RunMenu(std::string_view name) {
    if (UpperCase(name) == "RESET") {
        menu.menuSelection = 0;
        menu.legendShown = false;
        return;
    }
    const MenuTable* table = FindMenu(name);
    if (!table) {
        Chirp();
        return;
    }
    const int left = table->leftColumn;
    const int first = table->firstRow;
    const int last = first + static_cast<int>(table->items.size()) - 1;
    menu.menuFirstRow = first;
    menu.menuLastRow = last;
    DrawMenu(*table, last);

    if (menu.menuSelection == 0) menu.menuSelection = first;
    if (menu.startOnSecondItem) {
        menu.menuSelection = first + 1;
        menu.startOnSecondItem = false;
    }
    // A row left over from a menu of another shape would put the highlight outside
    // the box: such a menu starts on its first item.
    if (menu.menuSelection < first || menu.menuSelection > last) menu.menuSelection = first;

    ApplyColourCode("00071101");
    for (;;) {
        const int row = menu.menuSelection;
        const std::string& item = table->items[static_cast<size_t>(row - first)];
        WriteAt(row, left, Cp437("╫"));
        ApplyColourCode("07001405");
        WriteAt(row, left + 2, item);
        const int length = WaitKey();
        const bool ends = length == 1 && (screen.lastKeyCode == key::kEnter || screen.lastKeyCode == key::kEsc);
        if (!MoveHighlight(length, first, last)) Chirp();
        ApplyColourCode("00071101");
        WriteAt(row, left + 2, item);
        WriteAt(row, left, Cp437("║"));
        if (ends) break;
    }
    SetColours(7, 0);
}

}  // namespace zb
