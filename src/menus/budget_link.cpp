#include "menus/budget_link.h"

#include "model/model.h"

namespace zb {

bool SampleBudgetOpen() { return budget.isSample; }
int OpenBudgetState() { return budget.state; }
void RequestSaveWithoutAsking() { budget.state = static_cast<int16_t>(budget.state | kStateSaveWithoutAsking); }
bool BudgetHasItemsToProcess() {
    return budget.itemCount != 0 && (budget.state % 8 == kStateSavedWithItems || budget.itemsChanged);
}
bool BudgetSelected() { return !budget.fileName.empty(); }

}  // namespace zb
