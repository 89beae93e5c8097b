#include "views/quarter_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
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

// A saved budget of the year with one recurring item, computed on first view.
void OpenRentBudget(int year) { test::OpenTestBudget(year, {{RECUR, "Rent", 12, 3, 0, 10000.0f}}); }

// The highlighted week and the quarter's ordinal at every key wait.
struct Cursor {
    std::vector<std::string> seen;
    explicit Cursor(Headless& h) {
        h.atKeyWait = [this, &h] {
            std::string week = "none";
            for (int row = 4; row <= 17; ++row) {
                if (h.Background(row, 3) == 2) week = h.Text(row, 3, 2);
            }
            seen.push_back(h.Text(2, 19, 3) + ":" + week);
        };
    }
};

TEST(QuarterView, RentBudgetTouchesZeroInYellow) {
    Headless h;
    OpenRentBudget(2027);
    h.Press("F5");
    std::vector<std::string> pages;
    h.atKeyWait = [&] { pages.push_back(VisiblePage()); };
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    ASSERT_EQ(pages.size(), 1u);
    test::ExpectPageMatchesGolden(pages[0], "quarter_rent_q1.txt");

    // Weeks 11, 24, 37 and 50 end at zero (within a fraction of a cent).
    for (int week : {11, 24, 37, 50}) EXPECT_EQ(std::lrint(budget.weekTable[week].endBalance), 0) << week;
    h.Press("PgDn PgDn PgDn F5");
    std::vector<std::string> endBalances;
    h.atKeyWait = [&] {
        for (int row = 4; row <= 16; ++row) {
            if (h.Foreground(row, 49) == 14) endBalances.push_back(h.Text(row, 3, 2) + h.Text(row, 40, 10));
        }
        EXPECT_EQ(h.Foreground(4, 49), 7);  // other end balances are white
    };
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    EXPECT_EQ(endBalances, (std::vector<std::string>{"11      0.00", "24      0.00", "37      0.00", "50      0.00"}));
    // The view gives back the screen it found.
    EXPECT_EQ(h.Row(2), std::string(80, ' '));
}

TEST(QuarterView, CursorKeysIn52And53WeekYears) {
    struct Case {
        int year;
        const char* keys;
        std::vector<std::string> seen;  // at each key wait
    };
    const std::vector<Case> cases = {
        // 53 weeks: End goes to week 53 on row 17; Down wraps to week 1; Home on week 1 chirps.
        {2025, "End Down Home F5", {"1st: 7", "4th:53", "1st: 1", "1st: 1"}},
        // PgUp from week 53 keeps row 16: week 39.
        {2025, "End PgUp PgDn F5", {"1st: 7", "4th:53", "3rd:39", "4th:52"}},
        // Up from week 1 goes to the last week; Down at the foot of a quarter opens the next.
        {2025, "Home Up Up PgDn F5", {"1st: 7", "1st: 1", "4th:53", "4th:52", "1st:13"}},
        {2027, "Home Up Down End F5", {"1st: 7", "1st: 1", "4th:52", "1st: 1", "4th:52"}},
        {2027, "PgDn PgDn Down Down Down Down Down Down Down F5",
         {"1st: 7", "2nd:20", "3rd:33", "3rd:34", "3rd:35", "3rd:36", "3rd:37", "3rd:38", "3rd:39", "4th:40"}},
        // Ordinary keys other than Enter and Esc, and other extended keys, only chirp.
        {2027, "x F3 Esc", {"1st: 7", "1st: 7", "1st: 7"}},
    };
    for (const Case& c : cases) {
        Headless h;
        OpenRentBudget(c.year);
        Cursor cursor(h);
        h.Press(c.keys);
        ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned) << c.keys;
        EXPECT_EQ(cursor.seen, c.seen) << c.year << " " << c.keys;
    }
}

TEST(QuarterView, ChirpsOnlyWhereTheCursorCannotGo) {
    Headless h;
    OpenRentBudget(2027);
    h.Press("Home Home End End F5");
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    EXPECT_EQ(platform.tuneCount, 2);
}

TEST(QuarterView, FourthQuarterOf53WeeksShowsWeek53OverTheLegend) {
    Headless h;
    OpenRentBudget(2025);
    h.Press("End PgDn F5");
    std::vector<std::string> row17;
    h.atKeyWait = [&] { row17.push_back(h.Text(17, 2, 10)); };
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    EXPECT_EQ(row17, (std::vector<std::string>{"   PgDn  P", " 53   DEC ", "   PgDn  P"}));
}

TEST(QuarterView, ZeroIsTheRoundedCent) {
    Headless h;
    OpenRentBudget(2027);
    ComputeBudget();  // computed once; the table below stays
    SetColours(7, 0);
    ClearScreen();
    const float ends[] = {0.4f, -0.4f, 0.6f, 0.5f, 1.5f};  // cents
    for (int i = 0; i < 5; ++i) budget.weekTable[i + 1].endBalance = ends[i];
    h.Press("F5");
    std::vector<int> shown;
    h.atKeyWait = [&] {
        for (int i = 0; i < 5; ++i) shown.push_back(h.Foreground(4 + i, 49));
        EXPECT_EQ(h.Text(5, 40, 10), "      0.00");  // -0.4 cents shows without a sign
    };
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    EXPECT_EQ(shown, (std::vector<int>{14, 14, 7, 14, 7}));  // 0.5 rounds to 0, 1.5 to 2
}

TEST(QuarterView, EnterShowsTheCrossSectionOfTheHighlightedWeek) {
    Headless h;
    OpenRentBudget(2027);
    h.Press("Up Up Up Up Enter Esc F5");  // week 3
    ASSERT_EQ(h.Run(QuarterlyBudgetView), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 7u);
    const std::string& crossSection = h.pagesAtWaits[5];
    EXPECT_NE(crossSection.find("A CROSS-SECTION OF WEEK 3, JAN 17, EXPENSES OF $100.00"), std::string::npos);
    EXPECT_NE(crossSection.find("Rent             12"), std::string::npos);
    // Back in the view, the quarter is as it was, with the expected income of week 3.
    EXPECT_EQ(h.pagesAtWaits[6], h.pagesAtWaits[4]);
    EXPECT_NE(h.pagesAtWaits[6].find("$23.08"), std::string::npos);
}

}  // namespace
}  // namespace zb
