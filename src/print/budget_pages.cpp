// The first two pages of a printed budget: the cover page with the budget basis and
// the owner's address, and the income requirements with the table of changing rates.
#include <string>

#include "calc/compute.h"
#include "views/result_view.h"
#include "calc/results.h"
#include "model/model.h"
#include "dates/calendar.h"
#include "dates/system_date.h"
#include "print/layout.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "user/identification.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

// The last line a table row may take: its line end then leaves the head on the page,
// so that the form feed that follows does not feed a blank page.
constexpr int kLastRowLine = 65;
constexpr char kCreditNotice[] = "Laid out by zbudget, the 52-week zero-base budget planner.";

const PrintJob& job = printJob;

void ShowProgress(std::string_view text) {
    UseColours(Role::Message);
    WriteAt(25, 1, text);
}

// One calendar line: weeks r, r + 13, r + 26 and r + 39 with their labels.
std::string CalendarLine(int r) {
    std::string line = RightAligned(Digits(r), 19 + job.pitchOffset);
    for (int k = 0; k < 4; ++k) {
        const int week = r + 13 * k;
        if (k > 0) line += Digits(week);
        line += " " + WeekLabel(week) + "    ";
    }
    return line + LineEnd();
}

void SendBasis() {
    ComputeBudget();
    PrintText(Blanks(job.pitchOffset + 29) + "YEAR " + YearDigits() + " BUDGET BASIS:-" + LineEnd());
    PrintText(Margin(16) + job.emphasisOn + job.underlineOn + " " + Digits(job.weekCount) +
              " WEEKS (WK/MO/DAY), EACH BEGINNING ON A SUNDAY. " + job.underlineOff + LineEnd());
    for (int r = 1; r <= 13 && job.printGo; ++r) PrintText(CalendarLine(r));
    if (!job.printGo) return;
    const std::string leap = budget.weekLabelTable[14][3];
    const std::string week53 = job.weekCount == 53 ? "53 " + WeekLabel(53) : "";
    PrintText(Margin(18) + job.emphasisOff + leap + job.emphasisOn +
              Blanks(38 - static_cast<int>(leap.size())) + week53 + job.cr + std::string(13, '\n'));
}

std::string PhoneText(int16_t areaCode, int32_t number) {
    std::string n = TrimRight(ZeroPaddedText(7, number));
    if (n.empty()) return n;
    n = n.substr(0, 3) + "-" + n.substr(3);
    const std::string a = TrimRight(ZeroPaddedText(3, areaCode));
    return a.empty() ? n : "(" + a + ") " + n;
}

// The address block from line 48 and the credit notice, always on line 57.
void SendAddress() {
    int remaining = 7;
    PrintText(Margin(45) + job.emphasisOff + "Budget prepared for:-" + LineEnd());
    PrintText(Margin(45) + job.printName + LineEnd());
    auto send = [&](const std::string& text) {
        PrintText(Margin(45) + text + LineEnd());
        --remaining;
    };
    Identification id = StoredIdentification();
    const std::string street = PrintableField(id.streetAddress);
    if (!street.empty()) {
        send(street);
        std::string city = PrintableField(id.city);
        const std::string state = PrintableField(id.stateCode);
        if (!city.empty()) {
            if (!state.empty()) city += ", " + state;
            const std::string zip = TrimRight(ZeroPaddedText(5, id.zipBase));
            const std::string zip4 = TrimRight(ZeroPaddedText(4, id.zipDash));
            std::string z = zip.empty() ? "" : " " + zip;
            if (!zip4.empty()) z += "-" + zip4;
            send(city + z);
        }
    }
    StoreIdentification(id);
    const std::string home = PhoneText(id.dayAreaCode, id.dayPhone);
    if (!home.empty()) send(home + " home");
    const std::string other = PhoneText(id.otherAreaCode, id.otherPhone);
    if (!other.empty()) send(other + " other");
    PrintText(std::string(static_cast<size_t>(remaining), '\n') + Margin(18) + kCreditNotice + job.cr + job.ff);
}

// The income page's header: line 1 empty, the file and page on line 2, the head on line 5.
void SendIncomeHeader() {
    PrintText(LineEnd() + Margin(7) + "File " + budget.fileName + Blanks(14) + "Page " + Digits(job.pageNumber) +
              Blanks(18) + job.emphasisOn + job.printDate + job.emphasisOff + LineEnd() + job.lf + job.lf);
}

