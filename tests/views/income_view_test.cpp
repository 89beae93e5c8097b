#include "views/income_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/basis.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/budget_fixture.h"
#include "support/headless.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using test::TestItem;
using test::VisiblePage;
using test::VisibleText;

void OpenBudget(int year, const std::vector<TestItem>& items) { test::OpenTestBudget(year, items); }

// Rows 3 to 6 (the four figures) and the table rows 10 to 23, columns 3 to 53.
std::vector<std::string> Figures() {
    std::vector<std::string> rows;
    for (int row : {3, 4, 5, 6}) rows.push_back(VisibleText(row, 3, 50));
    return rows;
}

std::vector<std::string> TableRows() {
    std::vector<std::string> rows;
    for (int row = 10; row <= 23; ++row) {
        std::string text = VisibleText(row, 3, 51);
        if (text != std::string(51, ' ')) rows.push_back(text);
    }
    return rows;
}

TEST(IncomeView, RecurringOnlyBudgetHasNoTableAndLeavesAtOnce) {
    Headless h;
    OpenBudget(2027, {{RECUR, "Item", 12, 3, 0, 10000.0f}});
    h.Press("x F5");
    std::vector<std::string> pages;
    h.atKeyWait = [&] { pages.push_back(VisiblePage()); };
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
    ASSERT_EQ(pages.size(), 2u);
    test::ExpectPageMatchesGolden(pages[0], "income_rent.txt");
    EXPECT_EQ(platform.tuneCount, 1);
    // The year the view showed is the budget's, and the screen is given back.
    EXPECT_EQ(budget.year, 2027);
    EXPECT_EQ(h.Row(3), std::string(80, ' '));

    h.Press("Esc");
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
}

TEST(IncomeView, TermItemsGiveTheirRatesAndChanges) {
    struct Case {
        TestItem item;
        std::vector<std::string> figures;
        std::vector<std::string> table;
    };
    const std::vector<Case> cases = {
        // Both weeks, 20 to 50: saving from week 11 to the last payment in week 50.
        {{TERM, "Item", 4, 20, 50, 30000.0f},
         {"BRING FORWARD INTO CURRENT YEAR 2027:- $      0.00",
          "BASIS: ASSUMED WEEKLY RATE OF INCOME:-        0.00",
          "EQUIVALENT MONTHLY RATE OF INCOME: - -        0.00",
          "CARRY FORWARD INTO THE YEAR 2028:- - -        0.00"},
         {"      11   MAR 14        130.00        30.00       ", "      51   DEC 19          0.00         0.00       "}},
        // Only a begin week: saving starts in week 36 and goes on into the next year.
        {{TERM, "Item", 12, 40, 0, 5000.0f},
         {"BRING FORWARD INTO CURRENT YEAR 2027:- $      0.00",
          "BASIS: ASSUMED WEEKLY RATE OF INCOME:-        0.00",
          "EQUIVALENT MONTHLY RATE OF INCOME: - -        0.00",
          "CARRY FORWARD INTO THE YEAR 2028:- - -       46.15"},
         {"      36   SEP  5         50.00        11.54       "}},
        // Only an end week: saving from week 1 with an advance of 19.23, stopping after
        // week 20. The payments of weeks 11 and 15 would take the balance 7.69 below
        // zero, so that much more is brought forward and is left over at the end.
        {{TERM, "Item", 12, 0, 20, 5000.0f},
         {"BRING FORWARD INTO CURRENT YEAR 2027:- $     26.92",
          "BASIS: ASSUMED WEEKLY RATE OF INCOME:-       11.54",
          "EQUIVALENT MONTHLY RATE OF INCOME: - -       50.00",
          "CARRY FORWARD INTO THE YEAR 2028:- - -        7.69"},
         {"      21   MAY 23          0.00         0.00       "}},
    };
    for (const Case& c : cases) {
        Headless h;
        OpenBudget(2027, {c.item});
        h.Press("F5");
        std::vector<std::string> figures, table;
        h.atKeyWait = [&] {
            figures = Figures();
            table = TableRows();
        };
        ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
        EXPECT_EQ(figures, c.figures) << c.item.firstWeek << "-" << c.item.lastWeek;
        EXPECT_EQ(table, c.table) << c.item.firstWeek << "-" << c.item.lastWeek;
    }
}

