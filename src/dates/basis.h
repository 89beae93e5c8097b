// The budget basis of the open budget: from `budget.yearText` it works out the number of
// weeks, the day week 1 begins and the leap year into the budget header, builds the week
// label table and draws the basis display (the year line and the grid of week labels on
// rows 15 to 24). An empty year (a new budget's) is asked for at row 8, column 40, beside
// the "Year: " the new-budget screen shows.
#pragma once

#include <string_view>

#include "edit/editor.h"

namespace zb {

// The basis operation:
//   GetBasis: accepts the year, then sets budget.year, weeks, daysInYear and week1Day;
//             the week labels are left alone.
//   Show:     accepts the year, clears the bottom line, rebuilds weekLabelTable and draws
//             the basis display; the header's basis values are left alone.
// Returns true when a basis was worked out; false when the year was refused or the year
// entry was withdrawn with F5.
enum class Basis { Show, GetBasis };
bool BudgetBasis(Basis keyword);

// Draws the basis display from the current weekLabelTable.
void ShowBasisDisplay();

// The label of week n (1 to 53) from weekLabelTable.
std::string WeekLabelOf(int week);

}  // namespace zb
