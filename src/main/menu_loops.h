// The menu loops: the main menu loop, which the program's main loop runs until
// QUIT, and the intermediate, input and results menus, which turn the chosen rows into
// the program's actions. Sub-menus hand their choice to the main menu loop as an Action
// whose code stays in menuSelection (see menu.h) with pendingAction set.
#pragma once

namespace zb {

void MainMenuLoop();
void IntermediateMenu();
void InputMenu();
void ResultsMenu();

}  // namespace zb
