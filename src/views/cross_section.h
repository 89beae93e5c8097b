// The cross-section of one week: every expense that falls due in it, with its purpose,
// quantity, the weeks a term item begins and ends, and its amount, under a heading with
// the week's date and total and beside the income expected in the week; the items and
// figures are the results' (calc/results.h), which list every payment of the week, so the
// amounts add up to the week's expenses. Also the money texts the result views share.
#pragma once

#include <cstdint>
#include <string>

#include "calc/results.h"

namespace zb {

// The search for the items due in `week` as the screen shows it: a small frame at rows 5
// to 10, columns 19 to 34 with the week sought, a beep for each term item with neither
// week (which no week holds), then "Sorting." and the frame taken away. The items
// themselves are the results' own.
void ShowItemSearch(const BudgetResults& results, int week);

// The cross-section view of a week (1 to weeks); returns on F5 or Esc. The caller saves
// the screen before and restores it after. Without results, the open budget's.
void CrossSectionView(const BudgetResults& results, int week);
void CrossSectionView(int week);

// Writes "$" and the money text of the expected income at row 9 column 67 in colours 15
// on 0, blanking what a longer earlier figure left to its right.
void ShowExpectedIncome(int64_t cents);
// The words around that figure, at column 67 in colours 7 on 0: "EXPECTED" and "INCOME:-"
// above it, "THIS WEEK." below.
void WriteExpectedIncomeLabels();

}  // namespace zb
