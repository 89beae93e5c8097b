#include <gtest/gtest.h>

#include <optional>

#include "calc/compute.h"
#include "views/result_view.h"
#include "model/model.h"
#include "dates/system_date.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::Lpt1;
using test::PrintedPage;
using test::RunEnd;
using test::TestItem;

// count items due in week `week` only, named "Item 001" on.
std::vector<TestItem> ItemsInWeek(int count, int week) {
    std::vector<TestItem> items;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %03d", i);
        if (i <= 300) items.push_back({RECUR, name, 1, week, 0, 1000.0f + static_cast<float>(i)});
        else items.push_back({TERM, name, 2, week, week + 1, 1000.0f + static_cast<float>(i)});
    }
    return items;
}

struct SelectedWeeks : ::testing::Test {
    std::optional<Headless> run{std::in_place};
    Headless& h() { return *run; }
    void Fresh() {
        run.reset();
        run.emplace();
    }
    void Open(const std::vector<TestItem>& items, int year = 2027) {
        test::OpenTestBudget(year, items);
        test::SetOwner({});
        systemDateState.dateConfirmed = true;
    }
    // Runs the selected-weeks printout with the keys given (selection, then the answer).
    std::vector<PrintedPage> Print(const std::string& keys) {
        printJob.printGo = true;
        h().Press(keys);
        EXPECT_EQ(h().Run([] { PrintCrossSections(CrossSectionWeeks::Selected); }), RunEnd::Returned) << keys;
        return test::PrintedPages(Lpt1());
    }
};

int RowsOf(const PrintedPage& page) {
    int rows = 0;
    for (const std::string& line : page) rows += line.find("Item ") == 14;
    return rows;
}

TEST_F(SelectedWeeks, StreamOfTwoWeeks) {
    Open({{RECUR, "Rent", 12, 1, 0, 125000.0f}, {TERM, "Car loan", 9, 0, 9, 31000.5f},
          {TERM, "  Braces\x01", 6, 2, 30, 12000.0f}, {RECUR, "Gym", 52, 1, 0, 3000.0f}});
    printJob.pageNumber = 4;  // four pages printed earlier in the run
    Print("Enter Down Enter F2 y");
    test::ExpectPageMatchesGolden(test::VisibleStream(Lpt1()), "print_selected_weeks.txt");
    EXPECT_EQ(platform.ports[0].jobsBegun, 1);
    EXPECT_EQ(TrimRight(budget.items[TERM][2].purpose), "Braces\x01") << "outer blanks removed from the item";
}

// A week too long for its page: a page holding only its header takes it as it is;
// otherwise it starts a new page. Parts hold n div parts rows, the last the rest.
TEST_F(SelectedWeeks, LongWeeksSplitIntoParts) {
    struct Case {
        int items;
        std::vector<int> rowsPerPage;
    };
    const std::vector<Case> cases = {
        {52, {52}},
        {53, {26, 27}},
        {60, {30, 30}},
        {105, {35, 35, 35}},
        {467, {51, 51, 51, 51, 51, 51, 51, 51, 51, 8}},  // a last part of 59 would run over the fold
    };
    for (const Case& c : cases) {
        Fresh();
        Open(ItemsInWeek(c.items, 1));
        const auto pages = Print("Enter F2 y");
        ASSERT_EQ(pages.size(), c.rowsPerPage.size()) << c.items;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(RowsOf(pages[p]), c.rowsPerPage[p]) << c.items << " items, page " << p + 1;
            EXPECT_LE(pages[p].size(), 66u);
            EXPECT_NE(pages[p][1].find("Page " + std::to_string(p + 1)), std::string::npos);
            const bool continued = pages[p][5].find("(Cont'd)") != std::string::npos;
            EXPECT_EQ(continued, p > 0) << c.items << " items, page " << p + 1;
            const bool more = p + 1 < pages.size();
            EXPECT_EQ(pages[p][8 + c.rowsPerPage[p]], more ? std::string(14, ' ') + "(Cont'd)" : "");
        }
    }
}

