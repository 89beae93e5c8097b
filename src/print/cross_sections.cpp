// Cross-sections on paper: every item due in a week, with its quantity, the weeks a
// term item's term begins and ends, and its amount, under an underlined week heading.
// The weeks are those the user selects on the week selection screen, or every week
// with expenses inside a verbose budget. A week too long for the rest of its page
// starts a new page and is split into parts of at most a page each.
#include <algorithm>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "views/cross_section.h"
#include "calc/results.h"
#include "model/model.h"
#include "platform/platform.h"
#include "print/layout.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

const PrintJob& job = printJob;

constexpr int kLinesAfterPageHeader = 8;
constexpr int kLastCountedLine = 60;
constexpr int kRowsPerFullPart = 52;
// The rows a part can hold below the page and week headers (from line 8) with its
// closing empty line and the print head still on the same page.
constexpr int kMostRowsOnAPage = 57;
// lineCount runs 3 ahead of the line the print head stands on (8 on line 5).
constexpr int kLinesCountedAhead = 3;
constexpr int kLinesPerPage = 66;

struct CrossSectionRow {
    std::string purpose;
    int quantity = 0;
    std::string began = " -  - ";
    std::string ends = " -  - ";
    int64_t amount = 0;
};

void ShowStep(std::string_view text) {
    UseColours(Role::Message);
    WriteAt(25, 1, text);
}

void SendPageHeader() {
    ++printJob.pageNumber;
    const int length = static_cast<int>(job.printName.size());
    PrintText(job.lf + Margin(7) + "File " + budget.fileName + Blanks(14) + "Page " + Digits(job.pageNumber) +
              Blanks(18) + job.emphasisOn + job.printDate + job.emphasisOff + LineEnd() + job.lf);
    PrintText(Blanks(41 - (length + 25) / 2 + job.pitchOffset) + job.emphasisOn + YearDigits() +
              " CROSS-SECTIONS for " + job.printName + "." + job.emphasisOff + LineEnd());
    printJob.lineCount = kLinesAfterPageHeader;
}

void SendNewPage() {
    PrintText(job.ff);
    SendPageHeader();
}

// "JAN  3" reads "JAN 3" in a week heading.
std::string WeekHeaderText(const WeekResult& week) {
    std::string label = week.label;
    if (label.size() > 4 && label[4] == ' ') label.erase(4, 1);
    return label;
}

void SendWeekHeader(const WeekResult& week, int64_t total, std::string_view extra) {
    const std::string nw = Digits(week.week);
    const std::string l = WeekHeaderText(week);
    const std::string m = WideMoneyText(total);
    const int free = 32 - static_cast<int>(m.size() + nw.size() + l.size() + extra.size());
    const int left = std::max(free + 1, 0) / 2;
    PrintText(job.lf + Margin(12) + " " + job.underlineOn + job.emphasisOn + Blanks(left) + "WEEK " + nw + ", " + l +
              ", EXPENSES OF $" + m + "  " + std::string(extra) + Blanks(free - left) + job.emphasisOff +
              job.underlineOff + LineEnd());
    if (total > 0) {
        PrintText(Margin(14) + job.emphasisOn + "PURPOSE" + job.emphasisOff + Blanks(8) + "QTY/YR" +
                  "    BEGAN     ENDS" + Blanks(9) + job.emphasisOn + "AMOUNT" + LineEnd());
    }
}

// The purpose is made printable in the budget's own item, as every printout trims it.
CrossSectionRow RowOfEntry(const BudgetResults& results, const DueItem& entry) {
    ExpenseItem& item = budget.items[static_cast<size_t>(entry.kind)][static_cast<size_t>(entry.slot)];
    CrossSectionRow row;
    if (entry.kind == TERM) {
        if (item.firstWeek > 0) row.began = results.Week(item.firstWeek).label;
        if (item.lastWeek > 0) row.ends = results.Week(item.lastWeek).label;
    }
    row.purpose = LeftAligned(PrintableField(item.purpose), 13);
    row.quantity = item.quantity;
    row.amount = RoundedCents(item.amount);
    return row;
}

void SendRow(const CrossSectionRow& row) {
    PrintText(Margin(14) + row.purpose + job.emphasisOff + RightAligned(Digits(row.quantity), 6) +
              RightAligned(row.began, 11) + RightAligned(row.ends, 10) + job.emphasisOn +
              RightAligned(WideMoneyText(row.amount), 14) + LineEnd());
}

// The parts of a week of n items that starts a new page: parts - 1 parts of n div parts
// rows and the rest in the last; a rest too long for a page goes on in further parts.
std::vector<int> PartSizes(int n) {
    const int parts = (n - 1) / kRowsPerFullPart + 1;
    const int perPart = n / parts;
    std::vector<int> sizes(static_cast<size_t>(parts - 1), perPart);
    int rest = n - (parts - 1) * perPart;
    while (rest > kMostRowsOnAPage) {
        sizes.push_back(perPart);
        rest -= perPart;
    }
    sizes.push_back(rest);
    return sizes;
}

