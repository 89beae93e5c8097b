/*
 * Builds an open budget in memory, with no file behind it. The year is set before the two basis
 * steps, and the items are loaded between BeginItemLoad and EndItemLoad.
 */
#include "support/budget_fixture.h"

#include "dates/basis.h"
#include "model/model.h"
#include "platform/platform.h"
#include "store/budget_file.h"

namespace zb::test {

void OpenTestBudget(int year, const std::vector<TestItem>& items) {
    budget = Budget{};
    budgetFile.known = FileSignature{};  // no file was read for a budget put together here
    budget.yearText = std::to_string(year);
    BudgetBasis(Basis::Show);
    BudgetBasis(Basis::GetBasis);
    BeginItemLoad();
    for (const TestItem& i : items) {
        ExpenseItem item;
        item.purpose = i.purpose;
        // Quantity and weeks are cut to 16 bits, so test values must fit: 40000 would become
        // -25536.
        item.quantity = static_cast<int16_t>(i.quantity);
        item.firstWeek = static_cast<int16_t>(i.firstWeek);
        item.lastWeek = static_cast<int16_t>(i.lastWeek);
        item.amount = i.amount;
        LoadItem(i.kind, item);
    }
    budget.state = items.empty() ? kStateNew : kStateSavedWithItems;
    EndItemLoad();
    budget.fileName = "TEST.BGT";
    SetColours(7, 0);
    ClearScreen();
}

}  // namespace zb::test