void SendIncomeTitle() {
    const int length = static_cast<int>(job.printName.size());
    int indent = 15;
    std::string left = " ", right = " ";
    if (length > 15) {
        indent = 41 - (length + 37) / 2;
    } else {
        left = Blanks((18 - length) / 2);
        right = Blanks((18 - length) - (18 - length) / 2);
    }
    PrintText(Blanks(job.pitchOffset + indent) + job.underlineOn + left + "YEAR " + YearDigits() +
              " BUDGET REQUIREMENTS FOR " + job.emphasisOn + UpperCase(job.printName) + job.emphasisOff + right +
              job.underlineOff + LineEnd());
}

std::string Money(int64_t cents, int width) { return Amount(static_cast<double>(cents), width); }

void SendRequirements(const BudgetResults& results) {
    const std::string y = YearDigits();
    const std::string y1 = Digits(results.year + 1);
    PrintText(Margin(16) + "BRING FORWARD INTO CURRENT YEAR " + y + " --$" + Money(results.bringForward, 10) +
              LineEnd());
    PrintText(Margin(16) + job.emphasisOn + "BASIS: " + job.emphasisOff + "ASSUMED WEEKLY RATE OF INCOME --  " +
              job.emphasisOn + Money(results.assumedWeeklyCents, 9) + LineEnd());
    PrintText(Margin(16) + job.emphasisOff + "EQUIVALENT MONTHLY RATE OF INCOME ----- " +
              Money(results.assumedMonthlyCents, 10) + LineEnd());
    PrintText(Margin(16) + "CARRY FORWARD INTO YEAR " + y1 + " ---------- " + Money(results.carryForward, 10) +
              LineEnd());
}

void SendChangesHeading() {
    PrintText(job.lf + job.lf + Margin(21) + job.underlineOn + "      CHANGING INCOME REQUIREMENTS     " +
              job.underlineOff + LineEnd());
    PrintText(Margin(21) + "WEEK  " + job.emphasisOn + "BEGINS" + job.emphasisOff + Blanks(7) + "MONTHLY" +
              Blanks(7) + job.emphasisOn + "WEEKLY" + job.emphasisOff + LineEnd());
}

std::string RateFigures(const RateChange& change) {
    return Money(change.monthlyCents, 14) + job.emphasisOn + Money(change.weeklyCents, 13) + job.emphasisOff +
           LineEnd();
}

// The table of changing income requirements. A table longer than its page goes on
// over the fold on a new page with the page header and the column headings again.
void SendRateChanges(const BudgetResults& results) {
    const std::string y1 = Digits(results.year + 1);
    int line = 10;  // the line the head is on below the four requirement lines
    bool started = false;
    for (const RateChange& change : results.rateChanges) {
        if (!job.printGo) break;
        const int needed = change.nextYear ? 2 : 1;
        if (!started) {
            SendChangesHeading();
            line += 4;
            started = true;
        } else if (line + needed - 1 > kLastRowLine) {
            PrintText(job.ff);
            ++printJob.pageNumber;
            SendIncomeHeader();
            SendChangesHeading();
            line = 9;
        }
        if (!change.nextYear) {
            PrintText(Margin(22) + RightAligned(Digits(change.week), 2) + "   " + job.emphasisOn +
                      WeekLabel(change.week) + job.emphasisOff + RateFigures(change));
        } else {
            PrintText(Margin(22) + job.underlineOn + " YEAR " + y1 + ": " + job.underlineOff + LineEnd());
            PrintText(Margin(22) + " 1   " + job.emphasisOn + results.nextYearWeek1Label + job.emphasisOff +
                      RateFigures(change));
        }
        line += needed;
    }
}

}  // namespace

void PrintCoverPage() {
    if (!job.printGo) return;
    ShowProgress("Sending a COVER PAGE to the printer.");
    printJob.printDate = TodayText();
    PrintText(LineEnd() + Margin(7) + "File " + budget.fileName + Blanks(36) + job.emphasisOn + job.printDate +
              job.cr + std::string(15, '\n'));
    const int nameLength = static_cast<int>(job.printName.size());
    PrintText(Blanks(job.pitchOffset + 28 - nameLength / 2) + budget.yearText + " ZERO-BASE BUDGET FOR " +
              UpperCase(job.printName) + job.emphasisOff + LineEnd() + job.lf + job.lf);
    if (job.printGo) SendBasis();
    if (job.printGo) SendAddress();
}

void PrintIncomeRequirements() {
    if (!job.printGo) return;
    ShowProgress("Sending INCOME REQUIREMENTS to the printer.");
    printJob.pageNumber = 2;
    SendIncomeHeader();
    SendIncomeTitle();
    const BudgetResults results = OpenBudgetResults();
    SendRequirements(results);
    if (job.printGo) SendRateChanges(results);
    PrintText(job.ff);
    ClearBottomLine();
}

}  // namespace zb