TEST(IncomeView, ChangeAfterTheLastWeekShowsTheNextYearsWeekOne) {
    Headless h;
    OpenBudget(1990, {{TERM, "Item", 2, 50, 52, 10000.0f}});  // saving stops in week 53 = next year's week 1
    h.Press("F5");
    std::vector<std::string> table;
    h.atKeyWait = [&] { table = TableRows(); };
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].substr(0, 14), "      49   DEC");
    EXPECT_EQ(table[1], "       YEAR 1991:                                  ");
    EXPECT_EQ(table[2], "       1   DEC 30          0.00         0.00       ");
    // The budget's own basis is back.
    EXPECT_EQ(budget.year, 1990);
    EXPECT_EQ(budget.week1Day, 31);
    EXPECT_EQ(budget.yearText, "1990");
}

TEST(IncomeView, PagesThroughManyChangesAndLeavesOnlyAfterTheEnd) {
    Headless h;
    std::vector<TestItem> items;
    for (int end = 2; end <= 16; ++end) items.push_back({TERM, "Item", 52, 0, end, 100.0f});  // changes in weeks 3 to 17
    OpenBudget(2027, items);
    struct Seen {
        std::string first, last, more, menu;
    };
    std::vector<Seen> seen;
    h.atKeyWait = [&] {
        seen.push_back({h.Text(10, 9, 2), h.Text(22, 9, 2), h.Text(3, 67, 10), h.Text(4, 67, 10)});
    };
    // F5 and Esc before the end only chirp; F2 pages; after the end F2 starts again.
    h.Press("F5 Esc F2 x F2 F5");
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].first, " 3");
    EXPECT_EQ(seen[0].last, "15");
    EXPECT_EQ(seen[0].more, " F2: MORE ");
    EXPECT_EQ(seen[0].menu, std::string(10, ' '));
    EXPECT_EQ(seen[3].first, "16");
    EXPECT_EQ(seen[3].last, "  ");  // the rest of the last page is blank
    EXPECT_EQ(seen[3].more, " F2: MORE ");
    EXPECT_EQ(seen[3].menu, " F5: MENU ");
    EXPECT_EQ(seen[4].first, "16");  // an ordinary key at the end only chirps
    EXPECT_EQ(seen[5].first, " 3");
    EXPECT_EQ(seen[5].menu, " F5: MENU ");
    EXPECT_EQ(platform.tuneCount, 3);
}

// Rows on a later page or pass cover what an earlier page left there: no figures
// beside the next year's line, no tens digit before its week 1, nothing of the year
// line beside a week when the table starts again.
TEST(IncomeView, NextYearRowsOnALaterPageCoverTheRowsBeneath) {
    Headless h;
    std::vector<TestItem> items;
    for (int end = 8; end <= 20; ++end) items.push_back({TERM, "Item", 52, 0, end, 100.0f});  // weeks 9 to 21
    items.push_back({TERM, "Last", 2, 50, 52, 10000.0f});  // weeks 49 and 53
    OpenBudget(1990, items);
    std::vector<std::vector<std::string>> pages;
    h.atKeyWait = [&] { pages.push_back(TableRows()); };
    h.Press("F2 F2 F5");
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].size(), 13u);
    EXPECT_EQ(pages[0][2].substr(0, 8), "      11");
    ASSERT_EQ(pages[1].size(), 3u);
    EXPECT_EQ(pages[1][0].substr(0, 8), "      49");
    EXPECT_EQ(pages[1][1], "       YEAR 1991:                                  ");
    EXPECT_EQ(pages[1][2].substr(0, 14), "       1   DEC");
    EXPECT_EQ(pages[2], pages[0]);
}

}  // namespace
}  // namespace zb
