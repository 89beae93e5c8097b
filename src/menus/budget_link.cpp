#include "menus/budget_link.h"

#include "calc/model.h"
#include "main/select_budget.h"

namespace zb {

bool SampleBudgetOpen() { return selection.sampleOpen; }
int OpenBudgetState() { return budget.state; }
void RequestSaveWithoutAsking() { budget.state = static_cast<int16_t>(budget.state | kStateSaveWithoutAsking); }
bool BudgetHasItemsToProcess() {
    return budget.itemCount != 0 && (budget.state % 8 == kStateSavedWithItems || budget.itemsChanged);
}
bool BudgetSelected() { return !budget.fileName.empty(); }

}  // namespace zb
