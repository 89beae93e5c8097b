#include "dates/basis.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/headless.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

void FreshBudget(std::string yearText) {
    budget = Budget{};
    budget.yearText = std::move(yearText);
}

TEST(BudgetBasis, GetBasisSetsTheHeaderAndLeavesTheLabels) {
    Headless h;
    FreshBudget(" 1992");
    budget.weekLabelTable[1][1] = "marker";
    ASSERT_TRUE(BudgetBasis(Basis::GetBasis));
    EXPECT_EQ(budget.year, 1992);
    EXPECT_EQ(budget.weeks, 53);
    EXPECT_EQ(budget.daysInYear, 366);
    EXPECT_EQ(budget.week1Day, 29);
    EXPECT_EQ(budget.weekLabelTable[1][1], "marker");
    EXPECT_EQ(h.Row(15), std::string(80, ' '));  // nothing drawn

    budget.yearText = "1990";  // the next year's basis, then the current one again
    ASSERT_TRUE(BudgetBasis(Basis::GetBasis));
    EXPECT_EQ(budget.weeks, 52);
    EXPECT_EQ(budget.week1Day, 31);
    EXPECT_EQ(budget.daysInYear, 365);
}

TEST(BudgetBasis, ShowBuildsTheLabelTableAndDrawsTheBasis) {
    Headless h;
    FreshBudget(" 1992");
    ASSERT_TRUE(BudgetBasis(Basis::Show));
    const auto& table = budget.weekLabelTable;
    EXPECT_EQ(table[1][1], "DEC 29");
    EXPECT_EQ(table[2][1], "JAN  5");
    EXPECT_EQ(table[13][4], "DEC 20");
    EXPECT_EQ(table[14][1], " 1992");
    EXPECT_EQ(table[14][2], " 53");
    EXPECT_EQ(table[14][3], "A LEAP YEAR");
    EXPECT_EQ(table[14][4], "DEC 27");
    EXPECT_EQ(WeekLabelOf(14), "MAR 29");
    EXPECT_EQ(budget.weeks, 52);  // the header is left to "getbasis"
    EXPECT_EQ(budget.year, 0);

    test::ExpectPageMatchesGolden(h.Page(), "../dates/basis_1992.golden");
    EXPECT_EQ(h.Foreground(15, 27), 10);  // the 53 stands out
    EXPECT_EQ(h.Background(15, 27), 6);
    EXPECT_EQ(h.Foreground(15, 3), 2);
    EXPECT_EQ(h.Background(15, 3), 6);

    // A 52-week common year over it: week 53 and the leap note go, nothing else is left.
    budget.yearText = " 1989";
    ASSERT_TRUE(BudgetBasis(Basis::Show));
    EXPECT_EQ(h.Text(15, 1, 74),
              "  YEAR 1989 BUDGET BASIS: 52 WEEKS (WK/MO/DAY), EACH BEGINNING ON SUNDAY. ");
    EXPECT_EQ(h.Text(16, 1, 9), " 1 JAN  1");
    EXPECT_EQ(h.Text(22, 66, 9), "52 DEC 24");
    EXPECT_EQ(h.Text(23, 66, 9), std::string(9, ' '));
    EXPECT_EQ(budget.weekLabelTable[14][4], "");
    EXPECT_EQ(budget.weekLabelTable[14][3], "");
    EXPECT_EQ(h.Foreground(15, 27), 2);
}

TEST(BudgetBasis, StoredYearTooEarlyIsRefusedOnce) {
    Headless h;
    FreshBudget(" 1582");
    h.Press("x");
    bool accepted = true;
    EXPECT_EQ(h.Run([&] { accepted = BudgetBasis(Basis::GetBasis); }), RunEnd::Returned);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(h.pagesAtWaits.size(), 1u);
    EXPECT_NE(h.pagesAtWaits[0].find(
                  "    1582 is too early. Must be later than 1582. Press a key to continue."),
              std::string::npos);
    EXPECT_EQ(budget.year, 0);
    EXPECT_EQ(budget.yearText, " 1582");
}

TEST(BudgetBasis, TypedYearIsAskedAgainUntilAcceptable) {
    Headless h;
    FreshBudget("");
    // Up does not end the entry; 1582 is refused; 1583 is taken.
    h.Press("1 5 Up 8 2 Enter Space 1 5 8 3 Enter");
    bool accepted = false;
    EXPECT_EQ(h.Run([&] { accepted = BudgetBasis(Basis::Show); }), RunEnd::Returned);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(budget.yearText, "1583");
    EXPECT_EQ(budget.weekLabelTable[1][1], "JAN  2");
    EXPECT_EQ(h.Text(15, 1, 30), "  YEAR 1583 BUDGET BASIS: 52 W");

    // The refusal was on the bottom line while waiting for its key, the field showing 1582.
    const std::string refusal = "1582 is too early. Must be later than 1582. Press a key to continue.";
    ASSERT_EQ(h.pagesAtWaits.size(), 12u);
    const std::string& atRefusal = h.pagesAtWaits[6];
    EXPECT_EQ(atRefusal.substr(24 * 81 + 3, refusal.size()), refusal);
    EXPECT_EQ(atRefusal.substr(7 * 81 + 39, 4), "1582");
    // Asked again in an empty field.
    EXPECT_EQ(h.pagesAtWaits[7].substr(7 * 81 + 39, 4), "    ");
    EXPECT_EQ(h.Text(25, 1, 79), std::string(79, ' '));
}

TEST(BudgetBasis, F5WithdrawsTheYearEntry) {
    Headless h;
    FreshBudget("");
    h.Press("1 9 F5");
    bool accepted = true;
    EXPECT_EQ(h.Run([&] { accepted = BudgetBasis(Basis::Show); }), RunEnd::Returned);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(budget.yearText, "");
    EXPECT_EQ(budget.weekLabelTable[14][1], "");
}

}  // namespace
}  // namespace zb
