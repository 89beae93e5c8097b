#include "calc/compute.h"
#include "views/result_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dates/calendar.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/format.h"

namespace zb {
namespace {

struct Item {
    int kind;
    int quantity;
    int firstWeek;
    int lastWeek;
    float amount;
};

// A saved budget holding the items, with the week labels of a year of `weeks` weeks
// (1989 has 52, 1992 has 53).
void OpenBudget(int weeks, const std::vector<Item>& items, int16_t state = kStateSavedWithItems) {
    budget = Budget{};
    BeginItemLoad();
    for (const Item& i : items) {
        ExpenseItem item;
        item.purpose = "ITEM " + std::to_string(SlotsUsed(i.kind) + 1);
        item.quantity = static_cast<int16_t>(i.quantity);
        item.firstWeek = static_cast<int16_t>(i.firstWeek);
        item.lastWeek = static_cast<int16_t>(i.lastWeek);
        item.amount = i.amount;
        LoadItem(i.kind, item);
    }
    budget.state = state;
    EndItemLoad();
    budget.fileName = "TEST.BGT";
    budget.computedFor.clear();
    budget.weeks = static_cast<int16_t>(weeks);
    const int year = weeks == 53 ? 1992 : 1989;
    const std::vector<std::string> labels = WeekLabelsOfYear(BasisOfYear(year));
    for (auto& row : budget.weekLabelTable) row.fill("");
    for (int n = 1; n <= 52; ++n) budget.weekLabelTable[(n - 1) % 13 + 1][(n - 1) / 13 + 1] = labels[n - 1];
    budget.weekLabelTable[14][1] = std::to_string(year);
    budget.weekLabelTable[14][4] = weeks == 53 ? labels[52] : "";
}

// Weeks whose expenses are not zero.
std::vector<int> PaidWeeks() {
    std::vector<int> weeks;
    for (int w = 0; w < kWeekRows; ++w) {
        if (budget.weekTable[w].expenses != 0.0f) weeks.push_back(w);
    }
    return weeks;
}

float LowestEndBalance() {
    float low = std::numeric_limits<float>::infinity();
    for (int w = 1; w <= budget.weeks; ++w) low = std::min(low, budget.weekTable[w].endBalance);
    return low;
}

class Compute : public ::testing::Test {
protected:
    void Run() {
        headless.Run([] { ComputeBudget(); });
    }
    test::Headless headless;
};

// Exact single-precision results: a value kept in double, a float rounded the wrong way or
// an interval stored wider changes these bits.
TEST_F(Compute, RecurringItemOfTwelvePayments) {
    OpenBudget(52, {{RECUR, 12, 3, 0, 10000.0f}});
    Run();
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{3, 7, 11, 16, 20, 24, 29, 33, 37, 42, 46, 50}));
    EXPECT_EQ(budget.baseRate, 2307.692138671875f);
    EXPECT_EQ(budget.bringForward, 4615.392578125f);
    EXPECT_EQ(MoneyText(static_cast<int32_t>(std::nearbyint(budget.bringForward))), "46.15");
    EXPECT_EQ(budget.carryForward, 4615.384765625f);
    EXPECT_EQ(budget.advance, 0.0f);
    for (int w : {11, 24, 37, 50}) EXPECT_NEAR(budget.weekTable[w].endBalance, 0.0, 0.01) << w;
    EXPECT_EQ(budget.weekTable[50].endBalance, 0.000732421875f);
    EXPECT_EQ(budget.weekTable[1].beginBalance, budget.bringForward);
    EXPECT_EQ(budget.weekTable[52].endBalance, budget.carryForward);
    EXPECT_EQ(budget.weekTable[1].label, "JAN  1");
    EXPECT_EQ(budget.weekTable[52].label, "DEC 24");
    EXPECT_EQ(budget.computedFor, "TEST.BGT");
}

