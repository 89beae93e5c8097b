#include "calc/compute.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"

namespace zb {

ComputeWork computeWork;

namespace {

// Every stored value goes through here: the expression was evaluated in double and is
// rounded to single precision (to nearest, ties to even) as it is stored.
float Single(double value) { return static_cast<float>(value); }

// round(v) of the computation: nearest integer, ties to even, as a week number.
int RoundWeek(double value) { return static_cast<int>(std::nearbyint(value)); }

// floor(v) as an int, for the payment weeks: exactly what std::floor gives for values
// this small, without the library call that the payment loops would make 27,000 times.
int FloorWeek(double value) {
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
}

void Show(int row, int column, std::string_view pattern, double value) {
    WriteAt(row, column, FormatText(pattern, {value}));
}

// A whole number right-justified in `width` places, as a "#" run shows it. The week and
// position counters change for every payment, so they skip the template machinery.
void ShowCount(int row, int column, int value, int width) {
    const int limit = width >= 3 ? 1000 : 100;  // widths in use: 2, 3 and 7
    if (value < 0 || value >= limit) {
        WriteAt(row, column, FormatText(std::string(static_cast<size_t>(width), '#'), {static_cast<double>(value)}));
        return;
    }
    char text[8];
    int at = width;
    do {
        text[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (at > 0) text[--at] = ' ';
    WriteAt(row, column, std::string_view(text, static_cast<size_t>(width)));
}

// The weeks of the year the passes run over; anything but 1 to 53 leaves nothing to
// compute (the table has rows up to 54, and week + 1 must fit).
int YearWeeks() { return budget.weeks >= 1 && budget.weeks <= 53 ? budget.weeks : 0; }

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

// The progress display's fields. Nothing is presented while a pass runs (no key wait,
// no delay), so only a field's last value of a pass can ever reach the terminal: the
// passes note the values and each field is written once, at the end of its pass, in
// the order the pass writes them. The page then holds exactly what writing every value
// would have left.
struct ProgressField {
    int row, column;
    const char* pattern;  // a "#" template; nullptr: a right-justified count of `width`
    int width;
    double value = 0;
    bool noted = false;
    void Note(double v) {
        value = v;
        noted = true;
    }
    void Write() {
        if (!noted) return;
        if (pattern == nullptr) {
            ShowCount(row, column, static_cast<int>(value), width);
        } else if (*pattern == '\0') {
            WriteAt(row, column, std::string(static_cast<size_t>(width), ' '));
        } else {
            Show(row, column, pattern, value);
        }
        noted = false;
    }
};

void WriteFields(std::initializer_list<ProgressField*> fields) {
    for (ProgressField* field : fields) field->Write();
}

// Where one item's money goes. The computation writes it into the budget with the
// progress display; the payment-week search only collects the rows. The passes below are
// templates over the two.
struct BudgetSink {
    ProgressField paymentWeek{7, 27, nullptr, 2};
    static bool RowFits(int row) { return row >= 0 && row < kWeekRows; }
    void Payment(int row, float amount) {
        paymentWeek.Note(row);
        if (!RowFits(row)) return;
        WeekRecord& week = budget.weekTable[static_cast<size_t>(row)];
        week.expenses = Single(static_cast<double>(week.expenses) + amount);
    }
    void BaseRate(float share) { budget.baseRate = Single(static_cast<double>(budget.baseRate) + share); }
    void Advance(float x) { budget.advance = Single(static_cast<double>(budget.advance) + x); }
    void RateChange(int row, float change) {
        if (!RowFits(row)) return;
        WeekRecord& week = budget.weekTable[static_cast<size_t>(row)];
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
void Spread(Sink& sink, float amount, int lastWeek) {
    const ComputeWork& work = computeWork;
    int b = RoundWeek(work.paymentWeek);
    int n = 0;
    do {
        sink.Payment(PaymentRow(b), amount);
        ++n;
        b = FloorWeek(n * static_cast<double>(work.interval) + work.paymentWeek);
    } while (b <= lastWeek);
}

template <typename Sink>
void PaysRecurring(Sink& sink, const ExpenseItem& item, int weeks) {
    const double interval = computeWork.interval;
    for (int h = 1; h <= item.quantity; ++h) {
        int w = item.firstWeek + FloorWeek((h - 1) * interval);
        if (w > weeks) w -= weeks;
        sink.Payment(w, item.amount);
    }
}

// Steps B.1 to B.3: saving starts one interval before the first payment, or from week 1
// with an advance for what the weeks before the first payment cannot cover.
template <typename Sink>
void StartSaving(Sink& sink, float amount, float share) {
    const float d = Single(static_cast<double>(computeWork.paymentWeek) - computeWork.interval);
    if (d > 0) {
        sink.RateChange(RoundWeek(std::floor(static_cast<double>(d) + 1)), share);
    } else {
        sink.BaseRate(share);
        sink.Advance(Single(std::fabs(static_cast<double>(d)) * amount / computeWork.interval));
    }
}

// One term item; false when no case fits it (nothing has been written then).
template <typename Sink>
bool ApportionTermItem(Sink& sink, const ExpenseItem& item, int weeks) {
    if (!NumbersFit(TERM, item, weeks)) return false;
    ComputeWork& work = computeWork;
    const double amount = item.amount;
    work.paymentWeek = item.firstWeek;
    const float e = item.lastWeek;
    work.interval = Single(static_cast<double>(weeks) / item.quantity);
    float share = Single(amount / work.interval);

    if (item.firstWeek == 0 && item.lastWeek > 0) {
        sink.BaseRate(share);
        const float t = Single(static_cast<double>(e) / work.interval);
        const float f = Single(static_cast<double>(t) - std::floor(t));
        if (f > 0) {
            work.paymentWeek = Single(static_cast<double>(f) * work.interval);
            sink.Advance(Single((1.0 - f) * amount));
        } else {
            work.paymentWeek = work.interval;
        }
        Spread(sink, item.amount, RoundWeek(e));
        sink.RateChange(RoundWeek(static_cast<double>(e) + 1), -share);
        return true;
    }
    if (item.firstWeek > 0 && item.lastWeek == 0) {
        StartSaving(sink, item.amount, share);
        Spread(sink, item.amount, weeks + 1);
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
        StartSaving(sink, item.amount, share);
        Spread(sink, item.amount, RoundWeek(e));
        sink.RateChange(RoundWeek(static_cast<double>(e) + 1), -share);
        return true;
    }
    return false;
}

void ShowProgressHeading(std::string_view heading) {
    HideCursor();
    SetColours(7, 0);
    WriteAt(5, 20, heading);
}

int PositionsToDo(int kind) {
    const int count = LiveCount(kind);
    return count < 0 ? 0 : (count > kItemSlots ? kItemSlots : count);
}

std::string LabelOfWeek(int week) {
    if (week == 53) return budget.weekLabelTable[14][4];
    return budget.weekLabelTable[static_cast<size_t>((week - 1) % 13 + 1)][static_cast<size_t>((week - 1) / 13 + 1)];
}

}  // namespace

bool ItemPaymentWeeks(int kind, const ExpenseItem& item, int weeks, std::vector<int>& rows) {
    rows.clear();
    if (!NumbersFit(kind, item, weeks)) return false;
    const ComputeWork saved = computeWork;
    RowSink sink{rows};
    bool fits = true;
    if (kind == RECUR) {
        computeWork.interval = Single(static_cast<double>(weeks) / item.quantity);
        PaysRecurring(sink, item, weeks);
    } else {
        fits = ApportionTermItem(sink, item, weeks);
    }
    computeWork = saved;
    if (!fits) rows.clear();
    return fits;
}

void SpreadPayments(float amount, int lastWeek) {
    // An item's numbers give an interval of at least 52/32767 weeks and a payment week
    // within the year; a caller's stray values must not run away or leave the table. The
    // last row a payment may take is the spill row after a 53-week year.
    const ComputeWork& work = computeWork;
    if (!(work.interval >= 1.0f / 1024) || !(work.paymentWeek >= 0.0f) ||
        !(work.paymentWeek < kWeekRows)) {
        return;
    }
    if (lastWeek > kWeekRows - 1) lastWeek = kWeekRows - 1;
    BudgetSink sink;
    Spread(sink, amount, lastWeek);
}

void ApportionRecurring() {
    ShowProgressHeading("APPORTIONING");
    DrawFrame(6, 18, 10, 33);
    budget.weekTable.fill(WeekRecord{});
    budget.baseRate = 0.0f;
    budget.advance = 0.0f;
    budget.carryForward = 0.0f;
    const int weeks = YearWeeks();
    if (weeks == 0) return;

    BudgetSink sink;
    ProgressField position{7, 20, nullptr, 3};
    ProgressField amount{8, 20, " #####,.##", 10};
    for (int c = 1; c <= PositionsToDo(RECUR); ++c) {
        const ExpenseItem& item = ItemAt(RECUR, c);
        if (!NumbersFit(RECUR, item, weeks)) {
            Beep();
            continue;
        }
        computeWork.interval = Single(static_cast<double>(weeks) / item.quantity);
        // The weekly share of a recurring item is no stored value of its own: it is added
        // to the base rate straight from the wider quotient.
        budget.baseRate = Single(budget.baseRate + static_cast<double>(item.amount) / computeWork.interval);
        position.Note(c);
        amount.Note(item.amount / 100.0);
        PaysRecurring(sink, item, weeks);
    }
    WriteFields({&position, &amount, &sink.paymentWeek});
}

void ApportionTerm() {
    const int weeks = YearWeeks();
    if (weeks == 0) return;
    BudgetSink sink;
    ProgressField position{7, 21, nullptr, 3};
    ProgressField amount{8, 21, " #####,.##", 10};
    for (int c = 1; c <= PositionsToDo(TERM); ++c) {
        const ExpenseItem& item = ItemAt(TERM, c);
        position.Note(c);
        amount.Note(std::isfinite(item.amount) ? item.amount / 100.0 : 0.0);
        if (!ApportionTermItem(sink, item, weeks)) Beep();
    }
    WriteFields({&position, &amount, &sink.paymentWeek});
}

void BalanceWeeks() {
    ShowProgressHeading("  FIGERIN'  ");
    const int weeks = YearWeeks();
    auto& table = budget.weekTable;

    // First run: the lowest balance of the year when it starts from the advance.
    float bal = budget.advance;
    float rate = budget.baseRate;
    float lowPositive = Single(static_cast<double>(budget.advance) + budget.baseRate + table[1].rateChange);
    float lowNegative = 0.0f;
    ProgressField weekShown{7, 20, nullptr, 7};
    ProgressField gap{7, 27, "", 5};
    ProgressField lowest{8, 20, " #########.#", 12};
    ProgressField lowestAbove{9, 20, " #########.#", 12};
    for (int s = 1; s <= weeks; ++s) {
        weekShown.Note(s);
        gap.Note(0);
        rate = Single(static_cast<double>(table[s].rateChange) + rate);
        bal = Single(static_cast<double>(bal) - table[s].expenses + rate);
        if (bal < 0) {
            if (bal < lowNegative) lowNegative = bal;
            lowest.Note(std::trunc(static_cast<double>(lowNegative)));
        } else {
            if (bal < lowPositive) lowPositive = bal;
            lowestAbove.Note(std::trunc(static_cast<double>(lowPositive)));
        }
    }
    WriteFields({&weekShown, &gap, &lowest, &lowestAbove});
    budget.bringForward = lowNegative < 0 ? Single(static_cast<double>(budget.advance) - lowNegative)
                                          : Single(static_cast<double>(budget.advance) - lowPositive);

    // Second run: the table itself, from the amount brought forward.
    rate = budget.baseRate;
    float run = budget.bringForward;
    ProgressField rateShown{8, 20, " #########.#", 12};
    ProgressField balanceShown{9, 20, " #########.#", 12};
    for (int e = 1; e <= weeks; ++e) {
        WeekRecord& week = table[e];
        week.label = LabelOfWeek(e);
        weekShown.Note(e);
        gap.Note(0);
        rateShown.Note(rate / 100.0);
        balanceShown.Note(run / 100.0);
        week.beginBalance = run;
        rate = Single(static_cast<double>(week.rateChange) + rate);
        run = Single(static_cast<double>(week.beginBalance) - week.expenses + rate);
        week.endBalance = run;
    }
    budget.carryForward = run;
    WriteFields({&weekShown, &gap, &rateShown, &balanceShown});

    SetColours(0, 0);
    DrawFrame(5, 18, 10, 33);
}

void ComputeBudget() {
    bool allowed = false;
    switch (budget.state) {
        case kStateNew:
        case kStateSavedEmpty:
            HideCursor();
            SetColours(0, 7);
            WriteAt(25, 1, "  THERE ARE NO DATA TO BE SHOWN  ");
            SetColours(7, 0);
            Chirp();
            WriteAt(25, 55, "Press a key to continue.");
            WaitKey();
            break;
        case kStateSavedWithItems:
        case kStateSavedWithItems + kStateChanged:
            allowed = true;
            break;
        case kStateSavedEmpty + kStateChanged:
            allowed = budget.itemsChanged;
            break;
        default:
            break;
    }
    if (allowed && budget.computedFor != budget.fileName) {
        budget.computedFor = budget.fileName;
        ApportionRecurring();
        ApportionTerm();
        BalanceWeeks();
    }
    budget.yearText = budget.weekLabelTable[14][1];
}

}  // namespace zb
