#include "menus/budget_link.h"

namespace zb {

bool SampleBudgetOpen() { return false; }
int OpenBudgetState() { return 0; }
void RequestSaveWithoutAsking() {}
bool BudgetHasItemsToProcess() { return false; }
bool BudgetSelected() { return false; }

}  // namespace zb