// The single-precision interval puts some payments a week earlier than exact division
// would; the wrapped payment lands at the start of the year.
TEST_F(Compute, RecurringPaymentWeeksFollowTheSingleInterval) {
    struct Case {
        int quantity, firstWeek;
        int paidWeek, emptyWeek;
    };
    for (const Case& c : std::vector<Case>{{36, 1, 13, 14}, {44, 1, 13, 14}, {46, 1, 26, 27}, {50, 1, 26, 27}}) {
        OpenBudget(52, {{RECUR, c.quantity, c.firstWeek, 0, 100.0f}});
        Run();
        EXPECT_EQ(budget.weekTable[c.paidWeek].expenses, 100.0f) << c.quantity;
        EXPECT_EQ(budget.weekTable[c.emptyWeek].expenses, 0.0f) << c.quantity;
    }
    OpenBudget(52, {{RECUR, 2, 40, 0, 100.0f}});
    Run();
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{14, 40}));
}

// A recurring item's weekly share goes into the base rate unrounded: rounding it to single
// first gives 476.73074 here.
TEST_F(Compute, RecurringSharesAddToTheBaseRateUnrounded) {
    OpenBudget(52, {{RECUR, 1, 1, 0, 100.0f}, {RECUR, 2, 1, 0, 12345.0f}});
    Run();
    EXPECT_EQ(budget.baseRate, 476.73077392578125f);
}

TEST_F(Compute, TermItemWithBothWeeks) {
    OpenBudget(52, {{TERM, 4, 10, 40, 30000.0f}});
    Run();
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(budget.baseRate, 3000.0f);
    EXPECT_EQ(budget.advance, 0.0f);
    EXPECT_EQ(budget.weekTable[41].rateChange, -3000.0f);
    EXPECT_EQ(budget.bringForward, 0.0f);
    EXPECT_EQ(budget.carryForward, 0.0f);

    OpenBudget(52, {{TERM, 4, 20, 50, 30000.0f}});
    Run();
    EXPECT_EQ(budget.baseRate, 0.0f);
    EXPECT_EQ(budget.weekTable[11].rateChange, 3000.0f);
    EXPECT_EQ(budget.weekTable[51].rateChange, -3000.0f);
    EXPECT_EQ(budget.weekTable[10].endBalance, 0.0f);
    EXPECT_EQ(budget.weekTable[20].endBalance, 0.0f);
    EXPECT_EQ(budget.bringForward, 0.0f);
}

TEST_F(Compute, TermItemRunningPastTheYear) {
    OpenBudget(52, {{TERM, 12, 40, 0, 5000.0f}});
    Run();
    const float share = 1153.8460693359375f;
    EXPECT_EQ(budget.weekTable[36].rateChange, share);
    EXPECT_EQ(budget.baseRate, 0.0f);
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{40, 44, 48, 53}));  // 53 is the spill row
    EXPECT_NEAR(budget.carryForward, 4615.38, 0.01);
    EXPECT_NEAR(budget.bringForward, 0.0, 0.01);
}

TEST_F(Compute, TermItemThatBeganBeforeTheYear) {
    OpenBudget(52, {{TERM, 12, 0, 20, 5000.0f}});
    Run();
    EXPECT_EQ(budget.advance, 1923.0771484375f);
    EXPECT_EQ(budget.baseRate, 1153.8460693359375f);
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{3, 7, 11, 15, 20}));
    EXPECT_EQ(budget.weekTable[21].rateChange, -1153.8460693359375f);
    // Payments fall on whole weeks, so by week 15 the even saving is behind by 769.23.
    EXPECT_NEAR(LowestEndBalance(), 0.0, 0.01);
    EXPECT_NEAR(budget.weekTable[15].endBalance, 0.0, 0.01);
    EXPECT_NEAR(budget.bringForward, 1923.08 + 769.23, 0.01);
}

// 52 weeks, 5 payments, last in week 21: the first payment comes 0.2 weeks into the year.
// Its advance is in the balances, so the payment is made in week 1 and the cross-section
// search reports the same week.
TEST_F(Compute, FirstPaymentBeforeWeekOneIsMadeInWeekOne) {
    OpenBudget(52, {{TERM, 5, 0, 21, 1000.0f}});
    Run();
    EXPECT_EQ(budget.weekTable[0].expenses, 0.0f);
    EXPECT_EQ(PaidWeeks(), (std::vector<int>{1, 10, 21}));
    EXPECT_EQ(budget.advance, 980.7691650390625f);
    EXPECT_NEAR(LowestEndBalance(), 0.0, 0.01);
    std::vector<int> rows;
    ASSERT_TRUE(ItemPaymentWeeks(TERM, ItemAt(TERM, 1), 52, rows));
    EXPECT_EQ(rows, (std::vector<int>{1, 10, 21}));
}

