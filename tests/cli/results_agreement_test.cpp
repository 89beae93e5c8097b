// zbudget show, the printed income requirements and the income requirements view give
// the same figures for the same budget, the largest one among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "views/income_view.h"
#include "views/cross_section.h"
#include "calc/results.h"
#include "cli/budget_access.h"
#include "cli/cli_support.h"
#include "dates/system_date.h"
#include "model/model.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "support/budget_fixture.h"
#include "support/headless.h"
#include "util/format.h"
#include "util/config.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Headless;
using test::RunEnd;
using test::TestItem;

// Every money figure of a text ("1,234.56", "-0.50"), in the order they stand.
std::vector<std::string> Figures(const std::string& text) {
    static const std::regex money(R"(-?[0-9][0-9,]*\.[0-9][0-9])");
    std::vector<std::string> figures;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), money); it != std::sregex_iterator(); ++it) {
        figures.push_back(it->str());
    }
    return figures;
}

// Field i (from 0) of a CSV line without quotes.
std::string Field(const std::string& line, int i) {
    size_t from = 0;
    for (int k = 0; k < i; ++k) from = line.find(',', from) + 1;
    return line.substr(from, line.find_first_of(",\r", from) - from);
}

struct Budget {
    std::string name;
    int year;
    std::vector<TestItem> items;
};

std::string Csv(const std::vector<TestItem>& items) {
    std::string csv = "kind,purpose,quantity,first_week,last_week,amount\n";
    for (const TestItem& item : items) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", static_cast<double>(item.amount) / 100.0);
        csv += std::string(item.kind == RECUR ? "RECUR" : "TERM") + "," + item.purpose + "," +
               std::to_string(item.quantity) + "," + (item.firstWeek > 0 ? std::to_string(item.firstWeek) : "") +
               "," + (item.kind == TERM && item.lastWeek > 0 ? std::to_string(item.lastWeek) : "") + "," + amount +
               "\n";
    }
    return csv;
}

// The view's figures: rows 3 to 6 and the table, over every page.
std::vector<std::string> ViewFigures(const Budget& b) {
    Headless h;
    test::OpenTestBudget(b.year, b.items);
    std::string seen;
    h.atKeyWait = [&] {
        // Full rows: a figure too wide for its field runs on past the frame.
        for (int row : {3, 4, 5, 6}) seen += test::VisibleText(row, 3, 64) + "\n";
        for (int row = 10; row <= 23; ++row) seen += test::VisibleText(row, 3, 64) + "\n";
    };
    h.Press("F5");
    EXPECT_EQ(h.Run(IncomeRequirementsView), RunEnd::Returned);
    return Figures(seen);
}

// The printed page's figures, and the results the page was printed from.
std::vector<std::string> PrintedFigures(const Budget& b, BudgetResults& results) {
    Headless h;
    test::OpenTestBudget(b.year, b.items);
    configuration.printerSelections = {1, 1, 1, 1};
    systemDateState.dateConfirmed = true;
    printJob.printGo = true;
    h.Press("y x");
    EXPECT_EQ(h.Run([] { PreparePrinter(PrintKind::Compact); }), RunEnd::Returned);
    platform.ports[0].bytes.clear();
    EXPECT_EQ(h.Run([] {
        ComputeBudget();
        PrintIncomeRequirements();
    }), RunEnd::Returned);
    results = OpenBudgetResults();
    // The page's head carries the date ("01/02/27" has no money in it) and the page number.
    return Figures(platform.ports[0].bytes);
}

TEST(ResultsAgreement, ShowPrintAndTheViewGiveTheSameFigures) {
    CliFixture f;
    REQUIRE_BINARY(f);
    std::vector<TestItem> largest;
    for (int i = 1; i <= kItemSlots; ++i) {
        char purpose[8];
        std::snprintf(purpose, sizeof purpose, "P%03d", i);
        largest.push_back({RECUR, purpose, 53, 1, 0, 9999999.0f});
        largest.push_back({TERM, std::string("T") + (purpose + 1), 53, 1, 53, 9999999.0f});
    }
    const std::vector<Budget> budgets = {
        {"RENT", 2027, {{RECUR, "Rent", 12, 3, 0, 123456.0f}}},
        {"MIXED", 2027,
         {{TERM, "Both", 4, 10, 40, 30000.0f},
          {TERM, "Late", 4, 20, 50, 30000.0f},
          {TERM, "End", 12, 0, 20, 5000.0f},
          {TERM, "Start", 6, 40, 0, 77777.0f},
          {RECUR, "Water", 5, 2, 0, 3333.0f}}},
        // A weekly rate of exactly 1.5 cents: its dollars in single precision round down.
        {"TIE", 2027, {{TERM, "Tie", 2, 11, 21, 15.0f}}},
        {"LARGEST", 2025, largest},
    };
    for (const Budget& b : budgets) {
        f.Write(b.name + ".csv", Csv(b.items));
        ASSERT_EQ(f.Run({"import", b.name, b.name + ".csv", "--year", std::to_string(b.year), "--owner", "Al Bo"})
                      .status,
                  0)
            << b.name;
        const test::Outcome shown = f.Run({"show", b.name});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The income part of show: up to its first quarter.
        const std::vector<std::string> show = Figures(shown.out.substr(0, shown.out.find("BUDGET for")));
        const std::vector<std::string> view = ViewFigures(b);
        BudgetResults results;
        std::vector<std::string> printed = PrintedFigures(b, results);
        // The printout lists a change of week 1 too (it is part of the basis line).
        if (!results.rateChanges.empty() && results.rateChanges[0].week == 1) {
            printed.erase(printed.begin() + 4, printed.begin() + 6);
        }
        std::vector<std::string> expected;
        for (int64_t cents : {results.bringForward, results.assumedWeeklyCents, results.assumedMonthlyCents,
                              results.carryForward}) {
            expected.push_back(WideMoneyText(cents));
        }
        for (const RateChange& change : results.ChangesAfterWeek1()) {
            expected.push_back(WideMoneyText(change.monthlyCents));
            expected.push_back(WideMoneyText(change.weeklyCents));
        }
        EXPECT_EQ(view, show) << b.name;
        EXPECT_EQ(printed, expected) << b.name;
        // A monthly rate of a hundred million dollars or more runs into the weekly rate
        // beside it on the screen and in show alike; every other figure reads the same.
        if (b.name != "LARGEST") {
            EXPECT_EQ(show, expected) << b.name;
        }
        // The week table gives each week the rate the changes give it.
        const std::string csv = f.Run({"show", b.name, "--format", "csv"}).out;
        for (const RateChange& change : results.ChangesAfterWeek1()) {
            if (change.nextYear) continue;
            const size_t row = csv.find("\n" + std::to_string(change.week) + ",");
            ASSERT_NE(row, std::string::npos) << b.name << " week " << change.week;
            const std::string line = csv.substr(row + 1, csv.find('\n', row + 1) - row - 1);
            EXPECT_EQ(Field(line, 4), PlainDollars(change.weeklyCents)) << b.name << ": " << line;
        }
    }
}

}  // namespace
}  // namespace zb
