// The quarterly budget view: the zero-base budget one quarter (13 weeks, 14 in the last
// quarter of a 53-week year) at a time, week by week with its date, begin balance, total
// expenses and end balance; zero balances stand out in yellow. A cursor row moves over
// the weeks, the income expected in the highlighted week is shown beside the table, and
// Enter opens the week's cross-section.
#pragma once

namespace zb {

// Entered from the results menu; returns on F5 or Esc with the screen restored.
void QuarterlyBudgetView();

}  // namespace zb
