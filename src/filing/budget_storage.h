// Loading, resetting and saving the open budget as the user sees them: the messages,
// the save question and the retry prompts around the reading and writing of
// store/budget_file, which draws nothing.
#pragma once

#include <string_view>

namespace zb {

// Loads header, identification and items of the named file into the open
// budget, unless that budget is the loaded one already, with the loading messages. A
// damaged file is loaded as far as it is sound, and the bottom line says how many
// records were left out.
void LoadBudget(std::string_view fileName);
// Offers to save a changed budget, then closes the budget in memory.
void ResetBudget();
// Writes the budget if its state calls for it: a new budget's first file (and its
// backup), or a changed budget after the save question (none with the save-without-
// asking request). False when a write was due and did not happen (the user declined,
// or chose Ignore after a failure); the budget then stays as it was in memory.
bool SaveBudget();

}  // namespace zb
