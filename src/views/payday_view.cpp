#include "views/payday_view.h"

#include <string>
#include <string_view>
#include <vector>

#include "calc/paydays.h"
#include "dates/basis.h"
#include "edit/editor.h"
#include "help/help.h"
#include "menus/result_views.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "store/pay_schedule_file.h"
#include "util/colours.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "views/result_view.h"

namespace zb {

PaydayViewState paydayView;

namespace {

constexpr int kRight = 62;  // the frame's right column
constexpr int kTableTop = 10;
constexpr int kRowsPerPage = 13;
constexpr int kFieldKind = 9;  // letters, digits, ",", "-", "." and ":"

bool IsEsc(const Key& pressed) { return pressed.IsOrdinary(key::kEsc); }

double Dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::string BudgetName() { return TrimRight(budget.fileName.substr(0, budget.fileName.find('.'))); }

void Legend(int row, std::string_view text) {
    UseColours(Role::Label);
    WriteAt(row, 65, text);
}

void BlankLegends() {
    UseColours(Role::Text);
    for (int row : {3, 4, 5, 7}) WriteAt(row, 65, std::string(15, ' '));
}

void WriteHeading(const PaydayPlan& plan) {
    const std::string year = std::to_string(budget.year);
    UseColours(Role::Text);
    for (int row = 3; row <= 7; ++row) WriteAt(row, 2, std::string(kRight - 2, ' '));
    UseColours(Role::ViewCaption);
    WriteAt(3, 3, "PAID:");
    UseColours(Role::Prompt);
    WriteAt(3, 9, UpperCase(PayScheduleWords(plan.schedule)));
    UseColours(Role::Text);
    WriteFormattedAt(4, 3, "BRING FORWARD INTO CURRENT YEAR &:- $######,.##", {year, Num(Dollars(plan.bringForward))});
    WriteFormattedAt(5, 3, "CARRY FORWARD INTO THE YEAR &:- - -  ######,.##",
                     {std::to_string(budget.year + 1), Num(Dollars(plan.carryForward))});
    int64_t total = 0;
    for (const PaydayRow& row : plan.paydays) total += row.setAside;
    WriteFormattedAt(6, 3, "SET ASIDE ON & PAYDAYS: - - - - - - - #######,.##",
                     {std::to_string(plan.paydays.size()), Num(Dollars(total))});
}

void WritePage(const PaydayPlan& plan, size_t first) {
    UseColours(Role::Text);
    WriteAt(8, 2, std::string(kRight - 2, ' '));
    UseColours(Role::ViewBanner);
    WriteAt(8, 6, "        SET-ASIDE OF EACH PAYDAY:         ");
    UseColours(Role::Text);
    WriteAt(9, 4, "PAYDAY      WEEK  BEGINS     SET ASIDE     END BAL");
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int row = kTableTop + r;
        UseColours(Role::Text);
        WriteAt(row, 2, std::string(kRight - 2, ' '));
        const size_t k = first + static_cast<size_t>(r);
        if (k >= plan.paydays.size()) continue;
        const PaydayRow& payday = plan.paydays[k];
        const CalendarDate& d = payday.payday.date;
        WriteAt(row, 4, std::to_string(d.year) + "-" + ZeroPaddedText(2, d.month) + "-" + ZeroPaddedText(2, d.day));
        WriteFormattedAt(row, 17, "##", {Num(payday.payday.week)});
        UseColours(Role::IncomeFigure);
        WriteAt(row, 22, WeekLabelOf(payday.payday.week));
        WriteFormattedAt(row, 32, "######,.##", {Num(Dollars(payday.setAside))});
        UseColours(payday.balance == 0 ? Role::ZeroBalance : Role::Text);
        WriteFormattedAt(row, 44, "######,.##", {Num(Dollars(payday.balance))});
    }
}

void WriteLegends(bool morePages) {
    BlankLegends();
    if (morePages) Legend(3, " F2: MORE ");
    Legend(4, " F5: MENU ");
    Legend(5, " F1: HELP ");
    Legend(7, " F4: SCHEDULE ");
}

void BlankRow(int row) {
    UseColours(Role::Text);
    WriteAt(row, 2, std::string(kRight - 2, ' '));
}

// The schedule typed in a field under the table, the forms it takes shown over the
// table's banner (the page is drawn again afterwards); false when withdrawn (Esc, F5).
// A refused text beeps, is named, and the field starts empty again.
bool AskSchedule(PaySchedule& schedule) {
    BlankRow(8);
    UseColours(Role::Hint);
    WriteAt(8, 3, "weekly, biweekly:YYYY-MM-DD, semimonthly:D,D or monthly:D");
    EditableField field{23, 21, 22, kFieldKind, "", "", StartMode::Overtype};
    bool accepted = false;
    for (;;) {
        UseColours(Role::FieldLabel);
        WriteAt(23, 3, "NEW PAY SCHEDULE:");
        const Key pressed = EditField(field, 0).ending;
        HideCursor();
        if (IsEsc(pressed) || pressed.IsScan(scan::kF5)) break;
        if (!pressed.IsOrdinary(key::kEnter)) continue;
        std::string problem;
        PaySchedule typed;
        if (ParsePaySchedule(TrimRight(field.text), typed, problem)) {
            schedule = typed;
            accepted = true;
            break;
        }
        Beep();
        BlankRow(8);
        UseColours(Role::Warning);
        WriteAt(8, 3, "NOT A PAY SCHEDULE: " + UpperCase(TrimRight(field.text)));
        field.text.clear();
    }
    BlankRow(23);
    ClearBottomLine();
    return accepted;
}

// Keeps the schedule for the open budget: beside its file, or for the run when the
// budget is the sample. Says so on the bottom line when it could not be stored.
void KeepSchedule(const PaySchedule& schedule) {
    if (budget.isSample) {
        paydayView = {budget.fileName, schedule};
        UseColours(Role::Message);
        WriteAt(25, 2, "The sample budget's paydays are kept for this run only.");
        return;
    }
    paydayView = {};
    if (int code = StorePaySchedule(BudgetName(), schedule); code != kFileOk) {
        paydayView = {budget.fileName, schedule};
        Beep();
        UseColours(Role::Warning);
        WriteAt(25, 2, "Unable to store the paydays (" + ResultText(code) + "): kept for this run.");
    }
}

}  // namespace