TEST_F(Compute, StateDecidesWhetherToCompute) {
    struct Case {
        int16_t state;
        bool itemsChanged;
        bool computes;
    };
    for (const Case& c : std::vector<Case>{{7, false, true},
                                           {15, false, true},
                                           {11, true, true},
                                           {11, false, false},
                                           {0, true, false},
                                           {9, true, false},
                                           {23, true, false}}) {
        OpenBudget(52, {{RECUR, 1, 1, 0, 5200.0f}}, c.state);
        budget.itemsChanged = c.itemsChanged;
        budget.yearText = " 1989";
        Run();
        EXPECT_EQ(budget.baseRate, c.computes ? 100.0f : 0.0f) << c.state;
        EXPECT_EQ(budget.computedFor, c.computes ? "TEST.BGT" : "") << c.state;
        EXPECT_EQ(budget.yearText, "1989") << c.state;
        EXPECT_EQ(headless.Row(25).find("NO DATA"), std::string::npos);
    }
}

TEST_F(Compute, NoItemsSavedShowsTheNoticeAndWaits) {
    for (int16_t state : {kStateNew, kStateSavedEmpty}) {
        OpenBudget(52, {}, state);
        budget.state = state;
        headless.Press("Enter");
        EXPECT_EQ(headless.Run([] { ComputeBudget(); }), test::RunEnd::Returned);
        EXPECT_EQ(headless.Text(25, 1, 33), "  THERE ARE NO DATA TO BE SHOWN  ");
        EXPECT_EQ(headless.Attribute(25, 1), 0x70);
        EXPECT_EQ(headless.Text(25, 55, 24), "Press a key to continue.");
        EXPECT_EQ(headless.pagesAtWaits.size(), static_cast<size_t>(state == kStateNew ? 1 : 2));
        EXPECT_TRUE(budget.computedFor.empty());
    }
}

TEST_F(Compute, RecomputesOnlyAfterAChange) {
    OpenBudget(52, {{RECUR, 1, 1, 0, 5200.0f}});
    Run();
    ASSERT_EQ(budget.baseRate, 100.0f);
    budget.items[RECUR][1].amount = 10400.0f;  // not marked: the table stays as it was
    Run();
    EXPECT_EQ(budget.baseRate, 100.0f);
    MarkBudgetChanged();
    Run();
    EXPECT_EQ(budget.baseRate, 200.0f);
    EXPECT_EQ(budget.state, kStateSavedWithItems + kStateChanged);
}

// Items that no case fits, and numbers a damaged file could carry, are skipped with a
// beep each; the other items are computed as usual.
TEST_F(Compute, SkipsItemsThatCannotBeComputed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Item> bad = {
        {RECUR, 0, 1, 0, 100.0f},   {RECUR, 4, 0, 0, 100.0f},
        {RECUR, 4, 53, 0, 100.0f},  {RECUR, -3, 1, 0, 100.0f},   {RECUR, 4, 1, 0, nan},
        {TERM, 4, 0, 0, 100.0f},    {TERM, 4, 20, 20, 100.0f},   {TERM, 4, 30, 20, 100.0f},
        {TERM, 1, 10, 20, 100.0f},  {TERM, 4, 10, 12, 100.0f},   {TERM, 4, -1, 20, 100.0f},
        {TERM, 4, 10, 60, 100.0f},  {TERM, 4, 32000, 0, 100.0f}, {TERM, 4, 0, 20, inf},
        {TERM, 0, 0, 20, 100.0f},
    };
    for (const Item& b : bad) {
        OpenBudget(52, {{RECUR, 1, 1, 0, 5200.0f}, b, {TERM, 4, 10, 40, 30000.0f}});
        const int beepsBefore = platform.beepCount;
        Run();
        EXPECT_EQ(platform.beepCount - beepsBefore, 1)
            << b.kind << " q " << b.quantity << " " << b.firstWeek << "-" << b.lastWeek;
        EXPECT_EQ(budget.baseRate, 3100.0f);
        EXPECT_EQ(PaidWeeks(), (std::vector<int>{1, 10, 20, 30, 40}));
        std::vector<int> rows{99};
        EXPECT_FALSE(ItemPaymentWeeks(b.kind, ItemAt(b.kind, 2 - b.kind), 52, rows));
        EXPECT_TRUE(rows.empty());
    }
}

