/*
 * Answers the menus' questions straight from the shared budget record, keeping no copy, and sets
 * the save request in its state byte.
 */
#include "menus/budget_link.h"

#include "model/model.h"

namespace zb {

bool SampleBudgetOpen() { return budget.isSample; }
bool BudgetUnderWay() { return StateUnderWay(budget.state); }
void RequestSaveWithoutAsking() { budget.state = WithSaveRequest(budget.state); }
bool BudgetHasItemsToProcess() {
    return budget.itemCount != 0 && (StateFiledWithItems(budget.state) || budget.itemsChanged);
}
bool BudgetSelected() { return !budget.fileName.empty(); }

}  // namespace zb
