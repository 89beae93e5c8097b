// The printouts: the printouts menu and every printed report of a budget. A compact
// budget is the cover page, the income requirements, the weekly budget and the source
// information; a verbose budget adds the cross-sections of all weeks before the source
// information. Each printout does nothing while the job's printGo is false, so a
// declined confirmation or a withdrawal ends the whole series quietly.
#pragma once

#include <string_view>
#include <vector>

namespace zb {

// The printouts menu, from the intermediate and the results menus.
void PrintoutsMenu();

// A compact or verbose budget, from its preparation to its last page.
void PrintBudget(bool verbose);

// The selected-weeks printout of the weeks marked in `selected` (index = week, 1 to the
// weeks of the year), without the selection screen.
void PrintChosenWeeks(const std::vector<bool>& selected);

void PrintCoverPage();
void PrintIncomeRequirements();
void PrintWeeklyBudget();
void PrintSourceInformation();

// Cross-sections of the weeks the user selects (with its own preparation of the job) or
// of every week with expenses inside a verbose budget.
enum class CrossSectionWeeks { Selected, All };
void PrintCrossSections(CrossSectionWeeks weeks);

// The week selection screen over the basis display; selected[w] for weeks 1 to
// weekCount. On return printGo is true when the user asked to print at least one week.
void SelectWeeks(std::vector<bool>& selected);

}  // namespace zb
