#include "views/cross_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "calc/results.h"
#include "dates/basis.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/budget_fixture.h"
#include "support/headless.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using test::TestItem;
using test::VisiblePage;
using test::VisibleText;

// A saved budget of the year holding the items, computed, on a cleared screen.
void OpenComputedBudget(int year, const std::vector<TestItem>& items) {
    test::OpenTestBudget(year, items);
    ComputeBudget();
    SetColours(7, 0);
    ClearScreen();
}

// The screen at every key wait, to read back by row and column.
struct Snapshots {
    std::vector<std::array<uint8_t, kPageBytes>> pages;
    explicit Snapshots(Headless& h) {
        h.atKeyWait = [this] { pages.push_back(platform.page); };
    }
    std::string Text(size_t wait, int row, int column, int length) const {
        std::string bytes;
        for (int c = column; c < column + length; ++c) {
            bytes += static_cast<char>(pages.at(wait)[static_cast<size_t>(((row - 1) * kScreenColumns + c - 1) * 2)]);
        }
        return Utf8FromCp437(bytes);
    }
};

std::vector<std::string> ListedPurposes(int week) {
    std::vector<std::string> purposes;
    const BudgetResults results = OpenBudgetResults();  // kept: the loop reads into it
    for (const DueItem& e : results.Week(week).due) purposes.push_back(e.item.purpose);
    return purposes;
}

TEST(CrossSection, RentWeekListsRentWithTheWeeksFigures) {
    Headless h;
    OpenComputedBudget(2027, {{RECUR, "Rent", 12, 3, 0, 10000.0f}});
    h.Press("x F5");
    std::vector<std::string> pages;
    h.atKeyWait = [&] { pages.push_back(VisiblePage()); };
    ASSERT_EQ(h.Run([] { CrossSectionView(3); }), RunEnd::Returned);
    ASSERT_EQ(pages.size(), 2u);
    test::ExpectPageMatchesGolden(pages[0], "cross_section_rent.txt");
    EXPECT_EQ(h.Text(4, 5, 13), "Rent         ");
    EXPECT_EQ(h.Text(4, 50, 9), "   100.00");

    EXPECT_EQ(ListedPurposes(4).size(), 0u);
    EXPECT_EQ(ListedPurposes(50).size(), 1u);
}

TEST(CrossSection, FindsEveryPaymentOfRecurringAndTermItems) {
    Headless h;
    OpenComputedBudget(2027, {
                                 {RECUR, "Wrap", 2, 40, 0, 500.0f},      // weeks 40 and 14
                                 {TERM, "Both", 4, 10, 40, 30000.0f},    // 10, 20, 30, 40
                                 {TERM, "Begin", 12, 40, 0, 5000.0f},    // 40, 44, 48 (53 spills)
                                 {TERM, "End", 12, 0, 20, 5000.0f},      // 3, 7, 11, 15, 20
                             });
    struct Case {
        int week;
        std::vector<std::string> purposes;
    };
    const std::vector<Case> cases = {
        {14, {"Wrap         "}},
        {40, {"Begin        ", "Both         ", "Wrap         "}},  // in name order
        {20, {"Both         ", "End          "}},
        {3, {"End          "}},
        {48, {"Begin        "}},
        {52, {}},
        {1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListedPurposes(c.week), c.purposes) << "week " << c.week;
    // The search as the screen shows it leaves its progress area blank.
    h.Run([] { ShowItemSearch(OpenBudgetResults(), 40); });
    for (int row = 5; row <= 10; ++row) {
        for (int column = 19; column <= 34; ++column) EXPECT_EQ(h.Attribute(row, column), 0) << row << "," << column;
    }
}

// Items as item entry lets them be: every case of term item, quantities up to the weeks.
std::vector<TestItem> RandomItems(std::mt19937& random, int weeks) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<TestItem> items;
    const int count = pick(1, 40);
    for (int i = 0; i < count; ++i) {
        const float amount = static_cast<float>(pick(1, 9999999));
        const std::string purpose = "I" + std::to_string(i);
        switch (pick(0, 3)) {
            case 0: items.push_back({RECUR, purpose, pick(1, weeks), pick(1, weeks), 0, amount}); break;
            case 1: items.push_back({TERM, purpose, pick(1, weeks), 0, pick(1, weeks), amount}); break;
            case 2: items.push_back({TERM, purpose, pick(1, weeks), pick(1, weeks), 0, amount}); break;
            default: {
                const int first = pick(1, weeks - 1);
                const int last = pick(first + 1, weeks);
                items.push_back({TERM, purpose, pick(2, last - first + 1), first, last, amount});
                break;
            }
        }
    }
    return items;
}

TEST(CrossSection, ListedAmountsMakeUpEveryWeeksExpenses) {
    Headless h;
    std::mt19937 random(20271);
    for (int trial = 0; trial < 300; ++trial) {
        const int year = trial % 2 ? 2025 : 2027;  // 53 and 52 weeks
        const int weeks = year == 2025 ? 53 : 52;
        OpenComputedBudget(year, RandomItems(random, weeks));
        ASSERT_EQ(budget.weeks, weeks);
        const BudgetResults results = OpenBudgetResults();
        for (int w = 1; w <= weeks; ++w) {
            // Summed in the order the computation adds them, the amounts give its total exactly.
            std::vector<DueItem> due = results.Week(w).due;
            std::stable_sort(due.begin(), due.end(), [](const DueItem& a, const DueItem& b) {
                return a.kind != b.kind ? a.kind < b.kind : a.position < b.position;
            });
            float sum = 0.0f;
            for (const DueItem& e : due) sum = static_cast<float>(static_cast<double>(sum) + e.item.amount);
            ASSERT_EQ(sum, budget.weekTable[w].expenses) << "trial " << trial << " week " << w;
        }
    }
}

