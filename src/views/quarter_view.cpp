#include "views/quarter_view.h"

#include <string>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "views/cross_section.h"
#include "calc/results.h"
#include "help/help.h"
#include "menus/result_views.h"
#include "model/model.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

constexpr int kFirstRow = 4;
constexpr int kQuarterLastRow = 16;
constexpr int kWeek53Row = 17;

double Dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

int WeekAt(int quarter, int row) { return 13 * quarter + row - 16; }

void WriteMenuLegend() {
    UseColours(Role::Label);
    WriteAt(5, 67, " F5: MENU ");
}

void WriteKeyLegend() {
    UseColours(Role::Message);
    WriteAt(17, 2, Cp437("   PgDn  PgUp   ↓ ↑          ◄─┘ CROSS-SECTION  "));
}

void WriteOrdinal(int quarter) {
    UseColours(Role::ViewHeading);
    WriteAt(2, 19, std::string("1st2nd3rd4th").substr(3 * quarter - 3, 3));
}

// The week's figures; a week beyond the year (a table without a usable year) is blank.
const WeekResult& WeekOf(const BudgetResults& results, int week) {
    static const WeekResult blank = [] {
        WeekResult empty;
        empty.label = std::string(6, ' ');
        return empty;
    }();
    return week >= 1 && week <= results.weeks ? results.Week(week) : blank;
}

void DrawWeek(const BudgetResults& results, int p, int row) {
    const WeekResult& week = WeekOf(results, p);
    UseColours(Role::Text);
    if (row == kWeek53Row) WriteAt(row, 3, std::string(48, ' '));
    WriteFormattedAt(row, 3, "## &######,.##", {Num(p), std::string(22, ' '), Dollars(week.expensesCents)});
    if (week.endCents == 0) UseColours(Role::ZeroBalance);
    WriteFormattedAt(row, 40, "######,.##", {Dollars(week.endCents)});
    UseColours(Role::ViewLabel);
    WriteAt(row, 8, week.label);
    if (week.beginCents == 0) UseColours(Role::ZeroBalance);
    WriteFormattedAt(row, 16, "######,.##", {Dollars(week.beginCents)});
}

void DrawQuarter(const BudgetResults& results, int quarter) {
    for (int p = 13 * (quarter - 1) + 1; p < kWeekRows; ++p) {
        DrawWeek(results, p, p - 13 * (quarter - 1) + 3);
        if (p >= results.weeks || (p % 13 == 0 && quarter < 4)) break;
    }
}

void Highlight(const BudgetResults& results, int w, int row) {
    const WeekResult& week = WeekOf(results, w);
    UseColours(Role::QuarterWeek);
    WriteFormattedAt(row, 2, " ##   \\    \\ ", {Num(w), week.label});
    WriteFormattedAt(row, 28, "######,.## ", {Dollars(week.expensesCents)});
    ShowExpectedIncome(week.expectedIncome);
}

void RemoveHighlight(const BudgetResults& results, int w, int row) {
    const WeekResult& week = WeekOf(results, w);
    UseColours(Role::ViewLabel);
    WriteFormattedAt(row, 8, "\\    \\ ", {week.label});
    UseColours(Role::Text);
    WriteFormattedAt(row, 2, " ##   ", {Num(w)});
    WriteFormattedAt(row, 28, "######,.## ", {Dollars(week.expensesCents)});
}

}  // namespace

void QuarterlyBudgetView() {
    OpenResultView(18, 51, Role::QuarterTitle, 13, Cp437(" ∙∙ THE ZERO-BASE BUDGET ∙∙ "));
    WriteMenuLegend();
    WriteAt(12, 67, " F1: HELP ");
    WriteKeyLegend();
    UseColours(Role::ViewBanner);
    WriteFormattedAt(2, 2, "      BUDGET for     QUARTER of YEAR &:       ", {TrimLeft(TrimRight(budget.yearText))});
    WriteOrdinal(1);
    WriteExpectedIncomeLabels();
    WriteAt(3, 2, "WEEK  BEGINS      BegBal     Tot Exp     End Bal");
    const BudgetResults results = OpenBudgetResults();

    const int last = budget.weeks == 53 ? kWeek53Row : kQuarterLastRow;
    int quarter = 1;
    int row = 10;
    DrawQuarter(results, quarter);
    for (;;) {
        const int week = WeekAt(quarter, row);
        Highlight(results, week, row);
        const Key pressed = WaitKey();
        const int oldQuarter = quarter;
        if (pressed.Ordinary()) {
            if (pressed.text == kEnterKey) {
                ScreenStack(Stack::Put);
                UseColours(Role::Text);
                WriteAt(12, 67, std::string(10, ' '));
                CrossSectionView(results, week);
                ScreenStack(Stack::Get);
            } else if (pressed.text == kEscKey) {
                break;
            } else {
                Chirp();
            }
            continue;
        }
        RemoveHighlight(results, week, row);
        const int code = pressed.code;
        if (code == scan::kF5) break;
        switch (code) {
            case scan::kDown:
                if (quarter == 4) {
                    if (row < last) {
                        ++row;
                    } else {
                        quarter = 1;
                        row = kFirstRow;
                    }
                } else if (row < kQuarterLastRow) {
                    ++row;
                } else {
                    ++quarter;
                    row = kFirstRow;
                }
                break;
            case scan::kUp:
                if (row > kFirstRow) {
                    --row;
                } else if (quarter == 1) {
                    quarter = 4;
                    row = last;
                } else {
                    --quarter;
                    row = kQuarterLastRow;
                }
                break;
            case scan::kPgUp:
            case scan::kPgDn:
                quarter = code == scan::kPgUp ? (quarter == 1 ? 4 : quarter - 1) : (quarter == 4 ? 1 : quarter + 1);
                if (row == kWeek53Row) row = kQuarterLastRow;
                break;
            case scan::kHome:
                if (quarter == 1 && row == kFirstRow) Chirp();
                quarter = 1;
                row = kFirstRow;
                break;
            case scan::kEnd:
                if (quarter == 4 && row == last) Chirp();
                quarter = 4;
                row = last;
                break;
            case scan::kF1:
                ScreenStack(Stack::Put);
                UseColours(Role::Text);
                WriteAt(5, 67, std::string(10, ' '));
                WriteAt(12, 67, std::string(10, ' '));
                ShowHelp(ResultViewHelpTopic(Action::QuarterlyBudgets));
                break;
            default:
                Chirp();
                break;
        }
        if (quarter != oldQuarter) {
            WriteMenuLegend();
            WriteKeyLegend();
            WriteOrdinal(quarter);
            DrawQuarter(results, quarter);
        }
    }
    ScreenStack(Stack::Get);
}

}  // namespace zb
