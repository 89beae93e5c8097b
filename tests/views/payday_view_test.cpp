#include "views/payday_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"
#include "support/budget_fixture.h"
#include "support/headless.h"
#include "util/run_state.h"
#include "util/text.h"
#include "views/income_view.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using test::VisiblePage;
using test::VisibleText;

// $100.00 twelve times a year from week 3, in 2027 (week 1 begins Sunday 3 January).
void OpenRentBudget(const Headless& h) {
    test::OpenTestBudget(2027, {{RECUR, "Rent", 12, 3, 0, 10000.0f}});
    run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
    std::filesystem::create_directories(h.File("BUDGETS"));
}

// A screen as the tests read it: inside the frame (columns 3 to 60) and the legends
// (columns 65 to 79) of every row, blanks at the ends removed.
struct Screen {
    std::vector<std::string> inside, legends;
    std::string page;
};

Screen Shown() {
    Screen s;
    s.page = VisiblePage();
    for (int row = 1; row <= 25; ++row) {
        s.inside.push_back(TrimRight(TrimLeft(VisibleText(row, 3, 58))));
        s.legends.push_back(TrimRight(TrimLeft(VisibleText(row, 65, 15))));
    }
    return s;
}

// F4 from the income requirements view, a schedule typed and kept, the paydays paged
// with F2, and both views left as they were.
TEST(PaydayView, ReachedFromTheIncomeViewAndKeepsTheScheduleTyped) {
    Headless h;
    OpenRentBudget(h);
    std::vector<Screen> pages;
    h.atKeyWait = [&] { pages.push_back(Shown()); };
    h.Press("F4 F4");
    h.Type("biweekly:2027-01-08");
    h.Press("Enter F2 F2 x F5 F5");
    ASSERT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);

    const Screen& income = pages[0];
    EXPECT_EQ(income.legends[6], "F4: PAYDAYS");
    // Weekly paydays: the plan as it stands, one payday a week.
    const Screen& weekly = pages[1];
    EXPECT_NE(weekly.page.find("PAYDAYS"), std::string::npos);
    EXPECT_EQ(weekly.inside[2], "PAID: EVERY WEEK");
    EXPECT_EQ(weekly.inside[3], "BRING FORWARD INTO CURRENT YEAR 2027:- $     46.15");
    EXPECT_EQ(weekly.inside[8], "PAYDAY      WEEK  BEGINS     SET ASIDE     END BAL");
    EXPECT_EQ(weekly.inside[9], "2027-01-03    1   JAN  3         23.08       69.23");
    EXPECT_EQ(weekly.legends[2], "F2: MORE");
    EXPECT_EQ(weekly.legends[6], "F4: SCHEDULE");

    // Every two weeks from 8 January: $46.16 each payday (see the plan's own tests).
    size_t kept = 0;
    while (kept < pages.size() && pages[kept].inside[2].find("EVERY TWO WEEKS") == std::string::npos) ++kept;
    ASSERT_LT(kept + 4, pages.size());
    const Screen& biweekly = pages[kept];
    EXPECT_EQ(biweekly.inside[2], "PAID: EVERY TWO WEEKS FROM 2027-01-08");
    EXPECT_EQ(biweekly.inside[3], "BRING FORWARD INTO CURRENT YEAR 2027:- $     46.08");
    EXPECT_EQ(biweekly.inside[5], "SET ASIDE ON 26 PAYDAYS: - - - - - - -    1,200.16");
    EXPECT_EQ(biweekly.inside[9], "2027-01-08    1   JAN  3         46.16       92.24");
    // The amounts stand in one column under the heading's, and the total under the others.
    EXPECT_EQ(biweekly.inside[5].size(), biweekly.inside[3].size());
    EXPECT_EQ(biweekly.inside[9].find("46.16") + 5, biweekly.inside[8].find("SET ASIDE") + 9);
    const std::vector<uint8_t> stored = h.ReadBytes("BUDGETS/TEST.PAY");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "biweekly:2027-01-08\n");
    // F2 shows paydays 14 to 26, then the first page again.
    EXPECT_EQ(pages[kept + 1].inside[9].substr(0, 10), "2027-07-09");
    EXPECT_EQ(pages[kept + 2].inside[9].substr(0, 10), "2027-01-08");
    // F5 gives back the income view as it was.
    EXPECT_EQ(pages[kept + 4].page, income.page);
    EXPECT_EQ(h.Row(3), std::string(80, ' '));
}

TEST(PaydayView, RefusesWhatIsNoScheduleAndKeepsTheSamplesForTheRun) {
    Headless h;
    OpenRentBudget(h);
    budget.isSample = true;
    std::vector<Screen> pages;
    h.atKeyWait = [&] { pages.push_back(Shown()); };
    h.Press("F4");
    h.Type("fortnightly");
    h.Press("Enter");
    h.Type("monthly:31");
    h.Press("Enter F5");
    const RunEnd end = h.Run(PaydayView);
    ASSERT_EQ(end, RunEnd::Returned);
    bool refused = false;
    for (const Screen& page : pages) refused = refused || page.inside[7] == "NOT A PAY SCHEDULE: FORTNIGHTLY";
    EXPECT_TRUE(refused);
    EXPECT_EQ(pages.back().inside[2], "PAID: ON THE 31ST OF EACH MONTH");
    EXPECT_NE(pages.back().page.find("kept for this run only"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/TEST.PAY")));
    EXPECT_EQ(PayScheduleText(OpenBudgetPaySchedule()), "monthly:31");
}

}  // namespace
}  // namespace zb
