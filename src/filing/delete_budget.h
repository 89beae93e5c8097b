// Deleting the open budget: after two confirmations its name is scrubbed from the
// registry and the budget file and its backup are deleted. The items stay in memory;
// budget.fileName becomes empty, which tells the menus that no budget is selected.
#pragma once

namespace zb {

// True when the budget was removed from the registry (budget.fileName is then empty).
bool DeleteBudget();

}  // namespace zb