TEST_F(SelectedWeeks, LongWeekAfterAnotherStartsANewPage) {
    std::vector<TestItem> items = ItemsInWeek(50, 2);
    items.push_back({RECUR, "Rent", 1, 1, 0, 100000.0f});
    Open(items);
    const auto pages = Print("Enter Down Enter F2 y");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0][5].find("WEEK 1, JAN 3, EXPENSES OF $1,000.00"), std::string::npos);
    EXPECT_EQ(RowsOf(pages[1]), 50) << "one part, as it fits on a page of its own";
    EXPECT_NE(pages[1][5].find("WEEK 2, JAN 10, EXPENSES OF $"), std::string::npos);
}

TEST_F(SelectedWeeks, WeekWithoutExpensesPrintsOnlyItsHeading) {
    Open({{RECUR, "Rent", 1, 1, 0, 100000.0f}});
    const auto pages = Print("Down Enter F2 y");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 7u);
    EXPECT_EQ(pages[0][5], std::string(13, ' ') + "           WEEK 2, JAN 10, EXPENSES OF $0.00            ");
    EXPECT_EQ(pages[0][6], "");
}

// Inside a verbose budget the weeks without expenses are left out and a note says so.
TEST_F(SelectedWeeks, AllWeeksLeaveOutEmptyWeeks) {
    Open({{RECUR, "Rent", 2, 1, 0, 100000.0f}});
    test::PrepareTestJob(h());
    h().Run([] {
        ComputeBudget();  // as the cover page does before
        PrintCrossSections(CrossSectionWeeks::All);
    });
    const auto pages = test::PrintedPages(Lpt1());
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& page = pages[0];
    EXPECT_NE(page[5].find("WEEK 1, JAN 3,"), std::string::npos);
    EXPECT_NE(page[10].find("WEEK 27, JUL 4,"), std::string::npos);
    EXPECT_EQ(page[14], std::string(14, ' ') + "Weeks having zero expenses are not listed.");
}

// A last part that fills its page leaves the head on the page's last line: the closing
// note then goes on a page of its own instead of over the fold, which would eject a
// blank sheet.
TEST_F(SelectedWeeks, ClosingNoteAfterAFullLastPartStartsANewPage) {
    std::vector<TestItem> items = ItemsInWeek(300, 52);
    for (int i = 301; i <= 363; ++i) items.push_back({TERM, "Item " + std::to_string(i), 2, 51, 52, 1000.0f});
    Open(items);
    test::PrepareTestJob(h());
    h().Run([] {
        ComputeBudget();
        PrintCrossSections(CrossSectionWeeks::All);
    });
    const auto pages = test::PrintedPages(Lpt1());
    // Week 51 (63 items) takes two pages; week 52 (363) seven parts, 51 rows each and 57.
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_EQ(RowsOf(pages[8]), 57);
    EXPECT_EQ(pages[8].size(), 66u);
    for (const PrintedPage& page : pages) EXPECT_LE(page.size(), 66u) << "nothing runs over the fold";
    const PrintedPage& last = pages.back();
    EXPECT_NE(last[1].find("Page 10"), std::string::npos);
    EXPECT_EQ(last[4], std::string(14, ' ') + "Weeks having zero expenses are not listed.");
}

// The week number under the cursor look (14 on 5 in colour).
int CursorWeek(Headless& h, int weeks) {
    for (int w = 1; w <= weeks; ++w) {
        if (h.Attribute((w - 1) % 9 + 16, 13 * ((w - 1) / 9 + 1) - 12) == 0x5E) return w;
    }
    return 0;
}

