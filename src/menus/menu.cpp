#include "menus/menu.h"

#include <algorithm>

#include "menus/budget_link.h"
#include "menus/result_views.h"
#include "platform/platform.h"
#include "util/config.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

MenuState menu;

namespace {

const std::string kSelect = "   Select from the following:";

// A menu's items end on row 13; a menu of more than seven starts on row 7.
int FirstRowFor(size_t items) { return std::max(7, 14 - static_cast<int>(items)); }

MenuTable Table(int left, std::string title, std::vector<MenuItem> items) {
    for (auto& item : items) item.text.resize(30, ' ');
    const int first = FirstRowFor(items.size());
    return {left, first, std::move(title), kSelect, std::move(items)};
}

// The same menu without one of its rows, its items starting on the row their number gives.
MenuTable Without(MenuTable table, Action action) {
    std::erase_if(table.items, [action](const MenuItem& item) { return item.action == action; });
    table.firstRow = FirstRowFor(table.items.size());
    return table;
}

// The results menu from its rows (menus/result_views.h): the rows shown always, and with
// screen graphics those shown with them; a view reached from another view is no row.
struct ResultsRow {
    MenuItem item;
    RowShown shown;
};

const std::vector<ResultsRow>& ResultsRows() {
#define ZB_VIEW_ROW(action, text, topic, needsItems, shown, after, run) \
    {{text, Action::action}, RowShown::shown},
#define ZB_OWN_ROW(action, text) {{text, Action::action}, RowShown::kAlways},
    static const std::vector<ResultsRow> rows = {ZB_RESULTS_MENU(ZB_VIEW_ROW, ZB_OWN_ROW)};
#undef ZB_VIEW_ROW
#undef ZB_OWN_ROW
    return rows;
}

MenuTable ResultsTable(bool screenGraphics) {
    std::vector<MenuItem> items;
    for (const ResultsRow& row : ResultsRows()) {
        const bool shown = row.shown == RowShown::kAlways || (screenGraphics && row.shown == RowShown::kWithScreenGraphics);
        if (shown) items.push_back(row.item);
    }
    return Table(23, "          RESULTS MENU", std::move(items));
}

const MenuTable kMain = Table(23, "           MAIN MENU",
    {{"  SELECT AN EXISTING BUDGET.", Action::SelectBudget},
     {"  SEE PROGRAM SPECIFICATIONS.", Action::Help},
     {"  RECONFIGURE THIS PROGRAM.", Action::Reconfigure},
     {"  QUIT.", Action::Quit},
     {"  SAVE NEW INFORMATION.", Action::SaveBudget},
     {"  OPEN A NEW BUDGET.", Action::NewBudget}});
const MenuTable kInput = Table(23, "           INPUT MENU",
    {{"  ENTER RECURRENT EXPENSES.", Action::RecurrentExpenses},
     {"  ENTER TERM EXPENSES.", Action::TermExpenses},
     {"  ENTER USER IDENTIFICATION.", Action::UserIdentification},
     {"  READ SOME SUGGESTIONS.", Action::Help},
     {"  EXIT.", Action::Exit},
     {"  GO TO THE RESULTS MENU.", Action::ResultsMenu}});
const MenuTable kResultsWithGraphics = ResultsTable(true);
const MenuTable kResultsWithoutGraphics = ResultsTable(false);
const MenuTable kIntermediateOther = Table(23, "",
    {{"  SEE RESULTS.", Action::ResultsMenu},
     {"  PRODUCE PRINTOUTS.", Action::PrintoutsMenu},
     {"  DELETE THIS BUDGET.", Action::DeleteBudget},
     {"  EXIT.", Action::Exit},
     {"  ENTER INFORMATION.", Action::InputMenu}});
const MenuTable kIntermediateSample = Without(kIntermediateOther, Action::DeleteBudget);
const MenuTable kPrintouts = Table(23, "         PRINTOUTS MENU",
    {{"  PRINT A COMPACT BUDGET.", Action::CompactBudget},
     {"  PRINT SELECTED WEEKS.", Action::SelectedWeeks},
     {"  SET PRINTER CONFIGURATION.", Action::PrinterParameters},
     {"  EXIT.", Action::Exit},
     {"  PRINT A VERBOSE BUDGET.", Action::VerboseBudget}});
const MenuTable kConfigure = Table(23, "     PROGRAM CONFIGURATION",
    {{"  SET SYSTEM DATE.", Action::SetSystemDate},
     {"  ALERT CHIRP ON/OFF.", Action::AlertChirp},
     {"  FIRST DISPLAY ON/OFF.", Action::FirstDisplay},
     {"  SCREEN GRAPHICS ON/OFF.", Action::ScreenGraphics},
     {"  MONO or BACKGROUND COLOR.", Action::ColourLook},
     {"  SET CURSOR POSITION.", Action::CursorPosition},
     {"  SET PRINTER PARAMETERS.", Action::PrinterParameters},
     {"  EXIT.", Action::Exit},
     {"  SAVE REVISIONS.", Action::SaveRevisions}});

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

void DrawMenu(const MenuTable& table, int last) {
    const int left = table.leftColumn;
    const int first = table.firstRow;
    UseColours(Role::MenuFrame);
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
        WriteAt(r, left + 1, " " + table.items[static_cast<size_t>(r - first)].text + " ");
    }
}