void SendWeekWithItems(const BudgetResults& results, const WeekResult& week, int64_t total) {
    ShowStep(" Seeking expenses for targeted week.          ");
    ShowItemSearch(results, week.week);
    const int n = static_cast<int>(week.due.size());
    ShowStep(" Sending CROSS-SECTION HEADERS to the printer.");
    std::vector<int> sizes{n};
    if (n + job.lineCount > kLastCountedLine) {
        // A page holding only its header takes the week as it is.
        if (job.lineCount != kLinesAfterPageHeader) SendNewPage();
        sizes = PartSizes(n);
    }
    if (!job.printGo) return;
    size_t done = 0;
    for (size_t p = 0; p < sizes.size(); ++p) {
        std::string extra;
        if (p > 0) {
            SendNewPage();
            extra = "(Cont'd)";
        }
        SendWeekHeader(week, total, extra);
        printJob.lineCount += 3;
        if (!job.printGo) return;
        ShowStep(" ASSEMBLING CROSS-SECTION DATA.               ");
        std::vector<CrossSectionRow> rows;
        for (int i = 0; i < sizes[p] && done < week.due.size(); ++i) {
            rows.push_back(RowOfEntry(results, week.due[done++]));
        }
        ShowStep(" Sending CROSS-SECTION DATA to the printer.   ");
        for (const CrossSectionRow& row : rows) SendRow(row);
        PrintText(job.emphasisOff + LineEnd());
        printJob.lineCount += 1;
        ClearBottomLine();
        if (p + 1 < sizes.size()) PrintText(Margin(14) + "(Cont'd)" + job.cr);
        if (!job.printGo) return;
    }
    printJob.lineCount += sizes.back();
}

void SendWeeks(const std::vector<bool>& selected, bool some) {
    const BudgetResults results = OpenBudgetResults();
    bool leftOut = false;
    for (int w = 1; w <= results.weeks && job.printGo; ++w) {
        if (!selected[static_cast<size_t>(w)]) continue;
        const WeekResult& week = results.Week(w);
        const int64_t total = week.expensesCents;
        if (total != 0) {
            SendWeekWithItems(results, week, total);
        } else if (some) {
            if (job.lineCount > kLastCountedLine) SendNewPage();
            SendWeekHeader(week, total, "");
            printJob.lineCount += 2;
        } else {
            leftOut = true;
        }
    }
    if (job.printGo && leftOut) {
        // After a last part that fills its page the head is on the page's last line: the
        // note's line end would cross the fold and the form feed eject a blank sheet.
        if (job.lineCount - kLinesCountedAhead >= kLinesPerPage) SendNewPage();
        PrintText(Margin(14) + "Weeks having zero expenses are not listed." + LineEnd());
    }
    PrintText(job.ff);
}

void ShowSelectionLegend() {
    ClearBottomLine();
    HideCursor();
    UseColours(Role::Message);
    WriteAt(25, 3, "\x1a\x19\x18\x1b BROWSE" + Blanks(7) + "\x11\xc4\xd9 SELECT/DE-SELECT" + Blanks(7) + "F2:PROCESS" +
                       Blanks(7) + "F5:ABANDON");
    WriteAt(13, 8, "Select each week for which you want a printed cross-section:-");
}

}  // namespace

void PrintCrossSections(CrossSectionWeeks weeks) {
    if (!job.printGo) return;
    const bool some = weeks == CrossSectionWeeks::Selected;
    std::vector<bool> selected(54, false);
    if (some) {
        ScreenStack(Stack::Put);
        ShowSelectionLegend();
        printJob.weekCount = budget.weeks;
        SelectWeeks(selected);
        if (job.printGo) {
            UseColours(Role::Text);
            WriteAt(13, 8, Blanks(61));
            PreparePrinter(PrintKind::SelectedWeeks);
            ClearBottomLine();
        }
    } else {
        for (int week = 1; week <= job.weekCount; ++week) selected[static_cast<size_t>(week)] = true;
    }
    if (job.printGo) {
        if (some) ComputeBudget();
        SendPageHeader();
        SendWeeks(selected, some);
    }
    if (some) ScreenStack(Stack::Get);
}

void PrintChosenWeeks(const std::vector<bool>& selected) {
    printJob.printGo = true;
    printJob.weekCount = budget.weeks;
    PreparePrinter(PrintKind::SelectedWeeks);
    if (!job.printGo) return;
    ComputeBudget();
    SendPageHeader();
    SendWeeks(selected, true);
}

}  // namespace zb
