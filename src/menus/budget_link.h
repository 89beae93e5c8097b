// What the menus need to know of the open budget: whether it is the sample, whether
// it is under way,  whether it has items to compute and whether a budget is selected.
#pragma once

namespace zb {

bool SampleBudgetOpen();
bool BudgetUnderWay();            // filed, or changed: more than a bare new budget
void RequestSaveWithoutAsking();  // adds the save-without-asking request to the state
bool BudgetHasItemsToProcess();   // live items, saved with items or changed in its items
bool BudgetSelected();            // a budget file is open (its name is not empty)

}  // namespace zb