// Moves the highlight for one key; false when the key is refused.
bool MoveHighlight(const Key& pressed, int& row, int first, int last) {
    const int code = pressed.code;
    if (pressed.Ordinary()) return code == key::kEnter || code == key::kEsc;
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

const MenuTable& MenuTableOf(Menu which) {
    switch (which) {
        case Menu::Main: return kMain;
        case Menu::Input: return kInput;
        case Menu::Results: return configuration.screenGraphics ? kResultsWithGraphics : kResultsWithoutGraphics;
        case Menu::Intermediate: return SampleBudgetOpen() ? kIntermediateSample : kIntermediateOther;
        case Menu::Printouts: return kPrintouts;
        case Menu::Configure: return kConfigure;
    }
    return kMain;
}

int MenuRowOf(Menu which, Action action) {
    const MenuTable& table = MenuTableOf(which);
    for (size_t i = 0; i < table.items.size(); ++i) {
        if (table.items[i].action == action) return table.firstRow + static_cast<int>(i);
    }
    return 0;
}

void HighlightNextOn(Menu which, Action action) {
    menu.highlight = MenuRowOf(which, action) != 0 ? action : Action::None;
}

void StartNextMenuOnFirstItem() { menu.highlight = Action::None; }

void StartNextMenuOnSecondItem() { menu.startOnSecondItem = true; }

void ResetMenus() {
    StartNextMenuOnFirstItem();
    menu.legendShown = false;
}

MenuChoice RunMenu(Menu which) {
    const MenuTable* table = &MenuTableOf(which);
    const int left = table->leftColumn;
    const int first = table->firstRow;
    const int last = first + static_cast<int>(table->items.size()) - 1;
    DrawMenu(*table, last);

    // An action this menu has not (one left by another menu) starts it on its first item.
    int row = MenuRowOf(which, menu.highlight);
    if (row == 0) row = first;
    if (menu.startOnSecondItem) {
        row = first + 1;
        menu.startOnSecondItem = false;
    }

    UseColours(Role::MenuFrame);
    int ending = 0;
    for (;;) {
        const std::string& item = table->items[static_cast<size_t>(row - first)].text;
        WriteAt(row, left, Cp437("╫"));
        UseColours(Role::MenuHighlight);
        WriteAt(row, left + 2, item);
        const Key pressed = WaitKey();
        ending = pressed.code;
        const bool ends = pressed.IsOrdinary(key::kEnter) || pressed.IsOrdinary(key::kEsc);
        const int shown = row;
        if (!MoveHighlight(pressed, row, first, last)) Chirp();
        UseColours(Role::MenuFrame);
        WriteAt(shown, left + 2, item);
        WriteAt(shown, left, Cp437("║"));
        if (ends) break;
    }
    UseColours(Role::Text);
    menu.highlight = table->items[static_cast<size_t>(row - first)].action;
    return {menu.highlight, ending};
}

MenuLoop::MenuLoop(Menu which) : which_(which) {
    StartNextMenuOnFirstItem();
    Chirp();
}

MenuChoice MenuLoop::Show() {
    if (!screenSaved_) {
        ScreenStack(Stack::Put);
        screenSaved_ = true;
    }
    return RunMenu(which_);
}

}  // namespace zb
