// The plan by paydays: the zero-base plan at the granularity of the household's real
// paydays, made from the computation's result, and catching up from a real balance.
//
// Weekly paydays are the computation's own plan, its figures shown as the week table
// shows them (each value rounded to whole cents from the stored one). For the other
// schedules every figure is whole cents and they add up exactly:
//  - each recurring item sets aside the same amount at every payday of the year: its
//    payments of the year divided by the paydays, rounded up to the cent, so the year's
//    set-asides never fall short of its payments (what is over stays in the budget);
//  - term items are saved for as the week rates save for them, each week's share set
//    aside at the payday of that week or the last one before it (with two paydays in a
//    week, shared between them); the running total is rounded to whole cents, so a cent
//    of rounding moves to the next payday and never accumulates; what the weeks before
//    the year's first payday save is brought forward;
//  - the amount to bring forward is the least that keeps every end balance at or above
//    zero (the lowest is exactly zero), and the carry forward is the last end balance:
//    set-asides + bring forward = payments + carry forward, to the cent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/compute.h"
#include "calc/results.h"
#include "dates/pay_schedule.h"

namespace zb {

struct PaydayRow {
    Payday payday;
    int64_t setAside = 0;  // cents
    int64_t balance = 0;   // the end balance of its week
};

// One week of the plan by paydays, in whole cents.
struct PaydayWeek {
    int64_t beginBalance = 0;
    int64_t expenses = 0;
    int64_t income = 0;  // the set-asides of its paydays
    int64_t endBalance = 0;
};

struct PaydayPlan {
    PaySchedule schedule;
    int weeks = 0;
    std::vector<PaydayRow> paydays;
    std::array<PaydayWeek, kWeekRows> weekTable{};  // rows 1 to weeks
    int64_t bringForward = 0;
    int64_t carryForward = 0;
    // Each recurring item's set-aside at every payday, in the items' order (0 for an
    // item the computation skips); for weekly paydays the share of the weekly rate.
    std::vector<int64_t> recurringSetAside;
};

// The rate of income in force in each week of a result (index 1 to weeks), accumulated
// as the views accumulate it.
std::array<float, kWeekRows> RatesInForce(const ComputeResult& result, int weeks);

// The plan by paydays of a computed budget: its input, the computation's result, the
// results made from it (weekly paydays show those figures) and the paydays of its year
// (PaydaysOfYear).
PaydayPlan PlanByPaydays(const ComputeInput& input, const ComputeResult& result, const BudgetResults& results,
                         const PaySchedule& schedule, const std::vector<Payday>& paydays);
// The plan by paydays of the open budget's computed tables.
PaydayPlan OpenBudgetPlanByPaydays(const PaySchedule& schedule);

// Catching up from the real balance of the budget money at the end of a week. The
// change is the same for every payday after that week (negative when the household is
// ahead): the least that keeps every later end balance at or above zero and the last
// one at or above the plan's carry forward (what next year starts from), the tightest of
// these met exactly. It is rounded up to the cent; the next payday takes the cents that
// rounding up would leave over (nextChange), so the tightest is met to the cent. When a
// payment falls before the next payday with too little money, `missing` is the most the
// balance falls short before that payday and `missingWeek` the first week it is short
// in; the change is worked out as if that amount were put in now.
struct CatchUp {
    int week = 0;
    int64_t balance = 0;        // the real balance given
    int64_t planBalance = 0;    // the plan's end balance of that week
    int remainingPaydays = 0;   // the paydays after the week
    int64_t change = 0;         // to each remaining payday's set-aside
    int64_t nextChange = 0;     // to the next payday's (change less the cents left over)
    int64_t missing = 0;        // 0 when nothing is missing
    int missingWeek = 0;
    std::vector<int64_t> endBalance;  // weeks week+1 to weeks, as caught up (index 0 is week+1)
};

// False when the week is not one of the plan's (1 to weeks).
bool CatchUpFrom(const PaydayPlan& plan, int week, int64_t balance, CatchUp& catchUp);

}  // namespace zb