// A damaged file may hold more payments than the year has weeks: they are computed as
// they stand, several to a week, every one of them in the balances.
TEST_F(Compute, MorePaymentsThanWeeksAreComputed) {
    OpenBudget(52, {{RECUR, 60, 1, 0, 100.0f}, {TERM, 60, 10, 0, 100.0f}, {TERM, 60, 0, 30, 100.0f}});
    const int beepsBefore = platform.beepCount;
    Run();
    EXPECT_EQ(platform.beepCount, beepsBefore);
    std::vector<double> expenses(kWeekRows, 0.0);
    std::vector<int> rows;
    ASSERT_TRUE(ItemPaymentWeeks(RECUR, ItemAt(RECUR, 1), 52, rows));
    EXPECT_EQ(rows.size(), 60u);
    for (int r : rows) expenses[r] += 100.0;
    for (int p = 1; p <= 2; ++p) {
        ASSERT_TRUE(ItemPaymentWeeks(TERM, ItemAt(TERM, p), 52, rows));
        for (int r : rows) expenses[r] += 100.0;
    }
    for (int w = 0; w < kWeekRows; ++w) EXPECT_EQ(budget.weekTable[w].expenses, expenses[w]) << w;
    EXPECT_GT(budget.weekTable[10].expenses, 100.0f);  // more than one payment in a week
    EXPECT_NEAR(LowestEndBalance(), 0.0, 0.01);
}

// Called on its own, the spread reaches the spill row after a 53-week year and no further.
TEST_F(Compute, SpreadPaymentsReachesTheLastSpillRow) {
    ComputeResult result;
    SpreadPayments(ComputeWork{1.0f, 52.0f}, 100.0f, 60, result);
    std::vector<int> paid;
    for (int w = 0; w < kWeekRows; ++w) {
        if (result.weekTable[w].expenses != 0.0f) paid.push_back(w);
    }
    EXPECT_EQ(paid, (std::vector<int>{52, 53, 54}));
}

// The largest budget: sums far beyond 16 and 32-bit integers stay right.
TEST_F(Compute, LargestBudgetKeepsItsSums) {
    std::vector<Item> items;
    for (int i = 0; i < kItemSlots; ++i) items.push_back({RECUR, 53, 1, 0, 9999999.0f});
    for (int i = 0; i < kItemSlots; ++i) items.push_back({TERM, 53, 1, 53, 9999999.0f});
    OpenBudget(53, items);
    Run();
    for (int w = 1; w <= 53; ++w) EXPECT_NEAR(budget.weekTable[w].expenses, 600 * 9999999.0, 600 * 9999999.0 * 1e-4) << w;
    EXPECT_NEAR(budget.baseRate, 600 * 9999999.0, 600 * 9999999.0 * 1e-4);
    EXPECT_EQ(budget.weekTable[53].label, "DEC 27");
}

TEST_F(Compute, ProgressDisplaysAndTheirErasure) {
    OpenBudget(52, {{RECUR, 12, 3, 0, 123456.0f}, {TERM, 4, 10, 40, 30000.0f}});
    headless.Run([&] {
        const ComputeInput input = InputOfOpenBudget();
        const ComputeProgress display = ProgressDisplay();
        ComputeResult result;
        ApportionRecurring(input, result, display);
        EXPECT_EQ(headless.Text(5, 20, 12), "APPORTIONING");
        EXPECT_EQ(headless.Text(6, 18, 2), "╔═");
        EXPECT_EQ(headless.Text(7, 20, 3), "  1");
        EXPECT_EQ(headless.Text(7, 27, 2), "50");
        EXPECT_EQ(headless.Text(8, 20, 10), "  1,234.56");
        ApportionTerm(input, result, display);
        EXPECT_EQ(headless.Text(7, 21, 3), "  1");
        EXPECT_EQ(headless.Text(8, 21, 10), "    300.00");
        EXPECT_EQ(headless.Text(7, 27, 2), "40");
        BalanceWeeks(input, result, display);
        // The area is drawn over in black on black: a frame with a blank inside.
        for (int row = 5; row <= 10; ++row) {
            for (int column = 18; column <= 33; ++column) EXPECT_EQ(headless.Attribute(row, column), 0x00);
            if (row > 5 && row < 10) {
                EXPECT_EQ(headless.Text(row, 19, 14), std::string(14, ' ')) << row;
            }
        }
    });
}

