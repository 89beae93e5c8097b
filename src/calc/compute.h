// The zero-base computation: from the open budget's items it works out how much income
// must be set aside each week so that every payment can be made in the week it falls due
// and the lowest end balance of the year is zero. It fills budget.weekTable and the four
// results baseRate, advance, bringForward and carryForward, and remembers in computedFor
// which budget they belong to, so that a view opened twice computes once.
//
// Every stored value is single precision (rounded to nearest, ties to even, at each
// assignment); expressions are evaluated in double.
#pragma once

#include <vector>

#include "model/model.h"

namespace zb {

// The working values kept while one item is processed: the weeks between its payments
// and the week of its first payment (possibly fractional).
struct ComputeWork {
    float interval = 0.0f;
    float paymentWeek = 0.0f;
};
extern ComputeWork computeWork;

// Called by every result view and printout before it reads the results.
void ComputeBudget();

// The three passes, run together and in this order by ComputeBudget.
void ApportionRecurring();
void ApportionTerm();
void BalanceWeeks();

// Adds a term item's amount to the expenses of each of its payment weeks, from
// round(paymentWeek) stepping by interval, up to and including lastWeek.
void SpreadPayments(float amount, int lastWeek);

// The weekTable rows an item's payments are recorded in, by the same rules and the same
// arithmetic as the computation, in the order they are recorded (a term item that runs
// past the year may end with the spill row weeks + 1). False, with no rows, for an item
// the computation skips: numbers item entry never gives (a quantity below 1, weeks
// outside 0 to weeks, a recurring first week of 0, an amount that is not finite), a term
// item without weeks, or one with both weeks whose span is not positive, whose quantity is
// below 2 or above the weeks of its term (the payments would outrun the quantity). A first payment that would fall in row 0 (before week 1)
// is recorded in week 1. The cross-section's search can use this to find the same weeks.
bool ItemPaymentWeeks(int kind, const ExpenseItem& item, int weeks, std::vector<int>& rows);

}  // namespace zb
