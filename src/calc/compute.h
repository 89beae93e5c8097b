// The zero-base computation: from the open budget's items it works out how much income
// must be set aside each week so that every payment can be made in the week it falls due
// and the lowest end balance of the year is zero. It fills budget.weekTable and the four
// results baseRate, advance, bringForward and carryForward, and remembers in computedFor
// which budget they belong to, so that a view opened twice computes once.
//
// Every stored value is single precision (rounded to nearest, ties to even, at each
// assignment); expressions are evaluated in double.
#pragma once

namespace zb {

// Called by every result view and printout before it reads the results.
void ComputeBudget();

// The three passes, run together and in this order by ComputeBudget.
void ApportionRecurring();
void ApportionTerm();
void BalanceWeeks();

// Adds a term item's amount to the expenses of each of its payment weeks, from
// round(paymentWeek) stepping by interval, up to and including lastWeek.
void SpreadPayments(float amount, int lastWeek);

}  // namespace zb
