// The results of a computed budget as every consumer shows them: the income
// requirements, the changes of the weekly rate of income, each week's figures and the
// items due in it, the quarters and the next year's week 1. ResultsOf works them out
// once from the computation's result, purely; the result views, the printouts, the
// graphs and the subcommands only format what it gives, so that they agree figure for
// figure. Money is in whole cents wherever it is shown; the single-precision cents of
// the computation stay beside it for the graphs, which plot them as they are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "model/model.h"

namespace zb {

// A single-precision money value as whole cents: to nearest, ties to even.
int64_t RoundedCents(double cents);

// An item due in a week: its kind, its position in the kind's order, its slot and the
// item itself.
struct DueItem {
    int kind = RECUR;
    int position = 0;
    int slot = 0;
    ExpenseItem item;
};

struct WeekResult {
    int week = 0;
    std::string label;  // "JAN  5"
    // The computation's figures (single-precision cents) and their whole cents.
    float beginBalance = 0.0f, expenses = 0.0f, endBalance = 0.0f;
    int64_t beginCents = 0, expensesCents = 0, endCents = 0;
    // The weekly rate of income in force in the week, as the income requirements show it.
    int64_t rateCents = 0;
    // The income the week needs: the change of balance plus the week's shown expenses.
    int64_t expectedIncome = 0;
    // The income a row of whole-cent figures adds up with (end + expenses - begin), as
    // the weekly budget printout shows it beside them.
    int64_t rowIncome = 0;
    // One entry for each payment that falls in the week, in the order of the items'
    // sort keys; their amounts add up to the week's expenses.
    std::vector<DueItem> due;
};

// A change of the weekly rate of income: in `week` (weeks + 1 is week 1 of the next
// year), the new weekly rate and its monthly equivalent.
struct RateChange {
    int week = 0;
    bool nextYear = false;
    int64_t weeklyCents = 0;
    int64_t monthlyCents = 0;
};

struct QuarterWeeks {
    int firstWeek = 0;
    int lastWeek = 0;  // the fourth quarter takes week 53 of a 53-week year
};

struct BudgetResults {
    int year = 0;
    int weeks = 0;
    int64_t bringForward = 0;
    int64_t carryForward = 0;
    // The rate assumed from week 1 (the basis) and its monthly equivalent.
    int64_t assumedWeeklyCents = 0;
    int64_t assumedMonthlyCents = 0;
    // Every week whose rate changes, week 1 (whose change is part of the basis) and the
    // next year's week 1 included, in week order.
    std::vector<RateChange> rateChanges;
    // Index 1 to weeks; index 0 is empty.
    std::vector<WeekResult> weekResults;
    std::array<QuarterWeeks, 5> quarters{};  // index 1 to 4
    // The date the next year's week 1 begins, as a week label: "JAN  3", "DEC 29".
    std::string nextYearWeek1Label;
    // Term items with neither week, which the computation skips.
    int termItemsWithoutWeeks = 0;

    const WeekResult& Week(int week) const { return weekResults[static_cast<size_t>(week)]; }
    // The changes after week 1, as the income requirements view lists them.
    std::vector<RateChange> ChangesAfterWeek1() const;
};

// The results of `result`, computed from `input` for the budget year `year`.
BudgetResults ResultsOf(const ComputeInput& input, const ComputeResult& result, int year);

// The results of the open budget's computed tables (whatever they hold now).
BudgetResults OpenBudgetResults();
// The input and the computed tables those results are made from.
void OpenBudgetComputation(ComputeInput& input, ComputeResult& result);

}  // namespace zb