// The computation itself draws nothing and sounds nothing: it gives the table and the
// results ComputeBudget keeps, and tells its sink each item's counters and each week's.
TEST_F(Compute, ThePureComputationReportsToItsSinkAndDrawsNothing) {
    OpenBudget(52, {{RECUR, 12, 3, 0, 10000.0f}, {RECUR, 0, 1, 0, 100.0f}, {TERM, 4, 10, 40, 30000.0f},
                    {TERM, 4, 20, 20, 100.0f}});
    const std::string pageBefore = headless.Page();
    const int beepsBefore = platform.beepCount;
    std::vector<std::string> told;
    ComputeProgress sink;
    sink.passBegins = [&](ComputePass pass) { told.push_back("begin " + std::to_string(static_cast<int>(pass))); };
    sink.passEnds = [&](ComputePass pass) { told.push_back("end " + std::to_string(static_cast<int>(pass))); };
    sink.item = [&](ComputePass pass, const ItemProgress& item) {
        told.push_back("item " + std::to_string(static_cast<int>(pass)) + " " + std::to_string(item.position) + " " +
                       std::to_string(static_cast<int>(item.amount)) + " " +
                       (item.skipped ? "skipped" : std::to_string(item.lastPaymentRow)));
    };
    int lowestWeeks = 0, balanceWeeks = 0;
    float firstBalance = 0.0f;
    sink.lowest = [&](int week, float, bool) { lowestWeeks = week; };
    sink.balance = [&](int week, float, float balance) {
        if (week == 1) firstBalance = balance;
        balanceWeeks = week;
    };
    const ComputeResult result = ComputeZeroBase(InputOfOpenBudget(), sink);
    EXPECT_EQ(headless.Page(), pageBefore);
    EXPECT_EQ(platform.beepCount, beepsBefore);
    EXPECT_EQ(told, (std::vector<std::string>{"begin 0", "item 0 1 10000 50", "item 0 2 100 skipped", "end 0",
                                              "begin 1", "item 1 1 30000 40", "item 1 2 100 skipped", "end 1",
                                              "begin 2", "end 2", "begin 3", "end 3"}));
    EXPECT_EQ(lowestWeeks, 52);
    EXPECT_EQ(balanceWeeks, 52);
    EXPECT_EQ(firstBalance, result.bringForward);

    // The same budget through the result views' entry: the same table and results, with
    // a beep for each skipped item.
    Run();
    EXPECT_EQ(platform.beepCount - beepsBefore, 2);
    EXPECT_EQ(budget.baseRate, result.baseRate);
    EXPECT_EQ(budget.advance, result.advance);
    EXPECT_EQ(budget.bringForward, result.bringForward);
    EXPECT_EQ(budget.carryForward, result.carryForward);
    for (int w = 0; w < kWeekRows; ++w) {
        const WeekRecord &kept = budget.weekTable[w], &given = result.weekTable[w];
        EXPECT_EQ(kept.label, given.label) << w;
        EXPECT_EQ(kept.beginBalance, given.beginBalance) << w;
        EXPECT_EQ(kept.expenses, given.expenses) << w;
        EXPECT_EQ(kept.endBalance, given.endBalance) << w;
        EXPECT_EQ(kept.rateChange, given.rateChange) << w;
    }
    EXPECT_EQ(result.weekTable[52].label, "DEC 24");
    EXPECT_EQ(result.baseRate, 2307.692138671875f + 3000.0f);
}

