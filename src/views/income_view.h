// The income requirements view: what the budget needs in income, namely the amount to
// bring forward into the year, the weekly rate of income assumed from week 1 and its
// monthly equivalent, the amount carried forward into the next year, and the paged table
// of every week in which the required income changes (including a change at the start of
// the next year, shown with the date of that year's week 1).
#pragma once

namespace zb {

// Entered from the results menu; returns on F5 or Esc with the screen restored. The
// view can be left only after the end of the table has been shown once.
void IncomeRequirementsView();

}  // namespace zb
