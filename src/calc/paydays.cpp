#include "calc/paydays.h"

#include <algorithm>


namespace zb {

namespace {

int64_t CeilDivide(int64_t a, int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }  // b > 0

// The weekly plan as the results show it: each week's income its rate in force.
void WeeklyPlan(const ComputeInput& input, const BudgetResults& results, PaydayPlan& plan) {
    for (int w = 1; w <= plan.weeks; ++w) {
        const WeekResult& week = results.Week(w);
        plan.weekTable[static_cast<size_t>(w)] = {week.beginCents, week.expensesCents, week.rateCents, week.endCents};
    }
    plan.bringForward = results.bringForward;
    plan.carryForward = results.carryForward;
    std::vector<int> rows;
    for (const ExpenseItem& item : input.items[RECUR]) {
        const bool fits = ItemPaymentWeeks(RECUR, item, plan.weeks, rows);
        const float interval = static_cast<float>(static_cast<double>(plan.weeks) / item.quantity);
        plan.recurringSetAside.push_back(fits ? RoundedCents(static_cast<double>(item.amount) / interval) : 0);
    }
}

// Each recurring item's set-aside at every one of `count` paydays: its payments of the
// year over the paydays, rounded up to the cent.
void RecurringSetAsides(const ComputeInput& input, int weeks, int64_t count, PaydayPlan& plan) {
    std::vector<int> rows;
    for (const ExpenseItem& item : input.items[RECUR]) {
        int64_t total = 0;
        if (ItemPaymentWeeks(RECUR, item, weeks, rows)) total = RoundedCents(item.amount) * static_cast<int64_t>(rows.size());
        plan.recurringSetAside.push_back(count > 0 ? CeilDivide(total, count) : 0);
    }
}

// What the week rates save for term items in each week (cents with fractions): the rate
// in force less the recurring items' weekly rate.
std::array<double, kWeekRows> TermSavings(const ComputeInput& input, const ComputeResult& result, int weeks) {
    ComputeResult recurringOnly;
    ApportionRecurring(input, recurringOnly, {});
    const std::array<float, kWeekRows> rates = RatesInForce(result, weeks);
    std::array<double, kWeekRows> savings{};
    for (int w = 1; w <= weeks; ++w) {
        savings[static_cast<size_t>(w)] = static_cast<double>(rates[static_cast<size_t>(w)]) - recurringOnly.baseRate;
    }
    return savings;
}

// The term items' part of each payday's set-aside: the savings of the weeks from its
// week to the next payday's, shared by the paydays of its week; the running total is
// rounded, so each payday's part is whole cents and the parts add up.
std::vector<int64_t> TermSetAsides(const std::array<double, kWeekRows>& savings, const std::vector<Payday>& paydays,
                                   int weeks) {
    std::vector<int64_t> parts(paydays.size(), 0);
    if (paydays.empty()) return parts;
    double running = 0;
    for (int w = 1; w < paydays.front().week; ++w) running += savings[static_cast<size_t>(w)];
    int64_t roundedBefore = RoundedCents(running);
    for (size_t k = 0; k < paydays.size();) {
        const int week = paydays[k].week;
        size_t sharing = k;
        while (sharing < paydays.size() && paydays[sharing].week == week) ++sharing;
        const int nextWeek = sharing < paydays.size() ? paydays[sharing].week : weeks + 1;
        double period = 0;
        for (int w = week; w < nextWeek; ++w) period += savings[static_cast<size_t>(w)];
        const size_t share = sharing - k;
        for (size_t j = 1; j <= share; ++j) {
            const int64_t rounded = RoundedCents(running + period * static_cast<double>(j) / static_cast<double>(share));
            parts[k + j - 1] = rounded - roundedBefore;
            roundedBefore = rounded;
        }
        running += period;
        k = sharing;
    }
    return parts;
}

// The balances from the week incomes and expenses: the least bring forward that keeps
// every end balance at or above zero.
void Balance(PaydayPlan& plan) {
    int64_t running = 0, lowest = 0;
    for (int w = 1; w <= plan.weeks; ++w) {
        const PaydayWeek& week = plan.weekTable[static_cast<size_t>(w)];
        running += week.income - week.expenses;
        if (w == 1 || running < lowest) lowest = running;
    }
    plan.bringForward = -lowest;
    int64_t balance = plan.bringForward;
    for (int w = 1; w <= plan.weeks; ++w) {
        PaydayWeek& week = plan.weekTable[static_cast<size_t>(w)];
        week.beginBalance = balance;
        balance += week.income - week.expenses;
        week.endBalance = balance;
    }
    plan.carryForward = balance;
}

}  // namespace

std::array<float, kWeekRows> RatesInForce(const ComputeResult& result, int weeks) {
    std::array<float, kWeekRows> rates{};
    float rate = result.baseRate;
    for (int w = 1; w <= weeks && w < kWeekRows; ++w) {
        rate = static_cast<float>(static_cast<double>(result.weekTable[static_cast<size_t>(w)].rateChange) + rate);
        rates[static_cast<size_t>(w)] = rate;
    }
    return rates;
}

PaydayPlan PlanByPaydays(const ComputeInput& input, const ComputeResult& result, const BudgetResults& results,
                         const PaySchedule& schedule, const std::vector<Payday>& paydays) {
    PaydayPlan plan;
    plan.schedule = schedule;
    plan.weeks = input.weeks;
    for (const Payday& payday : paydays) {
        if (payday.week >= 1 && payday.week <= plan.weeks) plan.paydays.push_back({payday, 0, 0});
    }
    if (schedule.kind == PayKind::Weekly) {
        WeeklyPlan(input, results, plan);
        for (PaydayRow& row : plan.paydays) {
            const PaydayWeek& week = plan.weekTable[static_cast<size_t>(row.payday.week)];
            row.setAside = week.income;
            row.balance = week.endBalance;
        }
        return plan;
    }

    std::vector<Payday> kept;
    for (const PaydayRow& row : plan.paydays) kept.push_back(row.payday);
    RecurringSetAsides(input, plan.weeks, static_cast<int64_t>(kept.size()), plan);
    int64_t recurring = 0;
    for (int64_t each : plan.recurringSetAside) recurring += each;
    const std::vector<int64_t> term = TermSetAsides(TermSavings(input, result, plan.weeks), kept, plan.weeks);
    for (int w = 1; w <= plan.weeks; ++w) plan.weekTable[static_cast<size_t>(w)].expenses = results.Week(w).expensesCents;
    for (size_t k = 0; k < plan.paydays.size(); ++k) {
        plan.paydays[k].setAside = recurring + term[k];
        plan.weekTable[static_cast<size_t>(plan.paydays[k].payday.week)].income += plan.paydays[k].setAside;
    }
    Balance(plan);
    for (PaydayRow& row : plan.paydays) row.balance = plan.weekTable[static_cast<size_t>(row.payday.week)].endBalance;
    return plan;
}

PaydayPlan OpenBudgetPlanByPaydays(const PaySchedule& schedule) {
    ComputeInput input;
    ComputeResult result;
    OpenBudgetComputation(input, result);
    return PlanByPaydays(input, result, ResultsOf(input, result, budget.year), schedule,
                         PaydaysOfYear(schedule, budget.year, input.weeks));
}

bool CatchUpFrom(const PaydayPlan& plan, int week, int64_t balance, CatchUp& catchUp) {
    if (week < 1 || week > plan.weeks) return false;
    catchUp = CatchUp{};
    catchUp.week = week;
    catchUp.balance = balance;
    catchUp.planBalance = plan.weekTable[static_cast<size_t>(week)].endBalance;

    // Each later week's balance without a change, and the paydays up to it.
    const size_t later = static_cast<size_t>(plan.weeks - week);
    std::vector<int64_t> unchanged(later);
    std::vector<int64_t> paydaysBy(later);
    int64_t running = balance;
    int64_t previousEnd = catchUp.planBalance;
    int count = 0;
    for (size_t i = 0; i < later; ++i) {
        const int w = week + 1 + static_cast<int>(i);
        const PaydayWeek& row = plan.weekTable[static_cast<size_t>(w)];
        running += row.endBalance - previousEnd;
        previousEnd = row.endBalance;
        for (const PaydayRow& payday : plan.paydays) count += payday.payday.week == w ? 1 : 0;
        unchanged[i] = running;
        paydaysBy[i] = count;
    }
    catchUp.remainingPaydays = count;

    // The floor of each week is zero; the weekly plan's shown balance may be a cent below
    // (its fractions of a cent rounded), and then that is its floor.
    std::vector<int64_t> floor(later);
    for (size_t i = 0; i < later; ++i) {
        floor[i] = std::min<int64_t>(0, plan.weekTable[static_cast<size_t>(week) + 1 + i].endBalance);
    }
    int64_t shortest = 0;
    for (size_t i = 0; i < later && paydaysBy[i] == 0; ++i) {
        if (unchanged[i] < floor[i] && catchUp.missingWeek == 0) catchUp.missingWeek = week + 1 + static_cast<int>(i);
        shortest = std::min(shortest, unchanged[i] - floor[i]);
    }
    catchUp.missing = -shortest;
    for (int64_t& value : unchanged) value += catchUp.missing;

    // Each condition: a balance (less what it must reach) and the paydays that raise it.
    struct Condition {
        int64_t margin;
        int64_t paydays;
    };
    std::vector<Condition> conditions;
    for (size_t i = 0; i < later; ++i) {
        if (paydaysBy[i] > 0) conditions.push_back({unchanged[i] - floor[i], paydaysBy[i]});
    }
    if (later > 0 && paydaysBy[later - 1] > 0) {
        conditions.push_back({unchanged[later - 1] - plan.carryForward, paydaysBy[later - 1]});
    }
    if (!conditions.empty()) {
        int64_t change = CeilDivide(-conditions.front().margin, conditions.front().paydays);
        for (const Condition& c : conditions) change = std::max(change, CeilDivide(-c.margin, c.paydays));
        int64_t leftOver = conditions.front().margin + change * conditions.front().paydays;
        for (const Condition& c : conditions) leftOver = std::min(leftOver, c.margin + change * c.paydays);
        catchUp.change = change;
        catchUp.nextChange = change - leftOver;
        for (size_t i = 0; i < later; ++i) {
            if (paydaysBy[i] > 0) unchanged[i] += change * paydaysBy[i] - leftOver;
        }
    }
    catchUp.endBalance = unchanged;
    return true;
}

}  // namespace zb