TEST_F(SelectedWeeks, CursorKeys) {
    struct Case {
        int year;
        std::string keys;
        int week;
    };
    const std::vector<Case> cases = {
        {2027, "Up", 52},
        {2027, "Up Down", 1},
        {2027, "Left", 45},
        {2027, "Right Right", 19},
        {2027, "End Up Up Up Up Up Up Up Up Right", 9},  // from 44: 53 is not in a 52-week year
        {2025, "End Up Up Up Up Up Up Up Up Up Right", 53},  // from 44 in a 53-week year
        {2025, "End Up Up Up Up Up Up Up Up Right", 1},      // from 45
        {2027, "End Right", 8},
        {2027, "Down Down Left", 47},
        {2027, "End Home", 1},
        {2027, "PgDn a", 1},
    };
    for (const Case& c : cases) {
        Fresh();
        Open({{RECUR, "Rent", 1, 1, 0, 100000.0f}}, c.year);
        printJob.printGo = true;
        int seen = 0;
        h().atKeyWait = [&] { seen = CursorWeek(h(), budget.weeks); };
        h().Press(c.keys + " Esc");
        ASSERT_EQ(h().Run([] { PrintCrossSections(CrossSectionWeeks::Selected); }), RunEnd::Returned);
        EXPECT_EQ(seen, c.week) << c.keys;
    }
}

TEST_F(SelectedWeeks, SelectionScreenLooks) {
    Open({{RECUR, "Rent", 1, 1, 0, 100000.0f}});
    printJob.printGo = true;
    h().Press("Enter Down Enter Enter Esc");
    std::vector<std::array<int, 3>> looks;  // week 1's number, week 2's number, week 1's label
    h().atKeyWait = [&] { looks.push_back({h().Attribute(16, 1), h().Attribute(17, 1), h().Attribute(16, 4)}); };
    ASSERT_EQ(h().Run([] { PrintCrossSections(CrossSectionWeeks::Selected); }), RunEnd::Returned);
    const std::string& first = h().pagesAtWaits[0];
    EXPECT_NE(first.find("Select each week for which you want a printed cross-section:-"), std::string::npos);
    EXPECT_NE(first.find(Utf8FromCp437("  \x1a\x19\x18\x1b BROWSE       \x11\xc4\xd9 SELECT/DE-SELECT       "
                                       "F2:PROCESS       F5:ABANDON")),
              std::string::npos);
    constexpr int kCursor = 0x5E, kSelected = 0x5B, kPlain = 0x07;
    ASSERT_EQ(looks.size(), 5u);
    EXPECT_EQ(looks[0], (std::array<int, 3>{kCursor, kPlain, kPlain}));
    EXPECT_EQ(looks[1], (std::array<int, 3>{kCursor, kPlain, kSelected})) << "Enter selects; the cursor stays";
    EXPECT_EQ(looks[2], (std::array<int, 3>{kSelected, kCursor, kSelected}));
    EXPECT_EQ(looks[4], (std::array<int, 3>{kSelected, kCursor, kSelected})) << "Enter twice selects and de-selects";
    EXPECT_TRUE(Lpt1().empty());
    EXPECT_EQ(h().Row(13).find("Select each week"), std::string::npos) << "the screen is put back";
}

// No printing and no preparation unless F2 with a week selected and the answer Y.
TEST_F(SelectedWeeks, NothingIsPrintedWithoutASelectionAndYes) {
    for (const std::string keys : {"F2", "F5", "Esc", "Enter Enter F2", "Enter F5", "Enter F2 n"}) {
        Fresh();
        Open({{RECUR, "Rent", 1, 1, 0, 100000.0f}});
        Print(keys);
        EXPECT_TRUE(Lpt1().empty()) << keys;
        EXPECT_EQ(platform.ports[0].jobsBegun, 0) << keys;
        EXPECT_FALSE(printJob.printGo);
        const bool asked = keys.back() == 'n';
        EXPECT_EQ(h().pagesAtWaits.back().find("Am about to print selected weeks.") != std::string::npos, asked) << keys;
    }
}

}  // namespace
}  // namespace zb
