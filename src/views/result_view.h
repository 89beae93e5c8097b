// The result views on screen, above the figures of calc/: the computation's progress
// display, the entry every view and printout passes before it reads the results, and the
// frame the income and quarterly views open with.
#pragma once

#include <string_view>

#include "calc/compute.h"
#include "util/colours.h"

namespace zb {

// The progress display: APPORTIONING and FIGERIN' with their counters in a frame at rows
// 5 to 10, erased when the balances are done; a skipped item beeps.
ComputeProgress ProgressDisplay();
// Called by every result view and printout before it reads the results: shows that
// there is nothing to show for a budget without saved items, or recomputes when the
// tables are not the open budget's, so that a view opened twice computes once.
void ComputeBudget();
// The opening the income and quarterly views share: the screen saved, the view's frame
// from row 1, column 1 to (bottom, right) in colours 7 on 0, its title at row 2 in the
// title's colours, then ComputeBudget.
void OpenResultView(int bottom, int right, Role titleRole, int titleColumn, std::string_view title);

}  // namespace zb
