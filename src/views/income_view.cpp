#include "views/income_view.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "views/payday_view.h"
#include "views/result_view.h"
#include "calc/results.h"
#include "dates/basis.h"
#include "dates/calendar.h"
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

constexpr int kTableTop = 10;
constexpr int kTableLastRow = 22;

std::string Trimmed(std::string_view text) { return TrimLeft(TrimRight(text)); }

// Wide enough for the payday view's legend too.
void BlankLegend(int row) {
    UseColours(Role::Text);
    WriteAt(row, 67, std::string(13, ' '));
}


void Legend(int row, std::string_view text) {
    UseColours(Role::Label);
    WriteAt(row, 67, text);
}

bool IsEsc(const Key& pressed) { return pressed.IsOrdinary(key::kEsc); }

constexpr int kPaydayLegendRow = 7;

// F4 opens the payday view over this one, which comes back as it was.
bool OpensPaydays(const Key& pressed) {
    if (!pressed.IsScan(scan::kF4)) return false;
    PaydayView();
    return true;
}

// F1 over the view: the legends named are blanked on the saved screen's copy shown under
// the help window; the help restores the screen.
void Help(std::initializer_list<int> legendRows) {
    ScreenStack(Stack::Put);
    for (int row : legendRows) BlankLegend(row);
    ShowHelp(ResultViewHelpTopic(Action::IncomeRequirements));
}

double Dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

void WriteHeading(const BudgetResults& results) {
    UseColours(Role::ViewHeading);
    WriteFormattedAt(2, 2, "      YEAR & ZERO-BASE BUDGET REQUIREMENTS:      ", {Trimmed(budget.yearText)});
    UseColours(Role::Text);
    WriteFormattedAt(3, 3, "BRING FORWARD INTO CURRENT YEAR &:- $######,.##",
                     {Trimmed(budget.yearText), Num(Dollars(results.bringForward))});
    UseColours(Role::Prompt);
    WriteFormattedAt(4, 3, "BASIS: &#####,.##", {std::string(34, ' '), Num(Dollars(results.assumedWeeklyCents))});
    UseColours(Role::ViewCaption);
    WriteAt(4, 10, "ASSUMED WEEKLY RATE OF INCOME:-");
    UseColours(Role::Text);
    WriteFormattedAt(5, 3, "EQUIVALENT MONTHLY RATE OF INCOME: - -  ######,.##",
                     {Num(Dollars(results.assumedMonthlyCents))});
    WriteFormattedAt(6, 3, "CARRY FORWARD INTO THE YEAR &:- - -  ######,.##",
                     {std::to_string(results.year + 1), Num(Dollars(results.carryForward))});
}

// A later page or pass writes its rows over an earlier page's, whose year line and
// two-digit week numbers the next row's texts would not all cover.
void BlankTableRow(int row) {
    UseColours(Role::Text);
    WriteAt(row, 2, std::string(52, ' '));
}

// The rows for a change at the start of the next year: its year line, then its week 1
// with the date on which that week begins.
void WriteNextYearRows(int& row, const BudgetResults& results) {
    UseColours(Role::IncomeYear);
    WriteFormattedAt(row, 10, "YEAR &:", {std::to_string(results.year + 1)});
    ++row;
    BlankTableRow(row);
    WriteAt(row, 10, "1");
    UseColours(Role::IncomeFigure);
    WriteAt(row, 14, results.nextYearWeek1Label);
}

enum class PageEnd { Next, Leave };

// The wait at the end of a page. After a full page (more to come) F2 shows the next one;
// F5 and Esc leave once the end of the table has been seen.
PageEnd WaitAtPageEnd(bool moreToCome, bool endReached) {
    if (moreToCome) {
        Legend(3, " F2: MORE ");
        Legend(5, " F1: HELP ");
    }
    for (;;) {
        UseColours(Role::Text);
        const Key pressed = WaitKey();
        if (OpensPaydays(pressed)) {
            continue;
        } else if (pressed.IsScan(scan::kF1)) {
            Help({moreToCome ? 3 : 4, 5, kPaydayLegendRow});
        } else if (moreToCome && pressed.IsScan(scan::kF2)) {
            BlankLegend(3);
            WriteAt(23, 2, std::string(52, ' '));
            return PageEnd::Next;
        } else if ((pressed.IsScan(scan::kF5) || IsEsc(pressed)) && endReached) {
            return PageEnd::Leave;
        } else {
            Chirp();
        }
    }
}

}  // namespace

void IncomeRequirementsView() {
    OpenResultView(24, 54, Role::IncomeTitle, 15, Cp437(" ∙∙ EXPECTED INCOME ∙∙ "));
    const BudgetResults results = OpenBudgetResults();
    const std::vector<RateChange> changes = results.ChangesAfterWeek1();
    WriteHeading(results);
    Legend(kPaydayLegendRow, " F4: PAYDAYS ");

    bool endReached = false;
    bool titleWritten = false;
    for (;;) {
        int row = kTableTop;
        int lastRow = 0;  // the last row written on the current page; 0 for none yet
        bool pageBreak = false;
        for (const RateChange& change : changes) {
            if (!titleWritten) {
                UseColours(Role::ViewBanner);
                WriteAt(8, 8, "      CHANGING INCOME REQUIREMENTS:    ");
                UseColours(Role::Text);
                WriteAt(9, 8, "WEEK  BEGINS       MONTHLY       WEEKLY");
                titleWritten = true;
            }
            BlankTableRow(row);
            if (!change.nextYear) {
                WriteFormattedAt(row, 9, "##", {Num(change.week)});
                UseColours(Role::IncomeFigure);
                WriteAt(row, 14, WeekLabelOf(change.week));
            } else {
                WriteNextYearRows(row, results);
            }
            UseColours(Role::Text);
            WriteFormattedAt(row, 24, "######,.##", {Num(Dollars(change.monthlyCents))});
            UseColours(Role::IncomeFigure);
            WriteFormattedAt(row, 38, "#####,.##", {Num(Dollars(change.weeklyCents))});
            lastRow = row;
            if (row < kTableLastRow) {
                ++row;
                continue;
            }
            pageBreak = true;
            if (WaitAtPageEnd(true, endReached) == PageEnd::Leave) {
                ScreenStack(Stack::Get);
                return;
            }
            row = kTableTop;
            lastRow = 0;
        }

        endReached = true;
        Legend(4, " F5: MENU ");
        Legend(5, " F1: HELP ");
        if (!pageBreak) {
            WaitAtPageEnd(false, true);  // the whole table on one page: only leaving is left
            ScreenStack(Stack::Get);
            return;
        }
        if (lastRow == 0) continue;  // the last page was empty: start again from the top
        Legend(3, " F2: MORE ");
        UseColours(Role::Text);
        for (int r = lastRow + 1; r <= 23; ++r) WriteAt(r, 2, std::string(52, ' '));
        for (;;) {
            UseColours(Role::Text);
            const Key pressed = WaitKey();
            if (OpensPaydays(pressed)) {
                continue;
            } else if (pressed.IsScan(scan::kF1)) {
                Help({3, 4, 5, kPaydayLegendRow});
            } else if (pressed.IsScan(scan::kF2)) {
                BlankLegend(3);
                break;
            } else if (pressed.IsScan(scan::kF5)) {
                ScreenStack(Stack::Get);
                return;
            } else {
                Chirp();
            }
        }
    }
}

}  // namespace zb
