// The zero-base computation: from a budget's items it works out how much income must be
// set aside each week so that every payment can be made in the week it falls due and the
// lowest end balance of the year is zero. ComputeZeroBase is a pure function of the items
// and the year's weeks and labels: it returns the week table and the four results
// baseRate, advance, bringForward and carryForward, and tells a progress sink what it is
// doing. RecomputeOpenBudget keeps the open budget's result and in computedFor which
// budget it belongs to; the result views' entry (views/result_view.h) decides when.
//
// Every stored value is single precision (rounded to nearest, ties to even, at each
// assignment); expressions are evaluated in double.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace zb {

// What the computation works from: each kind's items in their sorted order (and the
// slot each came from, for the lists of items due that name them), the weeks of the year
// (0 when the budget has no usable year) and each week's label (index 1 to weeks).
struct ComputeInput {
    std::array<std::vector<ExpenseItem>, kItemKinds> items;
    std::array<std::vector<int>, kItemKinds> slots;
    int weeks = 0;
    std::array<std::string, kWeekRows> labels{};
};

// What it gives (cents).
struct ComputeResult {
    std::array<WeekRecord, kWeekRows> weekTable{};
    float baseRate = 0.0f;
    float advance = 0.0f;
    float bringForward = 0.0f;
    float carryForward = 0.0f;
};

// The working values kept while one item is processed: the weeks between its payments
// and the week of its first payment (possibly fractional).
struct ComputeWork {
    float interval = 0.0f;
    float paymentWeek = 0.0f;
};

// The passes in the order they run; the balance pass runs through the year twice, once
// for the lowest balance and once for the table.
enum class ComputePass { Recurring, Term, LowestBalance, Balances };

// One item of an apportioning pass as its progress counters show it: its position in
// its kind's order, its amount (cents), the row its last payment was recorded in, and
// whether it was skipped (no case fits its numbers; nothing of it was recorded).
struct ItemProgress {
    int position = 0;
    float amount = 0.0f;
    int lastPaymentRow = 0;
    bool skipped = false;
};

// Where the computation reports its progress. Every member may be left empty.
struct ComputeProgress {
    std::function<void(ComputePass)> passBegins;
    std::function<void(ComputePass)> passEnds;
    std::function<void(ComputePass, const ItemProgress&)> item;
    // The lowest-balance run: a week and the lowest balance so far below zero (belowZero)
    // or the lowest at or above it.
    std::function<void(int week, float lowest, bool belowZero)> lowest;
    // The table run: a week, with the rate of income and the balance it begins with.
    std::function<void(int week, float rate, float balance)> balance;
};

ComputeInput InputOfOpenBudget();
ComputeResult ComputeZeroBase(const ComputeInput& input, const ComputeProgress& progress = {});

// The three passes, run together and in this order by ComputeZeroBase.
void ApportionRecurring(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress);
void ApportionTerm(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress);
void BalanceWeeks(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress);

// Adds a term item's amount to the expenses of each of its payment weeks, from
// round(paymentWeek) stepping by interval, up to and including lastWeek.
void SpreadPayments(const ComputeWork& work, float amount, int lastWeek, ComputeResult& result);

// The weekTable rows an item's payments are recorded in, by the same rules and the same
// arithmetic as the computation, in the order they are recorded (a term item that runs
// past the year may end with the spill row weeks + 1). False, with no rows, for an item
// the computation skips: numbers item entry never gives (a quantity below 1, weeks
// outside 0 to weeks, a recurring first week of 0, an amount that is not finite), a term
// item without weeks, or one with both weeks whose span is not positive, whose quantity is
// below 2 or above the weeks of its term (the payments would outrun the quantity). A first payment that would fall in row 0 (before week 1)
// is recorded in week 1. The cross-section's search can use this to find the same weeks.
bool ItemPaymentWeeks(int kind, const ExpenseItem& item, int weeks, std::vector<int>& rows);

// Computes the open budget with the given progress sink, keeps the results in the budget
// and notes in computedFor that they are the open budget's.
void RecomputeOpenBudget(const ComputeProgress& progress = {});

}  // namespace zb
