// Opening a new budget: the budget year, a file name of three initials, the year and
// one letter that the registry does not hold yet, and the owner's identification form.
// Filing the form creates the budget file, its backup and the registry entry, and the
// input menu follows.
#pragma once

namespace zb {

enum class NewBudgetResult {
    Withdrawn,  // nothing was created, no budget is open
    Opened,     // the new budget is filed and open; its input menu comes next
};

NewBudgetResult NewBudget();

}  // namespace zb
