// Putting the list of budgets back when both the registry and its backup are gone:
// every budget file in the budget directory names itself in its header, so the files
// found there are the list. The new registry has the settings of a new one (read as
// the defaults); nothing on disk is deleted or changed but the two registry files.
#pragma once

#include <string>
#include <vector>

#include "store/storage_answers.h"

namespace zb {

// The eight-character names (without ".BGT", trailing blanks removed) of the budget
// files in the folder (a path prefix: "" or ending in "/") whose header names the file
// itself and carries the version tag, in name order.
std::vector<std::string> BudgetNamesOnDisk(const std::string& folder);

// True when the names hold a budget of the user's, not only the sample.
bool HoldsUsersBudget(const std::vector<std::string>& names);

// Writes REGISTRY.BGT listing the budget files of budgetDirectory, and its backup;
// the number of budgets listed (0: none found, nothing written), or -1 when the
// registry could not be written and that was given up.
int RebuildRegistry(StorageAnswers& answers);

}  // namespace zb
