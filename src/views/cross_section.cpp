#include "views/cross_section.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "calc/compute.h"
#include "items/sort.h"
#include "model/model.h"
#include "platform/platform.h"
#include "util/config.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/colours.h"
#include "util/rounding.h"

namespace zb {

namespace {

constexpr int kLinesPerPage = 20;

void Blank(int row, int column, int count) { WriteAt(row, column, std::string(count, ' ')); }

// A week's label for a term item's weeks; blank outside the year.
std::string LabelOf(const BudgetResults& results, int week) {
    return week >= 1 && week <= results.weeks ? results.Week(week).label : std::string(6, ' ');
}

void WriteLine(const BudgetResults& results, const std::vector<DueItem>& due, int i) {
    const DueItem& entry = due[static_cast<size_t>(i - 1)];
    const ExpenseItem& item = entry.item;
    const int row = (i - 1) % kLinesPerPage + 4;
    UseColours(Role::ViewLabel);
    WriteAt(row, 5, item.purpose);
    WriteFormattedAt(row, 50, "#####,.##", {Num(item.amount / 100.0)});
    UseColours(Role::Text);
    WriteFormattedAt(row, 22, "##      -  -      -  - ", {Num(item.quantity)});
    if (entry.kind == TERM) {
        UseColours(Role::TermWeeks);
        if (item.firstWeek > 0 && item.firstWeek < kWeekRows) WriteAt(row, 29, LabelOf(results, item.firstWeek));
        if (item.lastWeek > 0 && item.lastWeek < kWeekRows) WriteAt(row, 39, LabelOf(results, item.lastWeek));
    }
}

// The heading on row 2, centred in columns 2 to 60: the week, its date and its total.
// A total too long for the usual wording (a million dollars or more) is shown with the
// shorter wording "CROSS-SECTION OF WEEK ..., EXPENSES $...", so that nothing is cut and
// the frame is not overwritten.
void WriteHeading(const WeekResult& week, int64_t total) {
    const std::string c = std::to_string(week.week);
    std::string d = week.label;
    if (d.size() > 4 && d[4] == ' ') d.erase(4, 1);
    const std::string g = WideMoneyText(total);
    const int fixed = static_cast<int>(c.size() + g.size() + d.size());
    std::string opening = "A CROSS-SECTION OF WEEK ";
    std::string closing = ", EXPENSES OF ";
    int pad = 18 - fixed;
    if (pad < 0) {
        opening = "CROSS-SECTION OF WEEK ";
        closing = ", EXPENSES ";
        pad = 23 - fixed;
    }
    const int left = (pad + 1) / 2;
    const int right = pad - left;
    UseColours(Role::ViewHeading);
    WriteFormattedAt(2, 2, "&" + opening + "&, &" + closing,
                     {std::string(left, ' '), c, std::string(d.size(), ' ')});
    // On a colour display the total stands out from the date; on a monochrome one it
    // follows in the date's colours.
    UseColours(Role::SectionTotal);
    WriteAt(2, 2 + left + static_cast<int>(opening.size() + c.size()) + 2, d);
    WriteFormattedAt(2, 60 - right - static_cast<int>(g.size()), "$&&", {g, std::string(right, ' ')});
}

void ShowExitLegend() {
    UseColours(Role::Label);
    WriteAt(5, 67, " F5: EXIT ");
}

bool IsLeaveKey(const Key& pressed) { return pressed.IsScan(scan::kF5) || pressed.IsOrdinary(key::kEsc); }

void ListOnePage(const BudgetResults& results, const std::vector<DueItem>& due) {
    const int n = static_cast<int>(due.size());
    for (int i = 1; i <= n; ++i) WriteLine(results, due, i);
    ShowExitLegend();
    for (;;) {
        UseColours(Role::Text);
        if (IsLeaveKey(WaitKey())) return;
        Chirp();
    }
}

void ListPages(const BudgetResults& results, const std::vector<DueItem>& due) {
    const int n = static_cast<int>(due.size());
    int i = 0;
    for (;;) {
        if (i >= n) i = 0;
        do {
            ++i;
            if (i <= n) {
                WriteLine(results, due, i);
            } else {
                UseColours(Role::Text);
                Blank((i - 1) % kLinesPerPage + 4, 4, 55);
            }
        } while (i % kLinesPerPage != 0);
        ShowExitLegend();
        for (;;) {
            UseColours(Role::MoreKey);
            WriteAt(3, 67, i < n ? " F2: MORE " : " F2:AGAIN ");
            const Key pressed = WaitKey();
            if (pressed.Extended()) {
                UseColours(Role::Text);
                Blank(3, 67, 10);
                if (pressed.code == scan::kF2) break;
            }
            if (IsLeaveKey(pressed)) return;
            Chirp();
        }
    }
}

}  // namespace

void ShowExpectedIncome(int64_t cents) {
    std::string text = "$" + WideMoneyText(cents);
    if (text.size() < 14) text.resize(14, ' ');
    UseColours(Role::Emphasis);
    WriteAt(9, 67, text.substr(0, 14));
}

void WriteExpectedIncomeLabels() {
    UseColours(Role::Text);
    WriteAt(7, 67, "EXPECTED");
    WriteAt(8, 67, "INCOME:-");
    WriteAt(10, 67, "THIS WEEK.");
}

void ShowItemSearch(const BudgetResults& results, int week) {
    WriteAt(5, 23, "SEARCHING");
    DrawFrame(6, 19, 10, 34);
    WriteFormattedAt(7, 21, "TARGET:WK ##", {Num(week)});
    for (int i = 0; i < results.termItemsWithoutWeeks; ++i) Beep();
    Blank(7, 20, 14);
    Blank(9, 20, 14);
    WriteAt(8, 20, "   Sorting.   ");
    UseColours(Role::Erase);
    DrawFrame(5, 19, 10, 34);
}

void CrossSectionView(int week) { CrossSectionView(OpenBudgetResults(), week); }

void CrossSectionView(const BudgetResults& results, int w) {
    if (w < 1 || w > results.weeks) return;
    const WeekResult& week = results.Week(w);
    UseColours(Role::Text);
    DrawFrame(1, 1, 24, 61);
    Blank(5, 67, 10);
    const int64_t total = week.expensesCents;
    WriteExpectedIncomeLabels();
    ShowExpectedIncome(week.expectedIncome);
    WriteHeading(week, total);
    UseColours(Role::Text);
    WriteAt(3, 5, "PURPOSE        QTY/YR    BEGAN     ENDS         AMOUNT");

    if (total <= 0) {
        ShowExitLegend();
        WriteAt(6, 20, " NO EXPENSES THIS WEEK! ");
        for (;;) {
            Chirp();
            if (IsLeaveKey(WaitKey())) return;
        }
    }
    ShowItemSearch(results, w);
    if (static_cast<int>(week.due.size()) <= kLinesPerPage) {
        ListOnePage(results, week.due);
    } else {
        ListPages(results, week.due);
    }
    UseColours(Role::Text);
    Blank(4, 67, 10);
}

}  // namespace zb