TEST(CrossSection, WeekWithoutExpensesChirpsBeforeEveryKey) {
    Headless h;
    OpenComputedBudget(2027, {{RECUR, "Rent", 12, 3, 0, 10000.0f}});
    h.Press("x Down Enter Esc");
    ASSERT_EQ(h.Run([] { CrossSectionView(4); }), RunEnd::Returned);
    EXPECT_EQ(platform.tuneCount, 4);
    EXPECT_EQ(h.Text(6, 20, 24), " NO EXPENSES THIS WEEK! ");
    EXPECT_EQ(h.Text(5, 67, 10), " F5: EXIT ");
}

TEST(CrossSection, TwentyOneItemsPageByTwenty) {
    Headless h;
    std::vector<TestItem> items;
    for (int i = 0; i < 21; ++i) {
        items.push_back({RECUR, "Item " + std::string(1, static_cast<char>('A' + i)), 1, 9, 0, static_cast<float>(100 * (i + 1))});
    }
    OpenComputedBudget(2027, items);
    Snapshots shots(h);
    h.Press("x F2 F2 F5");
    ASSERT_EQ(h.Run([] { CrossSectionView(9); }), RunEnd::Returned);
    ASSERT_EQ(shots.pages.size(), 4u);
    EXPECT_EQ(shots.Text(0, 4, 5, 13), "Item A       ");
    EXPECT_EQ(shots.Text(0, 23, 5, 13), "Item T       ");
    EXPECT_EQ(shots.Text(0, 3, 67, 10), " F2: MORE ");
    EXPECT_EQ(shots.Text(1, 3, 67, 10), " F2: MORE ");  // a refused key shows the label again
    EXPECT_EQ(shots.Text(2, 4, 5, 13), "Item U       ");
    for (int r = 5; r <= 23; ++r) EXPECT_EQ(shots.Text(2, r, 4, 55), std::string(55, ' ')) << r;
    EXPECT_EQ(shots.Text(2, 3, 67, 10), " F2:AGAIN ");
    EXPECT_EQ(shots.Text(3, 4, 5, 13), "Item A       ");
    EXPECT_EQ(shots.Text(3, 5, 67, 10), " F5: EXIT ");
    EXPECT_EQ(platform.tuneCount, 1);
}

TEST(CrossSection, HeadingIsCentredAndKeepsLargeTotalsInside) {
    Headless h;
    std::vector<TestItem> items;
    for (int i = 0; i < 11; ++i) items.push_back({RECUR, "Big " + std::to_string(i), 1, 12, 0, 9999984.0f});
    items.push_back({RECUR, "Small", 1, 1, 0, 2500.0f});
    OpenComputedBudget(2027, items);
    struct Case {
        int week;
        std::string heading;  // columns 1 to 61 of row 2
    };
    const std::vector<Case> cases = {
        // Week 1 begins JAN 3: the day's second blank is dropped.
        {1, "║    A CROSS-SECTION OF WEEK 1, JAN 3, EXPENSES OF $25.00   ║"},
        // $1,099,998.24 does not fit the usual wording: the shorter one keeps it inside.
        {12, "║  CROSS-SECTION OF WEEK 12, MAR 21, EXPENSES $1,099,998.24 ║"},
    };
    for (const Case& c : cases) {
        h.Press("F5");
        ASSERT_EQ(h.Run([&] { CrossSectionView(c.week); }), RunEnd::Returned);
        EXPECT_EQ(h.Text(2, 1, 61), c.heading) << c.week;
        EXPECT_EQ(h.Text(1, 61, 1), "╗");
    }
    // The date stands out in its own colours, and the total after it in the same ones.
    struct Cell {
        int column, foreground, background;
    };
    for (const Cell& cell : {Cell{29, 10, 6}, Cell{30, 14, 6}, Cell{46, 10, 6}, Cell{47, 14, 6}, Cell{60, 14, 6}}) {
        EXPECT_EQ(h.Foreground(2, cell.column), cell.foreground) << cell.column;
        EXPECT_EQ(h.Background(2, cell.column), cell.background) << cell.column;
    }
}

TEST(CrossSection, ExpectedIncomeLeavesNothingOfALongerFigure) {
    Headless h;
    ShowExpectedIncome(1234567890LL);  // "$12,345,678.90" fills columns 67 to 80
    EXPECT_EQ(h.Text(9, 67, 14), "$12,345,678.90");
    ShowExpectedIncome(2308);
    EXPECT_EQ(h.Text(9, 67, 14), "$23.08        ");
    EXPECT_EQ(h.Foreground(9, 80), 15);
}

TEST(CrossSection, MoneyTextsBeyondThirtyTwoBits) {
    EXPECT_EQ(WideMoneyText(0), "0.00");
    EXPECT_EQ(WideMoneyText(123456789), "1,234,567.89");
    EXPECT_EQ(WideMoneyText(5999999400LL), "59,999,994.00");
    EXPECT_EQ(WideMoneyText(-1250), "-12.50");
    EXPECT_EQ(RoundedCents(2.5), 2);  // ties to even
    EXPECT_EQ(RoundedCents(3.5), 4);
}

}  // namespace
}  // namespace zb
