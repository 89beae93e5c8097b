// The menu loops: the main menu loop, which the program's main loop runs until
// QUIT, and the intermediate, input and results menus, which turn the chosen rows into
// the program's actions and return what the main menu loop does next.
#pragma once

#include "menus/menu.h"

namespace zb {

// What a sub-menu decided: the action it hands to the main menu loop (the input,
// results or printouts menu, or the deletion), or none: the menus are left for a
// fresh main menu.
struct SubMenuOutcome {
    Action next = Action::None;
    bool LeavesMenus() const { return next == Action::None; }
};

void MainMenuLoop();
SubMenuOutcome IntermediateMenu();
SubMenuOutcome InputMenu();
SubMenuOutcome ResultsMenu();

}  // namespace zb
