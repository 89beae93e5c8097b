/*
 * Runs the budget printouts without a real printer and checks the bytes that reach the first
 * printer port, either against golden files or split into pages and lines. Each test makes a
 * Headless, opens a budget, sets an owner where the name or address matters, prepares the job,
 * prints inside Run and only then reads Lpt1. The budget, the job and the ports are globals shared
 * with the printing code, so tests change them directly, after opening the budget and before
 * printing. Line and page indexes count from 0, while the messages and comments count from 1.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::Lpt1;
using test::RunEnd;

// The budget must be open and the job prepared before this is called. The order of the calls is
// the order of the pages, on which the golden file depends.
std::string CompactBudget(Headless& h) {
    h.Run([] {
        PrintCoverPage();
        PrintIncomeRequirements();
        PrintWeeklyBudget();
        PrintSourceInformation();
    });
    return Lpt1();
}

TEST(BudgetPrintouts, SampleCompactBudget) {
    Headless h;
    test::OpenSampleBudget(h);
    test::PrepareTestJob(h);
    const std::string stream = CompactBudget(h);
    test::ExpectPageMatchesGolden(test::VisibleStream(stream), "print_sample_compact.txt");
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// Removes the printer codes ESC E and ESC F, which switch emphasis on and off. The literals are
// split because E and F are hex digits and would otherwise be read as part of the \x1b escape.
// After an erase the search goes on from the same place, since the following bytes have moved
// there.
std::string StripEmphasis(std::string stream) {
    for (const std::string sequence : {"\x1b" "E", "\x1b" "F"}) {
        for (size_t at = stream.find(sequence); at != std::string::npos; at = stream.find(sequence, at)) {
            stream.erase(at, 2);
        }
    }
    return stream;
}

// Differs from CompactBudget only in the cross-sections of all weeks, printed between the weekly
// budget and the source information.
std::string VerboseBudget(Headless& h) {
    h.Run([] {
        PrintCoverPage();
        PrintIncomeRequirements();
        PrintWeeklyBudget();
        PrintCrossSections(CrossSectionWeeks::All);
        PrintSourceInformation();
    });
    return Lpt1();
}

// DRAFT prints the same bytes without emphasis (underlining stays); pitch 12 moves
// every printed line 8 characters to the right.
TEST(BudgetPrintouts, DraftQualityAndTwelvePitch) {
    std::string letter10, draft10, letter12;
    // Each round prints the same budget under its own Headless: letter quality at 10 pitch, draft
    // at 10 pitch, letter quality at 12 pitch.
    for (auto [quality, pitch, stream] : {std::tuple{1, 1, &letter10}, {2, 1, &draft10}, {1, 2, &letter12}}) {
        Headless h;
        test::OpenSampleBudget(h);
        test::PrepareTestJob(h, quality, pitch);
        *stream = VerboseBudget(h);
    }
    EXPECT_EQ(draft10, StripEmphasis(letter10));
    // The comparison above would also hold if neither stream had underlining, so its start code is
    // looked for by itself.
    EXPECT_NE(draft10.find("\x1b-\x01"), std::string::npos);
    const auto pages10 = test::PrintedPages(letter10), pages12 = test::PrintedPages(letter12);
    // Equal page and line counts are asserted first because the loops index both results with the
    // sizes of the 10 pitch one.
    ASSERT_EQ(pages10.size(), pages12.size());
    for (size_t p = 0; p < pages10.size(); ++p) {
        ASSERT_EQ(pages10[p].size(), pages12[p].size()) << "page " << p + 1;
        for (size_t l = 0; l < pages10[p].size(); ++l) {
            const std::string& line = pages10[p][l];
            // Eight inches hold 80 characters at 10 pitch and 96 at 12, so 8 more on the left
            // keeps the text centred. Empty lines stay empty and get no trailing spaces.
            EXPECT_EQ(pages12[p][l], line.empty() ? line : std::string(8, ' ') + line) << p + 1 << ":" << l + 1;
        }
    }
}

TEST(BudgetPrintouts, SampleIncomeRequirementsInDraftAtTwelvePitch) {
    Headless h;
    test::OpenSampleBudget(h);
    test::PrepareTestJob(h, 2, 2);
    h.Run([] {
        PrintCoverPage();
        // Drops the bytes of the cover, so the golden file holds the income requirements alone,
        // though they are printed after a cover as in a full job.
        platform.ports[0].bytes.clear();
        PrintIncomeRequirements();
    });
    test::ExpectPageMatchesGolden(test::VisibleStream(Lpt1()), "print_sample_income_draft_12.txt");
}

TEST(BudgetPrintouts, SampleVerboseBudgetPagesFitAndNumberOn) {
    Headless h;
    test::OpenSampleBudget(h);
    test::PrepareTestJob(h);
    const auto pages = test::PrintedPages(VerboseBudget(h));
    // Guards the fixed indexes below, which need at least four pages.
    ASSERT_GT(pages.size(), 6u);
    for (size_t p = 0; p < pages.size(); ++p) {
        // A page has 66 lines; one more would print over the fold and shift all the pages after
        // it.
        EXPECT_LE(pages[p].size(), 66u) << "page " << p + 1 << " runs over the fold";
        // The cover, page 1, is left out of the check for a page number.
        if (p > 0) {
            const size_t headerLine = p == 2 ? 0 : 1;  // the weekly budget's header is on its first line
            EXPECT_NE(pages[p][headerLine].find("Page " + std::to_string(p + 1)), std::string::npos) << p + 1;
        }
    }
    EXPECT_NE(pages[3][3].find("2027 CROSS-SECTIONS for Jordan K. Sample."), std::string::npos);
    EXPECT_NE(pages.back()[4].find("BUDGET SOURCE INFORMATION"), std::string::npos);
}

// Amounts are in cents: 25000 prints as 250.00. A single item keeps the expected pages short.
std::vector<test::TestItem> RentOnly() { return {{RECUR, "Rent", 52, 1, 0, 25000.0f}}; }

TEST(BudgetPrintouts, IncomeRequirementsWithoutChangingRates) {
    Headless h;
    test::OpenTestBudget(2027, RentOnly());
    test::SetOwner({});
    test::PrepareTestJob(h);
    h.Run([] {
        PrintCoverPage();
        platform.ports[0].bytes.clear();
        PrintIncomeRequirements();
    });
    test::ExpectPageMatchesGolden(test::VisibleStream(Lpt1()), "print_income_no_changes.txt");
    // The income requirements are page 2. They have that number without a cover too: in the next
    // test, which prints none, their second page is Page 3.
    EXPECT_EQ(printJob.pageNumber, 2);
}

// More changes than one page holds go on over a new page with the header and headings.
TEST(BudgetPrintouts, LongTableOfChangingRatesContinuesOnANewPage) {
    Headless h;
    test::OpenTestBudget(2025, RentOnly());
    test::PrepareTestJob(h);
    // Gives every week a change, so each one gets a row. 2025 has 53 weeks, so entry 54 is already
    // the first week of 2026.
    for (size_t q = 1; q <= 54; ++q) budget.weekTable[q].rateChange = q % 2 ? 100.0f : -50.0f;
    h.Run([] {
        PrintIncomeRequirements();
        PrintWeeklyBudget();
    });
    const auto pages = test::PrintedPages(Lpt1());
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].size(), 66u) << "rows down to line 65; the head stays on the page";
    EXPECT_EQ(pages[0][64].find("52   "), 22u);
    EXPECT_NE(pages[1][1].find("Page 3"), std::string::npos);
    EXPECT_NE(pages[1][6].find("CHANGING INCOME REQUIREMENTS"), std::string::npos);
    EXPECT_NE(pages[1][7].find("WEEK  BEGINS       MONTHLY       WEEKLY"), std::string::npos);
    EXPECT_EQ(pages[1][8].find("53   DEC 28"), 22u);
    EXPECT_EQ(pages[1][9], "                       YEAR 2026: ");
    EXPECT_NE(pages[1][10].find(" 1   JAN  4"), std::string::npos);
    EXPECT_NE(pages[2][0].find("Page 4"), std::string::npos) << "the weekly budget follows on";
}

TEST(BudgetPrintouts, FiftyThreeWeekCoverPage) {
    Headless h;
    test::OpenTestBudget(2025, RentOnly());
    // The golden file is only right for a year of 53 weeks, so this is checked before anything is
    // printed.
    ASSERT_EQ(budget.weeks, 53);
    test::SetOwner({});
    test::PrepareTestJob(h);
    h.Run([] { PrintCoverPage(); });
    test::ExpectPageMatchesGolden(test::VisibleStream(Lpt1()), "print_cover_53_weeks.txt");
}

// The address block takes the lines it needs; the credit notice stays on line 57.
TEST(BudgetPrintouts, CoverPageAddressBlock) {
    struct Case {
        test::Owner owner;
        std::vector<std::string> lines;  // from line 50
    };
    test::Owner noStreet;
    noStreet.street = "";
    test::Owner noCityNoPhone;
    noCityNoPhone.city = "";
    noCityNoPhone.dayPhone = 0;
    test::Owner bare;
    bare.street = bare.city = bare.state = "";
    bare.zip = 0;
    bare.dayPhone = 0;
    test::Owner phones;
    phones.state = "";
    phones.zip = 0;
    phones.dayArea = 0;
    phones.otherArea = 715;
    phones.otherPhone = 5550042;
    test::Owner zipDash;
    zipDash.zip = 501;
    zipDash.zip4 = 42;
    // The city line needs both a street and a city: without either, the state and ZIP code go too.
    // An empty state drops the comma, an area code of 0 drops the brackets, and ZIP 501 with 42 is
    // filled up with zeros to 00501-0042.
    const std::vector<Case> cases = {
        {test::Owner{}, {"12 Elm Street", "Springfield, IL 62704", "(217) 555-1234 home"}},
        {noStreet, {"(217) 555-1234 home"}},
        {noCityNoPhone, {"12 Elm Street"}},
        {bare, {}},
        {phones, {"12 Elm Street", "Springfield", "555-1234 home", "(715) 555-0042 other"}},
        {zipDash, {"12 Elm Street", "Springfield, IL 00501-0042", "(217) 555-1234 home"}},
    };
    for (const Case& c : cases) {
        Headless h;
        test::OpenTestBudget(2027, RentOnly());
        test::SetOwner(c.owner);
        test::PrepareTestJob(h);
        h.Run([] { PrintCoverPage(); });
        const auto pages = test::PrintedPages(Lpt1());
        ASSERT_EQ(pages.size(), 1u);
        const test::PrintedPage& page = pages[0];
        // The credit notice is the last line, so the page ends at 57 however short the address is.
        // The assertion also covers the indexes used below.
        ASSERT_EQ(page.size(), 57u);
        EXPECT_EQ(page[47], std::string(45, ' ') + "Budget prepared for:-");
        EXPECT_EQ(page[48], std::string(45, ' ') + "Jane Q. Public");
        // Checks all seven lines from 50 to 56, so that the ones an address does not need are
        // known to be empty.
        for (size_t i = 0; i < 7; ++i) {
            const std::string expected = i < c.lines.size() ? std::string(45, ' ') + c.lines[i] : "";
            EXPECT_EQ(page[49 + i], expected) << "line " << 50 + i;
        }
        EXPECT_EQ(page[56].find("Laid out by zbudget"), 18u) << "the credit notice on line 57";
    }
}

// Up to 15 characters the name is centred in 18 places of the title; a longer name moves
// the whole title left. The weekly budget's underlined title is 61 wide whatever the name.
TEST(BudgetPrintouts, TitlesWithShortAndLongNames) {
    // Names are given in mixed case but expected in capitals. An empty initial leaves out its full
    // stop and space as well: AL BO.
    struct Case {
        std::string first, initial, last;
        std::string incomeTitle, weeklyTitle;
    };
    const std::vector<Case> cases = {
        {"Al", "", "Bo", "                     YEAR 2027 BUDGET REQUIREMENTS FOR AL BO       ",
         "                          2027 WEEKLY BUDGET for AL BO.                "},
        {"Jane", "Q", "Publicsonnn", "              YEAR 2027 BUDGET REQUIREMENTS FOR JANE Q. PUBLICSONNN ",
         "                   2027 WEEKLY BUDGET for JANE Q. PUBLICSONNN.         "},
        {"Christabella", "X", "Fortescue-Sm", "          YEAR 2027 BUDGET REQUIREMENTS FOR CHRISTABELLA X. FORTESCUE-SM ",
         "              2027 WEEKLY BUDGET for CHRISTABELLA X. FORTESCUE-SM.     "},
    };
    for (const Case& c : cases) {
        Headless h;
        test::OpenTestBudget(2027, RentOnly());
        test::Owner owner;
        owner.first = c.first;
        owner.initial = c.initial;
        owner.last = c.last;
        test::SetOwner(owner);
        test::PrepareTestJob(h);
        h.Run([] {
            PrintIncomeRequirements();
            PrintWeeklyBudget();
        });
        const auto pages = test::PrintedPages(Lpt1());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0][4], c.incomeTitle) << c.last;
        EXPECT_EQ(pages[1][2], c.weeklyTitle) << c.last;
        // A margin of 10 and the title's 61 make 71. For AL BO the text has 29 characters, which
        // leaves 32 spaces, 16 on each side; the padding is kept because it is underlined too.
        EXPECT_EQ(pages[1][2].size(), 71u);
    }
}

// Negative amounts keep their column, with a minus sign; a few cents below zero
// round to a zero end balance.
TEST(BudgetPrintouts, NegativeAmountsCarryAMinusSign) {
    Headless h;
    test::OpenTestBudget(2027, RentOnly());
    test::PrepareTestJob(h);
    // These values replace what opening the budget worked out, so they must be set after it. The
    // two -0.4 amounts are less than half a cent below zero and must print as 0.00, without a
    // minus sign.
    budget.bringForward = -1234.4f;
    budget.carryForward = -0.4f;
    budget.weekTable[1] = {"JAN  3", -1234.4f, 25000.0f, -150.0f, 0.0f};
    budget.weekTable[2] = {"JAN 10", -150.0f, 25000.0f, -0.4f, 0.0f};
    h.Run([] {
        PrintIncomeRequirements();
        PrintWeeklyBudget();
    });
    const auto pages = test::PrintedPages(Lpt1());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][5], "                BRING FORWARD INTO CURRENT YEAR 2027 --$    -12.34");
    EXPECT_EQ(pages[0][8], "                CARRY FORWARD INTO YEAR 2028 ----------       0.00");
    // The third amount equals the second less the first plus the last: 250.00 + 12.34 - 1.50 =
    // 260.84. In week 2 that is 250.00 + 1.50 - 0.00 = 251.50.
    EXPECT_EQ(pages[1][4], "             1   JAN  3      -12.34      250.00     260.84       -1.50");
    // The end balance of -0.4 cents counts as zero after rounding, so the row also gets the
    // ZERO-BASE mark.
    EXPECT_EQ(pages[1][5], "             2   JAN 10       -1.50      250.00     251.50        0.00 ZERO-BASE");
}

}  // namespace
}  // namespace zb