// An independent reading of the results on random budgets: every payment lies in a week
// its item allows, the table's expenses are exactly those payments, every week's balance
// follows from the one before, and the lowest end balance is zero.
TEST_F(Compute, RandomBudgetsBalance) {
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        const int weeks = round % 2 ? 53 : 52;
        std::vector<Item> items;
        const int recurring = pick(0, 12), term = pick(round < 20 ? 1 : 0, 12);
        for (int i = 0; i < recurring; ++i) {
            items.push_back({RECUR, pick(1, weeks), pick(1, weeks), 0, static_cast<float>(pick(1, 50000))});
        }
        for (int i = 0; i < term; ++i) {
            const float amount = static_cast<float>(pick(1, 50000));
            switch (pick(0, 2)) {
                case 0: items.push_back({TERM, pick(1, weeks), 0, pick(1, weeks), amount}); break;
                case 1: items.push_back({TERM, pick(1, weeks), pick(1, weeks), 0, amount}); break;
                default: {
                    const int first = pick(1, weeks - 1), last = pick(first + 1, weeks);
                    items.push_back({TERM, pick(2, last - first + 1), first, last, amount});
                }
            }
        }
        OpenBudget(weeks, items);
        const int beepsBefore = platform.beepCount;
        Run();
        ASSERT_EQ(platform.beepCount, beepsBefore) << "round " << round;

        std::vector<double> expenses(kWeekRows, 0.0);
        for (int kind : {RECUR, TERM}) {
            for (int p = 1; p <= LiveCount(kind); ++p) {
                const ExpenseItem& item = ItemAt(kind, p);
                std::vector<int> rows;
                ASSERT_TRUE(ItemPaymentWeeks(kind, item, weeks, rows));
                // The weeks between payments, as the single-precision interval has them.
                const double spacing = static_cast<float>(
                    kind == TERM && item.firstWeek > 0 && item.lastWeek > 0
                        ? double(item.lastWeek - item.firstWeek) / (item.quantity - 1)
                        : double(weeks) / item.quantity);
                if (kind == RECUR) {
                    ASSERT_EQ(rows.size(), static_cast<size_t>(item.quantity));
                    ASSERT_EQ(rows.front(), item.firstWeek);
                    std::vector<int> sorted = rows;
                    std::sort(sorted.begin(), sorted.end());
                    ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
                } else {
                    if (item.firstWeek > 0) {
                        ASSERT_EQ(rows.front(), item.firstWeek);
                    }
                    if (item.lastWeek > 0) {
                        // An interval stored a hair short can bring the last payment one
                        // week forward, as it does for recurring payments.
                        ASSERT_TRUE(rows.back() == item.lastWeek || rows.back() == item.lastWeek - 1)
                            << rows.back() << " for last week " << item.lastWeek;
                    }
                    if (item.lastWeek == 0) {
                        ASSERT_LE(rows.back(), weeks + 1);
                        ASSERT_GT(rows.back() + spacing, weeks);  // none missing at the end
                    }
                    if (item.firstWeek == 0) {
                        ASSERT_LT(rows.front() - spacing, 1.0);  // none missing at the start
                    }
                    if (item.firstWeek > 0 && item.lastWeek > 0) {
                        ASSERT_EQ(rows.size(), static_cast<size_t>(item.quantity));
                    }
                    for (size_t k = 1; k < rows.size(); ++k) {
                        const int step = rows[k] - rows[k - 1];
                        // The first payment of a term that began before the year is the
                        // rounded payment week, the others are whole weeks after it: that first
                        // step can be a week short (and shorter when it moved into week 1).
                        const bool firstOfOldTerm = k == 1 && item.firstWeek == 0;
                        ASSERT_TRUE(firstOfOldTerm ? step <= std::ceil(spacing) &&
                                                         (rows[0] == 1 || step >= std::floor(spacing) - 1)
                                                   : step == std::floor(spacing) || step == std::ceil(spacing))
                            << "step " << step << " spacing " << spacing;
                    }
                }
                for (int r : rows) {
                    ASSERT_GE(r, 1);
                    expenses[r] += item.amount;
                }
            }
        }

        double rate = budget.baseRate;
        double previousEnd = budget.bringForward;
        double low = 1e30;
        for (int w = 1; w <= weeks; ++w) {
            const WeekRecord& row = budget.weekTable[w];
            ASSERT_NEAR(row.expenses, expenses[w], 1e-6 * expenses[w]) << "week " << w;
            rate += row.rateChange;
            ASSERT_EQ(static_cast<double>(row.beginBalance), previousEnd) << "week " << w;
            ASSERT_NEAR(row.endBalance, row.beginBalance - expenses[w] + rate, 0.5) << "week " << w;
            previousEnd = row.endBalance;
            low = std::min(low, previousEnd);
        }
        EXPECT_NEAR(low, 0.0, 1.0) << "round " << round;
        EXPECT_EQ(budget.carryForward, budget.weekTable[weeks].endBalance);
    }
}

}  // namespace
}  // namespace zb
