#include "calc/compute.h"

#include <cmath>

#include "util/rounding.h"

namespace zb {

namespace {

// Every stored value goes through here: the expression was evaluated in double and is
// rounded to single precision (to nearest, ties to even) as it is stored.
float Single(double value) { return static_cast<float>(value); }

// round(v) of the computation: nearest integer, ties to even, as a week number.
int RoundWeek(double value) { return static_cast<int>(NearbyInt(value)); }

// floor(v) as an int, for the payment weeks: exactly what std::floor gives for values
// this small, without the library call that the payment loops would make 27,000 times.
int FloorWeek(double value) {
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
}

// Numbers item entry could never give (a damaged file) that would divide by zero, put a
// payment outside the table or turn every balance into NaN. More payments than weeks is
// no such case: they are computed as they stand, several to a week.
bool NumbersFit(int kind, const ExpenseItem& item, int weeks) {
    if (weeks < 1 || weeks > 53 || !std::isfinite(item.amount)) return false;
    if (item.quantity < 1) return false;
    if (kind == RECUR) return item.firstWeek >= 1 && item.firstWeek <= weeks;
    if (kind != TERM) return false;
    return item.firstWeek >= 0 && item.firstWeek <= weeks && item.lastWeek >= 0 && item.lastWeek <= weeks;
}

// Where one item's money goes. The computation writes it into the result; the
// payment-week search only collects the rows. The passes below are templates over the
// two. Both remember the row of the item's last payment for the progress counters.
struct ResultSink {
    ComputeResult& result;
    int lastRow = 0;
    static bool RowFits(int row) { return row >= 0 && row < kWeekRows; }
    void Payment(int row, float amount) {
        lastRow = row;
        if (!RowFits(row)) return;
        WeekRecord& week = result.weekTable[static_cast<size_t>(row)];
        week.expenses = Single(static_cast<double>(week.expenses) + amount);
    }
    void BaseRate(float share) { result.baseRate = Single(static_cast<double>(result.baseRate) + share); }
    void Advance(float x) { result.advance = Single(static_cast<double>(result.advance) + x); }
    void RateChange(int row, float change) {
        if (!RowFits(row)) return;
        WeekRecord& week = result.weekTable[static_cast<size_t>(row)];
        week.rateChange = Single(static_cast<double>(week.rateChange) + change);
    }
};

struct RowSink {
    std::vector<int>& rows;
    void Payment(int row, float) { rows.push_back(row); }
    void BaseRate(float) {}
    void Advance(float) {}
    void RateChange(int, float) {}
};

// A row for a payment: a first payment before week 1 is made in week 1.
int PaymentRow(int week) { return week < 1 ? 1 : week; }

template <typename Sink>
void Spread(Sink& sink, const ComputeWork& work, float amount, int lastWeek) {
    int b = RoundWeek(work.paymentWeek);
    int n = 0;
    do {
        sink.Payment(PaymentRow(b), amount);
        ++n;
        b = FloorWeek(n * static_cast<double>(work.interval) + work.paymentWeek);
    } while (b <= lastWeek);
}

// The interval of a recurring item, and of a term item before its case narrows it.
float YearInterval(int weeks, const ExpenseItem& item) {
    return Single(static_cast<double>(weeks) / item.quantity);
}

template <typename Sink>
void PaysRecurring(Sink& sink, const ComputeWork& work, const ExpenseItem& item, int weeks) {
    const double interval = work.interval;
    for (int h = 1; h <= item.quantity; ++h) {
        int w = item.firstWeek + FloorWeek((h - 1) * interval);
        if (w > weeks) w -= weeks;
        sink.Payment(w, item.amount);
    }
}

// Steps B.1 to B.3: saving starts one interval before the first payment, or from week 1
// with an advance for what the weeks before the first payment cannot cover.
template <typename Sink>
void StartSaving(Sink& sink, const ComputeWork& work, float amount, float share) {
    const float d = Single(static_cast<double>(work.paymentWeek) - work.interval);
    if (d > 0) {
        sink.RateChange(RoundWeek(Floor(static_cast<double>(d) + 1)), share);
    } else {
        sink.BaseRate(share);
        sink.Advance(Single(std::fabs(static_cast<double>(d)) * amount / work.interval));
    }
}

// One term item; false when no case fits it (nothing has been written then).
template <typename Sink>
bool ApportionTermItem(Sink& sink, const ExpenseItem& item, int weeks) {
    if (!NumbersFit(TERM, item, weeks)) return false;
    ComputeWork work;
    const double amount = item.amount;
    work.paymentWeek = item.firstWeek;
    const float e = item.lastWeek;
    work.interval = YearInterval(weeks, item);
    float share = Single(amount / work.interval);

    if (item.firstWeek == 0 && item.lastWeek > 0) {
        sink.BaseRate(share);
        const float t = Single(static_cast<double>(e) / work.interval);
        const float f = Single(static_cast<double>(t) - Floor(t));
        if (f > 0) {
            work.paymentWeek = Single(static_cast<double>(f) * work.interval);
            sink.Advance(Single((1.0 - f) * amount));
        } else {
            work.paymentWeek = work.interval;
        }
        Spread(sink, work, item.amount, RoundWeek(e));
        sink.RateChange(RoundWeek(static_cast<double>(e) + 1), -share);
        return true;
    }
    if (item.firstWeek > 0 && item.lastWeek == 0) {
        StartSaving(sink, work, item.amount, share);
        Spread(sink, work, item.amount, weeks + 1);
        return true;
    }
    if (item.firstWeek > 0 && item.lastWeek > 0) {
        const int o = RoundWeek(static_cast<double>(e) - work.paymentWeek);
        // With more payments than weeks in the term the interval falls below one week and
        // the spread, which runs on to the end week, makes more payments than the quantity
        // (4 payments in weeks 10 to 12 would make 5). Item entry refuses such items.
        if (o <= 0 || item.quantity < 2 || item.quantity > o + 1) return false;
        work.interval = Single(static_cast<double>(o) / (item.quantity - 1));
        share = Single(amount / work.interval);
        StartSaving(sink, work, item.amount, share);
        Spread(sink, work, item.amount, RoundWeek(e));
        sink.RateChange(RoundWeek(static_cast<double>(e) + 1), -share);
        return true;
    }
    return false;
}

template <typename Report, typename... Values>
void Tell(const Report& report, Values... values) {
    if (report) report(values...);
}

}  // namespace

ComputeInput InputOfOpenBudget() {
    ComputeInput input;
    // Anything but 1 to 53 weeks leaves nothing to compute (the table has rows up to 54,
    // and week + 1 must fit).
    input.weeks = budget.weeks >= 1 && budget.weeks <= 53 ? budget.weeks : 0;
    for (int kind = RECUR; kind <= TERM; ++kind) {
        const int count = LiveCount(kind);
        const int positions = count < 0 ? 0 : (count > kItemSlots ? kItemSlots : count);
        auto& items = input.items[static_cast<size_t>(kind)];
        items.reserve(static_cast<size_t>(positions));
        auto& slots = input.slots[static_cast<size_t>(kind)];
        for (int c = 1; c <= positions; ++c) {
            items.push_back(ItemAt(kind, c));
            slots.push_back(SlotAt(kind, c));
        }
    }
    for (int week = 1; week <= input.weeks; ++week) {
        input.labels[static_cast<size_t>(week)] =
            week == 53 ? budget.weekLabelTable[14][4]
                       : budget.weekLabelTable[static_cast<size_t>((week - 1) % 13 + 1)]
                                              [static_cast<size_t>((week - 1) / 13 + 1)];
    }
    return input;
}

bool ItemPaymentWeeks(int kind, const ExpenseItem& item, int weeks, std::vector<int>& rows) {
    rows.clear();
    if (!NumbersFit(kind, item, weeks)) return false;
    RowSink sink{rows};
    bool fits = true;
    if (kind == RECUR) {
        PaysRecurring(sink, ComputeWork{YearInterval(weeks, item), 0.0f}, item, weeks);
    } else {
        fits = ApportionTermItem(sink, item, weeks);
    }
    if (!fits) rows.clear();
    return fits;
}

void SpreadPayments(const ComputeWork& work, float amount, int lastWeek, ComputeResult& result) {
    // An item's numbers give an interval of at least 52/32767 weeks and a payment week
    // within the year; a caller's stray values must not run away or leave the table. The
    // last row a payment may take is the spill row after a 53-week year.
    if (!(work.interval >= 1.0f / 1024) || !(work.paymentWeek >= 0.0f) || !(work.paymentWeek < kWeekRows)) {
        return;
    }
    if (lastWeek > kWeekRows - 1) lastWeek = kWeekRows - 1;
    ResultSink sink{result};
    Spread(sink, work, amount, lastWeek);
}

void ApportionRecurring(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress) {
    Tell(progress.passBegins, ComputePass::Recurring);
    result.weekTable.fill(WeekRecord{});
    result.baseRate = 0.0f;
    result.advance = 0.0f;
    result.carryForward = 0.0f;
    const int weeks = input.weeks;
    if (weeks != 0) {
        ResultSink sink{result};
        const auto& items = input.items[RECUR];
        for (size_t c = 0; c < items.size(); ++c) {
            const ExpenseItem& item = items[c];
            ItemProgress shown{static_cast<int>(c + 1), item.amount, 0, false};
            if (!NumbersFit(RECUR, item, weeks)) {
                shown.skipped = true;
            } else {
                const ComputeWork work{YearInterval(weeks, item), 0.0f};
                // The weekly share of a recurring item is no stored value of its own: it is
                // added to the base rate straight from the wider quotient.
                result.baseRate = Single(result.baseRate + static_cast<double>(item.amount) / work.interval);
                PaysRecurring(sink, work, item, weeks);
                shown.lastPaymentRow = sink.lastRow;
            }
            Tell(progress.item, ComputePass::Recurring, shown);
        }
    }
    Tell(progress.passEnds, ComputePass::Recurring);
}

void ApportionTerm(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress) {
    const int weeks = input.weeks;
    if (weeks == 0) return;
    Tell(progress.passBegins, ComputePass::Term);
    ResultSink sink{result};
    const auto& items = input.items[TERM];
    for (size_t c = 0; c < items.size(); ++c) {
        const ExpenseItem& item = items[c];
        ItemProgress shown{static_cast<int>(c + 1), item.amount, 0, false};
        if (ApportionTermItem(sink, item, weeks)) {
            shown.lastPaymentRow = sink.lastRow;
        } else {
            shown.skipped = true;
        }
        Tell(progress.item, ComputePass::Term, shown);
    }
    Tell(progress.passEnds, ComputePass::Term);
}

void BalanceWeeks(const ComputeInput& input, ComputeResult& result, const ComputeProgress& progress) {
    const int weeks = input.weeks;
    auto& table = result.weekTable;

    // First run: the lowest balance of the year when it starts from the advance.
    Tell(progress.passBegins, ComputePass::LowestBalance);
    float bal = result.advance;
    float rate = result.baseRate;
    float lowPositive = Single(static_cast<double>(result.advance) + result.baseRate + table[1].rateChange);
    float lowNegative = 0.0f;
    for (int s = 1; s <= weeks; ++s) {
        rate = Single(static_cast<double>(table[s].rateChange) + rate);
        bal = Single(static_cast<double>(bal) - table[s].expenses + rate);
        if (bal < 0) {
            if (bal < lowNegative) lowNegative = bal;
            Tell(progress.lowest, s, lowNegative, true);
        } else {
            if (bal < lowPositive) lowPositive = bal;
            Tell(progress.lowest, s, lowPositive, false);
        }
    }
    Tell(progress.passEnds, ComputePass::LowestBalance);
    result.bringForward = lowNegative < 0 ? Single(static_cast<double>(result.advance) - lowNegative)
                                          : Single(static_cast<double>(result.advance) - lowPositive);

    // Second run: the table itself, from the amount brought forward.
    Tell(progress.passBegins, ComputePass::Balances);
    rate = result.baseRate;
    float run = result.bringForward;
    for (int e = 1; e <= weeks; ++e) {
        WeekRecord& week = table[e];
        week.label = input.labels[static_cast<size_t>(e)];
        Tell(progress.balance, e, rate, run);
        week.beginBalance = run;
        rate = Single(static_cast<double>(week.rateChange) + rate);
        run = Single(static_cast<double>(week.beginBalance) - week.expenses + rate);
        week.endBalance = run;
    }
    result.carryForward = run;
    Tell(progress.passEnds, ComputePass::Balances);
}

ComputeResult ComputeZeroBase(const ComputeInput& input, const ComputeProgress& progress) {
    ComputeResult result;
    ApportionRecurring(input, result, progress);
    ApportionTerm(input, result, progress);
    BalanceWeeks(input, result, progress);
    return result;
}

void RecomputeOpenBudget(const ComputeProgress& progress) {
    budget.computedFor = budget.fileName;
    const ComputeResult result = ComputeZeroBase(InputOfOpenBudget(), progress);
    budget.weekTable = result.weekTable;
    budget.baseRate = result.baseRate;
    budget.advance = result.advance;
    budget.bringForward = result.bringForward;
    budget.carryForward = result.carryForward;
}

}  // namespace zb
