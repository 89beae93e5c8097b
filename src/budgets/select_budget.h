// Selecting an existing budget: the names of the registry, sorted with the sample
// budget first, in a paged list of 16 rows by 7 columns; the backup copy of the chosen
// file before anything can change it (for the sample, a temporary copy taken once per
// run, which the quit step copies back); then the budget is loaded and its basis shown.
#pragma once

#include <string>
#include <vector>

namespace zb {

struct SelectionState {
    bool sampleCopied = false;  // the sample's temporary copy was made in this run
};

extern SelectionState selection;

// Lets the user pick a budget, backs it up and opens it. True when a budget was opened
// (budget.fileName set, loaded, basis shown); false when nothing was opened.
bool SelectExistingBudget();

// Sorts entries 1 to n of the table (entry 0 unused) by their first 8 characters,
// moving whole entries.
void SortNames(std::vector<std::string>& names, int n);

// The paged list over entries 1 to fileCount of the table. Returns the name chosen with
// Enter (8 characters), or nothing when left with Esc or F5.
std::string FileList(const std::vector<std::string>& names, int fileCount);

}  // namespace zb
