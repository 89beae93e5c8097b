// What the menus need to know of the open budget: whether it is the sample, its
// state code, whether it has items to compute and whether a budget is selected.
#pragma once

namespace zb {

bool SampleBudgetOpen();
int OpenBudgetState();         // the budget's state code (0 none, 1 new, 3, 7, + 8, + 16)
void RequestSaveWithoutAsking();  // adds the save-without-asking request to the state
bool BudgetHasItemsToProcess();   // live items, saved with items or changed in its items
bool BudgetSelected();            // a budget file is open (its name is not empty)

}  // namespace zb
