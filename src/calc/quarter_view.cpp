#include "calc/quarter_view.h"

#include <string>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "calc/cross_section.h"
#include "help/help.h"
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

double Dollars(float cents) { return static_cast<double>(RoundedCents(cents)) / 100.0; }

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

void DrawWeek(int p, int row) {
    const WeekRecord& record = budget.weekTable[p];
    UseColours(Role::Text);
    if (row == kWeek53Row) WriteAt(row, 3, std::string(48, ' '));
    WriteFormattedAt(row, 3, "## &######,.##", {Num(p), std::string(22, ' '), Dollars(record.expenses)});
    if (RoundedCents(record.endBalance) == 0) UseColours(Role::ZeroBalance);
    WriteFormattedAt(row, 40, "######,.##", {Dollars(record.endBalance)});
    UseColours(Role::ViewLabel);
    WriteAt(row, 8, record.label);
    if (RoundedCents(record.beginBalance) == 0) UseColours(Role::ZeroBalance);
    WriteFormattedAt(row, 16, "######,.##", {Dollars(record.beginBalance)});
}

void DrawQuarter(int quarter) {
    for (int p = 13 * (quarter - 1) + 1; p < kWeekRows; ++p) {
        DrawWeek(p, p - 13 * (quarter - 1) + 3);
        if (p >= budget.weeks || (p % 13 == 0 && quarter < 4)) break;
    }
}

void Highlight(int week, int row) {
    const WeekRecord& record = budget.weekTable[week];
    UseColours(Role::QuarterWeek);
    WriteFormattedAt(row, 2, " ##   \\    \\ ", {Num(week), record.label});
    WriteFormattedAt(row, 28, "######,.## ", {Dollars(record.expenses)});
    const double income = static_cast<double>(record.endBalance) - record.beginBalance + record.expenses;
    ShowExpectedIncome(RoundedCents(income));
}

void RemoveHighlight(int week, int row) {
    const WeekRecord& record = budget.weekTable[week];
    UseColours(Role::ViewLabel);
    WriteFormattedAt(row, 8, "\\    \\ ", {record.label});
    UseColours(Role::Text);
    WriteFormattedAt(row, 2, " ##   ", {Num(week)});
    WriteFormattedAt(row, 28, "######,.## ", {Dollars(record.expenses)});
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

    const int last = budget.weeks == 53 ? kWeek53Row : kQuarterLastRow;
    int quarter = 1;
    int row = 10;
    DrawQuarter(quarter);
    for (;;) {
        const int week = WeekAt(quarter, row);
        Highlight(week, row);
        const int length = WaitKey();
        const int oldQuarter = quarter;
        if (length == 1) {
            if (screen.lastKeyText == kEnterKey) {
                ScreenStack(Stack::Put);
                UseColours(Role::Text);
                WriteAt(12, 67, std::string(10, ' '));
                CrossSectionView(week);
                ScreenStack(Stack::Get);
            } else if (screen.lastKeyText == kEscKey) {
                break;
            } else {
                Chirp();
            }
            continue;
        }
        RemoveHighlight(week, row);
        const int code = screen.lastKeyCode;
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
                ShowHelp("QUARTERS");
                break;
            default:
                Chirp();
                break;
        }
        if (quarter != oldQuarter) {
            WriteMenuLegend();
            WriteKeyLegend();
            WriteOrdinal(quarter);
            DrawQuarter(quarter);
        }
    }
    ScreenStack(Stack::Get);
}

}  // namespace zb