PaySchedule OpenBudgetPaySchedule() {
    if (!paydayView.fileName.empty() && paydayView.fileName == budget.fileName) return paydayView.schedule;
    PaySchedule schedule;
    std::string problem;
    ReadPaySchedule(BudgetName(), schedule, problem);  // an unreadable file is weekly paydays
    return schedule;
}

void PaydayView() {
    OpenResultView(24, kRight, Role::IncomeTitle, 22, Cp437(" ∙∙ PAYDAYS ∙∙ "));
    // Right of the frame only the legends: what the screens under it left there goes.
    UseColours(Role::Text);
    for (int row = 2; row <= 24; ++row) WriteAt(row, kRight + 1, std::string(80 - kRight, ' '));
    PaySchedule schedule = OpenBudgetPaySchedule();
    PaydayPlan plan = OpenBudgetPlanByPaydays(schedule);
    size_t first = 0;
    for (;;) {
        WriteHeading(plan);
        WritePage(plan, first);
        WriteLegends(plan.paydays.size() > kRowsPerPage);
        UseColours(Role::Text);
        const Key pressed = WaitKey();
        ClearBottomLine();  // a message about the schedule is read by the next key
        if (pressed.IsScan(scan::kF1)) {
            ScreenStack(Stack::Put);
            BlankLegends();
            ShowHelp(ResultViewHelpTopic(Action::Paydays));
        } else if (pressed.IsScan(scan::kF2) && plan.paydays.size() > kRowsPerPage) {
            first += kRowsPerPage;
            if (first >= plan.paydays.size()) first = 0;
        } else if (pressed.IsScan(scan::kF4)) {
            if (AskSchedule(schedule)) {
                KeepSchedule(schedule);
                plan = OpenBudgetPlanByPaydays(schedule);
                first = 0;
            }
        } else if (pressed.IsScan(scan::kF5) || IsEsc(pressed)) {
            ScreenStack(Stack::Get);
            return;
        } else {
            Chirp();
        }
    }
}

}  // namespace zb
