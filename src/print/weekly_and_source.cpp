// The weekly budget (one line a week with its balances, expenses and income) and the
// budget source information (every recurring and term item the budget was computed from).
#include <string>

#include "calc/results.h"
#include "model/model.h"
#include "items/sort.h"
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

std::string FileAndPageLine(std::string_view pageWord) {
    return Margin(7) + "File " + budget.fileName + Blanks(14) + std::string(pageWord) + Digits(job.pageNumber) +
           Blanks(18) + job.emphasisOn + job.printDate + job.emphasisOff + LineEnd();
}

void SendWeek(const WeekResult& week, int progressColumn) {
    const int64_t begin = week.beginCents;
    const int64_t expenses = week.expensesCents;
    const int64_t end = week.endCents;
    const int64_t income = week.rowIncome;
    UseColours(Role::Message);
    WriteAt(25, progressColumn, " " + Digits(week.week) + " ");
    std::string line = Margin(12) + RightAligned(Digits(week.week), 2) + "   " + job.emphasisOn + week.label +
                       Amount(static_cast<double>(begin), 12) + job.emphasisOff +
                       Amount(static_cast<double>(expenses), 12) + Amount(static_cast<double>(income), 11);
    if (end == 0) {
        line += job.emphasisOn + Amount(0, 12) + " ZERO-BASE" + job.emphasisOff;
    } else {
        line += Amount(static_cast<double>(end), 12);
    }
    PrintText(line + LineEnd());
}

// Source information: the page header is printed once a page is begun.
struct SourcePages {
    bool headerPrinted = false;
    int recurringPerPage = 0;
};

void SendSourceHeader(SourcePages& pages) {
    ++printJob.pageNumber;
    std::string text = pages.headerPrinted ? job.ff : "";
    pages.headerPrinted = true;
    const int length = static_cast<int>(job.printName.size());
    text += job.lf + FileAndPageLine("Page ") + job.lf + job.lf;
    text += Blanks(41 - (length + 34) / 2 + job.pitchOffset) + job.emphasisOn + YearDigits() +
            " BUDGET SOURCE INFORMATION for " + UpperCase(job.printName) + "." + job.emphasisOff + LineEnd();
    PrintText(text);
}

void SendSectionHeading(int kind) {
    if (kind == RECUR) {
        PrintText(job.lf + Margin(18) + job.emphasisOn + job.underlineOn + Blanks(12) + "RECURRING EXPENSE ITEMS:" +
                  Blanks(11) + job.underlineOff + job.emphasisOff + LineEnd());
        PrintText(Margin(18) + " ITEM  PURPOSE       PMTS/YR  1stWK     AMOUNT" + LineEnd());
    } else {
        PrintText(job.lf + Margin(14) + job.emphasisOn + job.underlineOn + Blanks(14) + "TERMINATING EXPENSE ITEMS:" +
                  Blanks(14) + job.underlineOff + job.emphasisOff + LineEnd());
        PrintText(Margin(14) + " ITEM  PURPOSE       PMTS/YR  1stWK  LastWK    AMOUNT" + LineEnd());
    }
}

std::string WeekOrBlanks(int week) { return week > 0 ? RightAligned(Digits(week), 2) : "  "; }

void SendItem(int kind, int position) {
    ExpenseItem& item = ItemAt(kind, position);
    const std::string purpose = LeftAligned(PrintableField(item.purpose), 13);
    std::string line = Margin(kind == RECUR ? 18 : 14) + RightAligned(Digits(position), 4) + "   " + job.emphasisOn +
                       purpose + job.emphasisOff + "    " + RightAligned(Digits(item.quantity), 2) + "     ";
    if (kind == RECUR) {
        line += RightAligned(Digits(item.firstWeek), 2);
    } else {
        line += WeekOrBlanks(item.firstWeek) + "     " + WeekOrBlanks(item.lastWeek);
    }
    line += "    " + job.emphasisOn + Amount(item.amount, 9) + job.emphasisOff + LineEnd();
    PrintText(line);
}

void SortKind(int kind) {
    if (SlotsUsed(kind) <= 1) return;
    const int kept = budget.currentKind;
    budget.currentKind = kind;
    SortItems(false);
    budget.currentKind = kept;
}

void SendKind(int kind, SourcePages& pages) {
    SortKind(kind);
    const int n = LiveCount(kind);
    if (n == 0) return;
    const int pageCount = (n + 1) / 45 + 1;
    const int perPage = (n + 1) / pageCount;
    if (kind == RECUR) pages.recurringPerPage = perPage;
    int q = 0;
    while (q < n) {
        if (kind == RECUR || !pages.headerPrinted || pageCount > 1 || pages.recurringPerPage + perPage > 40) {
            SendSourceHeader(pages);
        }
        SendSectionHeading(kind);
        do {
            ++q;
            SendItem(kind, q);
        } while (q % perPage != 0 && q != n);
    }
}

}  // namespace

void PrintWeeklyBudget() {
    if (!job.printGo) return;
    UseColours(Role::Message);
    WriteAt(25, 1, "Sending THE BUDGET to the printer: Wk");
    const int progressColumn = CursorColumn();
    ++printJob.pageNumber;
    PrintText(FileAndPageLine("Page ") + job.lf);
    const int h = 37 - static_cast<int>(job.printName.size());
    PrintText(Margin(10) + job.emphasisOn + job.underlineOn + Blanks(h / 2) + YearDigits() + " WEEKLY BUDGET for " +
              UpperCase(job.printName) + "." + Blanks(h - h / 2) + job.underlineOff + job.emphasisOff + LineEnd());
    PrintText(Margin(10) + " WEEK " + job.underlineOn + job.emphasisOn + " BEGINS      BegBal " + job.emphasisOff +
              job.underlineOff + "   Expenses     Income     End Bal" + LineEnd());
    const BudgetResults results = OpenBudgetResults();
    for (int week = 1; week <= results.weeks; ++week) SendWeek(results.Week(week), progressColumn);
    PrintText(Margin(10) + " NOTE: One-cent rounding errors are not cumulative." + job.cr + job.ff);
    ClearBottomLine();
}

void PrintSourceInformation() {
    if (!job.printGo) return;
    UseColours(Role::Message);
    WriteAt(25, 1, "Sending SOURCE INFORMATION to the printer.");
    SourcePages pages;
    SendKind(RECUR, pages);
    SendKind(TERM, pages);
    PrintText(job.ff);
    ClearBottomLine();
}

}  // namespace zb
