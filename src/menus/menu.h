// The menu engine: every boxed menu of the program is drawn from a fixed table and
// navigated here. RunMenu draws the menu named, moves the highlight with the cursor
// keys and returns the chosen row in menuSelection when Enter or Esc ends it. The
// engine state survives from one menu to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Action codes that sub-menus leave in menuSelection for the main menu loop.
constexpr int kActionInputMenu = 128;
constexpr int kActionResultsMenu = 129;
constexpr int kActionPrintoutsMenu = 130;
constexpr int kActionDeleteBudget = 131;

struct MenuState {
    int menuSelection = 0;  // row of the highlighted item (0: the first item), or an action code
    int menuFirstRow = 0;   // item rows of the menu shown last
    int menuLastRow = 0;
    bool legendShown = false;        // key legend drawn since the last reset
    bool startOnSecondItem = false;  // one-shot: the next menu starts on its second item
    bool pendingAction = false;      // menuSelection holds an action for the main menu loop
    bool stayInMainMenu = false;     // the main menu loop's inner loop runs on this
    bool mainMenuShownBefore = false;  // the first main menu of the run has been shown
    int deleteReturnRow = 0;  // the intermediate-menu row to come back to after a withdrawn deletion
};

extern MenuState menu;

struct MenuTable {
    int leftColumn;
    int firstRow;
    std::string title;     // empty: the menu has no title
    std::string subtitle;
    std::vector<std::string> items;  // each 30 characters, blank-padded
};

// The table a menu name stands for now ("results" follows the screen-graphics setting,
// "intermediate" whether the sample is open); nullptr for an unknown name.
const MenuTable* FindMenu(std::string_view name);

// Draws and runs a menu ("main", "input", "results", "intermediate", "printouts",
// "configure", any case), or with "reset" makes the next menu start on its first item
// and show the key legend again. An unknown name chirps.
void RunMenu(std::string_view name);

}  // namespace zb
