// The menu engine: every boxed menu of the program is drawn from a fixed table and
// navigated here. Each row of a table carries the action it stands for; RunMenu draws
// the menu, moves the highlight with the cursor keys and returns the action of the row
// chosen with the key that ended it (Enter or Esc). The engine state survives from one
// menu to the next, so a menu shown again starts on the row chosen last.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/keys.h"

namespace zb {

// The menus of the program. The results menu has a table with the graphic presentations
// and one without (by the screen-graphics setting), the intermediate menu one with the
// deletion and one for the sample, which cannot be deleted.
enum class Menu { Main, Input, Results, Intermediate, Printouts, Configure };

// What a menu row stands for. The four actions a sub-menu hands to the main menu loop
// keep their codes 128 to 131.
enum class Action : int {
    None = 0,
    Exit,
    Help,  // the menu's own help topic
    // Main menu.
    SelectBudget,
    Reconfigure,
    Quit,
    SaveBudget,
    NewBudget,
    // Input menu.
    RecurrentExpenses,
    TermExpenses,
    UserIdentification,
    // Results menu (the printouts menu comes in through PrintoutsMenu).
    IncomeRequirements,
    Paydays,  // reached from the income requirements view, not a row of the menu
    QuarterlyBudgets,
    GraphicPresentations,
    // Printouts menu.
    CompactBudget,
    SelectedWeeks,
    VerboseBudget,
    PrinterParameters,  // of the printouts menu and of the configuration menu
    // Configuration menu.
    SetSystemDate,
    AlertChirp,
    FirstDisplay,
    ScreenGraphics,
    ColourLook,
    CursorPosition,
    SaveRevisions,
    // Handed to the main menu loop.
    InputMenu = 128,
    ResultsMenu = 129,
    PrintoutsMenu = 130,
    DeleteBudget = 131,
};

struct MenuState {
    // The item highlighted when the last menu ended, and so the one the next menu starts
    // on; None (or an action the next menu has not) starts it on its first item.
    Action highlight = Action::None;
    bool legendShown = false;        // key legend drawn since the last reset
    bool startOnSecondItem = false;  // one-shot: the next menu starts on its second item
    bool mainMenuShownBefore = false;  // the first main menu of the run has been shown
    Action deleteReturn = Action::None;  // the intermediate menu's item after a withdrawn deletion
};

extern MenuState menu;

struct MenuItem {
    std::string text;  // 30 characters, blank-padded
    Action action;
};

struct MenuTable {
    int leftColumn;
    int firstRow;
    std::string title;     // empty: the menu has no title
    std::string subtitle;
    std::vector<MenuItem> items;
};

// What the user chose: the action of the highlighted row, and the key that ended the menu.
struct MenuChoice {
    Action action;
    int key;  // key::kEnter or key::kEsc
    bool Escaped() const { return key == key::kEsc; }
};

// The table a menu stands for now ("results" follows the screen-graphics setting,
// "intermediate" whether the sample is open).
const MenuTable& MenuTableOf(Menu which);

// The screen row of the item with this action in the menu's table now (0 when it has none),
// for the highlight of the menu's next showing.
int MenuRowOf(Menu which, Action action);

// The menu's next showing starts on the item of this action (on its first item when its
// table has none).
void HighlightNextOn(Menu which, Action action);

// The next menu shown starts on its first item; on its second item, once.
void StartNextMenuOnFirstItem();
void StartNextMenuOnSecondItem();

// Draws and runs a menu; the item chosen stays the highlight for the next menu.
MenuChoice RunMenu(Menu which);

// Makes the next menu start on its first item and show the key legend again.
void ResetMenus();

// The opening of a sub-menu loop: the menu starts on its first item with a chirp, and the
// screen under it is saved before it is shown, once until the loop marks it changed.
class MenuLoop {
public:
    explicit MenuLoop(Menu which);
    MenuChoice Show();
    void ScreenChanged() { screenSaved_ = false; }

private:
    Menu which_;
    bool screenSaved_ = false;
};

}  // namespace zb
