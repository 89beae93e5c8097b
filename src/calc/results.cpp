#include "calc/results.h"

#include <algorithm>

#include "dates/calendar.h"
#include "items/sort.h"
#include "util/format.h"
#include "util/rounding.h"

namespace zb {

namespace {

float Single(double value) { return static_cast<float>(value); }

// A rate is shown in dollars held in single precision, as the income requirements have
// always worked it out; its whole cents are those of that dollar figure.
int64_t CentsOfDollars(float dollars) { return RoundedCents(static_cast<double>(dollars) * 100.0); }
int64_t WeeklyCents(float rateCents) { return CentsOfDollars(Single(rateCents / 100.0)); }
int64_t MonthlyCents(int weeks, float rateCents) {
    return CentsOfDollars(Single(weeks * static_cast<double>(rateCents) / 1200.0));
}

// The rows that can hold a rate change: weeks 1 to weeks + 1 (week 1 of the next year).
int LastChangeRow(int weeks) { return weeks + 1 < kWeekRows ? weeks + 1 : kWeekRows - 1; }

void AddRateChanges(const ComputeResult& result, int weeks, BudgetResults& out) {
    float rate = result.baseRate;
    for (int s = 1; s <= LastChangeRow(weeks); ++s) {
        const float change = result.weekTable[static_cast<size_t>(s)].rateChange;
        if (change == 0.0f) continue;
        rate = Single(static_cast<double>(rate) + change);
        out.rateChanges.push_back({s, s > weeks, WeeklyCents(rate), MonthlyCents(weeks, rate)});
    }
}

void AddWeeks(const ComputeResult& result, int weeks, BudgetResults& out) {
    out.weekResults.resize(static_cast<size_t>(weeks) + 1);
    float rate = result.baseRate;
    for (int w = 1; w <= weeks; ++w) {
        const WeekRecord& record = result.weekTable[static_cast<size_t>(w)];
        rate = Single(static_cast<double>(record.rateChange) + rate);
        WeekResult& week = out.weekResults[static_cast<size_t>(w)];
        week.week = w;
        week.label = record.label;
        week.beginBalance = record.beginBalance;
        week.expenses = record.expenses;
        week.endBalance = record.endBalance;
        week.beginCents = RoundedCents(record.beginBalance);
        week.expensesCents = RoundedCents(record.expenses);
        week.endCents = RoundedCents(record.endBalance);
        week.rateCents = WeeklyCents(rate);
        week.expectedIncome = RoundedCents((static_cast<double>(record.endBalance) - record.beginBalance) +
                                           static_cast<double>(week.expensesCents));
        week.rowIncome = week.endCents + week.expensesCents - week.beginCents;
    }
}

// Every payment of every item goes to the list of its week, recurring items before term
// items, each kind in its sorted order; each list is then put in sort-key order.
void AddItemsDue(const ComputeInput& input, int weeks, BudgetResults& out) {
    std::vector<int> rows;
    for (int kind : {RECUR, TERM}) {
        const auto& items = input.items[static_cast<size_t>(kind)];
        const auto& slots = input.slots[static_cast<size_t>(kind)];
        for (size_t p = 0; p < items.size(); ++p) {
            const ExpenseItem& item = items[p];
            if (!ItemPaymentWeeks(kind, item, weeks, rows)) {
                if (kind == TERM && item.firstWeek == 0 && item.lastWeek == 0) ++out.termItemsWithoutWeeks;
                continue;
            }
            const int slot = p < slots.size() ? slots[p] : 0;
            for (int row : rows) {
                if (row >= 1 && row <= weeks) out.weekResults[static_cast<size_t>(row)].due.push_back({kind, static_cast<int>(p) + 1, slot, item});
            }
        }
    }
    for (int w = 1; w <= weeks; ++w) {
        std::vector<DueItem>& due = out.weekResults[static_cast<size_t>(w)].due;
        GapSortPositions(
            static_cast<int>(due.size()),
            [&due](int i) -> const std::string& { return due[static_cast<size_t>(i - 1)].item.sortKey; },
            [&due](int i, int j) { std::swap(due[static_cast<size_t>(i - 1)], due[static_cast<size_t>(j - 1)]); });
    }
}

std::string NextYearWeek1Label(int year) {
    const int day = BasisOfYear(year + 1).week1Day;
    return FormatText(day <= 4 ? "JAN ##" : "DEC ##", {Num(day)});
}

}  // namespace

int64_t RoundedCents(double cents) { return static_cast<int64_t>(NearbyInt(cents)); }

std::vector<RateChange> BudgetResults::ChangesAfterWeek1() const {
    std::vector<RateChange> changes;
    for (const RateChange& change : rateChanges) {
        if (change.week > 1) changes.push_back(change);
    }
    return changes;
}

BudgetResults ResultsOf(const ComputeInput& input, const ComputeResult& result, int year) {
    BudgetResults out;
    const int weeks = std::clamp(input.weeks, 0, kWeekRows - 2);
    out.year = year;
    out.weeks = weeks;
    out.bringForward = RoundedCents(result.bringForward);
    out.carryForward = RoundedCents(result.carryForward);
    const float rate1 = Single((static_cast<double>(result.weekTable[1].rateChange) + result.baseRate) / 100.0);
    out.assumedWeeklyCents = CentsOfDollars(rate1);
    out.assumedMonthlyCents = CentsOfDollars(Single(weeks * static_cast<double>(rate1) / 12.0));
    AddRateChanges(result, weeks, out);
    AddWeeks(result, weeks, out);
    AddItemsDue(input, weeks, out);
    for (int q = 1; q <= 4; ++q) {
        out.quarters[static_cast<size_t>(q)] = {13 * (q - 1) + 1, q == 4 ? weeks : 13 * q};
    }
    out.nextYearWeek1Label = NextYearWeek1Label(year);
    return out;
}

void OpenBudgetComputation(ComputeInput& input, ComputeResult& result) {
    input = InputOfOpenBudget();
    input.weeks = std::clamp(static_cast<int>(budget.weeks), 0, kWeekRows - 2);
    result = ComputeResult{};
    result.weekTable = budget.weekTable;
    result.baseRate = budget.baseRate;
    result.advance = budget.advance;
    result.bringForward = budget.bringForward;
    result.carryForward = budget.carryForward;
}

BudgetResults OpenBudgetResults() {
    ComputeInput input;
    ComputeResult result;
    OpenBudgetComputation(input, result);
    return ResultsOf(input, result, budget.year);
}

}  // namespace zb
