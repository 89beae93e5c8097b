// The cross-section of one week: every expense that falls due in it, with its purpose,
// quantity, the weeks a term item begins and ends, and its amount, under a heading with
// the week's date and total and beside the income expected in the week. The search
// re-derives each item's payment weeks by the same arithmetic as the computation, so the
// amounts it lists add up to the week's expenses; the selected-weeks printout uses the
// search and the sort too. Also the whole-cent rounding and money texts the result
// views share.
#pragma once

#include <cstdint>
#include <string>

namespace zb {

// Fills budget.crossSectionList with the items due in `week` of a year of `weeks` weeks
// (one entry for each payment that falls in the week) and returns the number of entries.
// Shows its progress in a small frame at rows 5 to 10, columns 19 to 34.
int FindItemsDueInWeek(int week, int weeks);

// Orders entries 1 to n of the list by their items' sort keys, then blanks the progress
// area of the search.
void SortCrossSection(int n);

// The cross-section view of a week (1 to weeks); returns on F5 or Esc. The caller saves
// the screen before and restores it after.
void CrossSectionView(int week);

// A money value held in single precision as whole cents: to nearest, ties to even.
int64_t RoundedCents(double cents);

// The money text of whole cents with thousands commas ("1,234.56"); a negative value
// gets a leading "-", and values beyond 32 bits keep the same grouping.
std::string WideMoneyText(int64_t cents);

// Writes "$" and the money text of the expected income at row 9 column 67 in colours 15
// on 0, blanking what a longer earlier figure left to its right.
void ShowExpectedIncome(int64_t cents);
// The words around that figure, at column 67 in colours 7 on 0: "EXPECTED" and "INCOME:-"
// above it, "THIS WEEK." below.
void WriteExpectedIncomeLabels();

}  // namespace zb
