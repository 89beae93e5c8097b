// The computation as the result views show it: the notice for a budget without saved
// items, and the progress display drawn from what the passes report.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "calc/compute.h"
#include "views/result_view.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/colours.h"
#include "util/rounding.h"

namespace zb {

namespace {

void Show(int row, int column, std::string_view pattern, double value) {
    WriteAt(row, column, FormatText(pattern, {value}));
}

// A whole number right-justified in `width` places, as a "#" run shows it. The week and
// position counters change for every item, so they skip the template machinery.
void ShowCount(int row, int column, int value, int width) {
    const int limit = width >= 3 ? 1000 : 100;  // widths in use: 2, 3 and 7
    if (value < 0 || value >= limit) {
        WriteAt(row, column, FormatText(std::string(static_cast<size_t>(width), '#'), {static_cast<double>(value)}));
        return;
    }
    char text[8];
    int at = width;
    do {
        text[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (at > 0) text[--at] = ' ';
    WriteAt(row, column, std::string_view(text, static_cast<size_t>(width)));
}

// The progress display's fields. Nothing is presented while a pass runs (no key wait,
// no delay), so only a field's last value of a pass can ever reach the terminal: the
// display notes the values and writes each field once, at the end of its pass, in the
// order the pass writes them. The page then holds exactly what writing every value
// would have left.
struct ProgressField {
    int row, column;
    const char* pattern;  // a "#" template; nullptr: a right-justified count of `width`
    int width;
    double value = 0;
    bool noted = false;
    void Note(double v) {
        value = v;
        noted = true;
    }
    void Write() {
        if (!noted) return;
        if (pattern == nullptr) {
            ShowCount(row, column, static_cast<int>(value), width);
        } else if (*pattern == '\0') {
            WriteAt(row, column, std::string(static_cast<size_t>(width), ' '));
        } else {
            Show(row, column, pattern, value);
        }
        noted = false;
    }
};

void WriteFields(std::initializer_list<ProgressField*> fields) {
    for (ProgressField* field : fields) field->Write();
}

void ShowProgressHeading(std::string_view heading) {
    HideCursor();
    UseColours(Role::Text);
    WriteAt(5, 20, heading);
}

// Rows 5 to 10, columns 18 to 33: the heading, the counters of each pass in their places.
struct ProgressPage {
    // The apportioning passes: the item's position and amount (one column further right
    // for term items) and its payment week.
    ProgressField position{7, 20, nullptr, 3};
    ProgressField amount{8, 20, " #####,.##", 10};
    ProgressField paymentWeek{7, 27, nullptr, 2};
    // The balance pass: the week, a blank gap after it, and two values below.
    ProgressField week{7, 20, nullptr, 7};
    ProgressField gap{7, 27, "", 5};
    ProgressField upper{8, 20, " #########.#", 12};
    ProgressField lower{9, 20, " #########.#", 12};

    void Begins(ComputePass pass) {
        position.column = amount.column = pass == ComputePass::Term ? 21 : 20;
        if (pass == ComputePass::Recurring) {
            ShowProgressHeading("APPORTIONING");
            DrawFrame(6, 18, 10, 33);
        } else if (pass == ComputePass::LowestBalance) {
            ShowProgressHeading("  FIGERIN'  ");
        }
    }
    void Item(ComputePass pass, const ItemProgress& item) {
        if (item.skipped) Beep();
        if (item.skipped && pass == ComputePass::Recurring) return;  // shown only when computed
        position.Note(item.position);
        amount.Note(std::isfinite(item.amount) ? item.amount / 100.0 : 0.0);
        if (!item.skipped) paymentWeek.Note(item.lastPaymentRow);
    }
    void Lowest(int weekShown, float lowest, bool belowZero) {
        week.Note(weekShown);
        gap.Note(0);
        (belowZero ? upper : lower).Note(Trunc(static_cast<double>(lowest)));
    }
    void Balance(int weekShown, float rate, float balance) {
        week.Note(weekShown);
        gap.Note(0);
        upper.Note(rate / 100.0);
        lower.Note(balance / 100.0);
    }
    void Ends(ComputePass pass) {
        if (pass == ComputePass::Recurring || pass == ComputePass::Term) {
            WriteFields({&position, &amount, &paymentWeek});
            return;
        }
        WriteFields({&week, &gap, &upper, &lower});
        if (pass == ComputePass::Balances) {
            UseColours(Role::Erase);
            DrawFrame(5, 18, 10, 33);
        }
    }
};

}  // namespace

ComputeProgress ProgressDisplay() {
    auto page = std::make_shared<ProgressPage>();
    ComputeProgress progress;
    progress.passBegins = [page](ComputePass pass) { page->Begins(pass); };
    progress.passEnds = [page](ComputePass pass) { page->Ends(pass); };
    progress.item = [page](ComputePass pass, const ItemProgress& item) { page->Item(pass, item); };
    progress.lowest = [page](int week, float lowest, bool belowZero) { page->Lowest(week, lowest, belowZero); };
    progress.balance = [page](int week, float rate, float balance) { page->Balance(week, rate, balance); };
    return progress;
}

void ComputeBudget() {
    // A budget asked to be saved is not computed; a bare new or filed empty one has
    // nothing to show; one filed with items is computed, and a filed empty one only
    // when its items changed since.
    const int16_t state = budget.state;
    const int16_t stage = StateStage(state);
    const bool asked = StateSaveRequested(state);
    bool allowed = false;
    if (!asked && !StateChanged(state) && (stage == kStateNew || stage == kStateSavedEmpty)) {
        HideCursor();
        UseColours(Role::Label);
        WriteAt(25, 1, "  THERE ARE NO DATA TO BE SHOWN  ");
        UseColours(Role::Text);
        Chirp();
        WriteAt(25, 55, "Press a key to continue.");
        WaitKey();
    } else if (!asked && stage == kStateSavedWithItems) {
        allowed = true;
    } else if (!asked && StateChanged(state) && stage == kStateSavedEmpty) {
        allowed = budget.itemsChanged;
    }
    if (allowed && budget.computedFor != budget.fileName) RecomputeOpenBudget(ProgressDisplay());
    budget.yearText = budget.weekLabelTable[14][1];
}

void OpenResultView(int bottom, int right, Role titleRole, int titleColumn, std::string_view title) {
    ScreenStack(Stack::Put);
    UseColours(Role::Text);
    DrawFrame(1, 1, bottom, right);
    UseColours(titleRole);
    WriteAt(2, titleColumn, title);
    ComputeBudget();
}

}  // namespace zb
