// Loading, resetting and saving the open budget as the user sees them: the messages,
// the save question and the retry prompts around the reading and writing of
// store/budget_file, which draws nothing.
#include "filing/budget_storage.h"

#include <array>

#include "dates/system_date.h"
#include "filing/screen_answers.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "user/identification.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

// Tells the user once that a file was damaged, on the bottom line, and waits for a key.
void ShowDamageNotice(std::string_view fileName, const BudgetLoad& load) {
    const ParsedBudgetFile& parsed = load.parsed;
    std::string name = TrimRight(fileName);
    std::string message;
    if (load.unreadable) {
        message = "Unable to read file " + name + ". Press any key to continue.";
    } else if (parsed.truncated) {
        message = "File " + name + " is incomplete: read as far as it goes. Press any key.";
    } else if (parsed.skipped > 0) {
        message = std::to_string(parsed.skipped) + (parsed.skipped == 1 ? " damaged record" : " damaged records") +
                  " of file " + name + " skipped. Press any key to continue.";
    } else {
        return;
    }
    ClearBottomLine();
    UseColours(Role::Warning);
    Beep();
    WriteAt(25, 1, message.substr(0, 79));
    WaitKey();
    ClearBottomLine();
}

// The load's progress, drawn once the items are in: nothing is presented while they
// load, so the page holds what writing each record's kind and count would have left.
void ShowLoadingCounts(const BudgetLoad& load) {
    const BudgetFileImage& image = load.parsed.image;
    DrawFrame(4, 33, 7, 48);
    if (!image.items.empty()) {
        const int kind = KindOfRecord(image.items.back());
        WriteAt(5, 39, kind == RECUR ? "RECUR" : "TERM ");
        WriteAt(6, 39, FormatText("###", {static_cast<double>(load.loaded[static_cast<size_t>(kind)])}));
    }
    UseColours(Role::Erase);
    DrawFrame(4, 33, 7, 48);
    UseColours(Role::Text);
}

// Says that both versions are kept, and where the other one is.
void ShowSetAsideNotice(std::string_view fileName, const std::string& aside) {
    ClearBottomLine();
    UseColours(Role::Prompt);
    Beep();
    WriteAt(25, 1, (TrimRight(fileName) + " changed elsewhere; kept as " + aside + ". Press a key.")
                       .substr(0, 79));
    WaitKey();
    ClearBottomLine();
}

std::string SaveQuestionLabel() {
    if (IsSampleName(budgetFile.loadedFileName)) return "EXAMPLE ";
    if (StateFiledWithItems(budget.state)) return "ACTIVE ";
    return "";
}

bool SaveNewBudget() {
    const int16_t previousState = budget.state;
    budget.state = kStateSavedEmpty;
    CheckSystemDate(false);
    ScreenStack(Stack::Put);
    ClearBottomLine();
    HideCursor();
    UseColours(Role::Message);
    WriteAt(25, 28, "Saving user information.");
    const bool written = WriteNewBudgetFile(budget.fileName, OnScreen());
    if (!written) budget.state = previousState;
    ScreenStack(Stack::Get);
    return written;
}

bool SaveChangedBudget() {
    ScreenStack(Stack::Put);
    bool saving = true;
    if (!StateSaveRequested(budget.state)) {
        ClearBottomLine();
        UseColours(Role::Prompt);
        SetCursor(25, 2);
        Beep();
        WriteText("DATA FOR " + SaveQuestionLabel() + "FILE \"" + budgetFile.loadedFileName +
                      "\" HAS BEEN CHANGED. SAVE CHANGES (Y/N) ? ",
                  false);
        saving = AskYesNo();
        ClearBottomLine();
    } else {
        budget.state = WithoutSaveRequest(budget.state);
    }
    bool written = false;
    if (saving) {
        const std::string path = BudgetFilePath(budgetFile.loadedFileName);
        bool ignored = false;
        while (!ignored && FileExists(path) != kFileOk) {
            RetryPrompt("Unable to find " + path + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        }
        if (!ignored) {
            CheckSystemDate(false);
            ClearBottomLine();
            UseColours(Role::Message);
            WriteAt(25, 30, "Saving the changes.");
            const ChangesSaved saved = SaveChangesOfOpenBudget(budgetFile.loadedFileName, OnScreen());
            written = saved.written;
            ClearBottomLine();
            if (!saved.aside.empty()) ShowSetAsideNotice(budgetFile.loadedFileName, saved.aside);
        }
    }
    ScreenStack(Stack::Get);
    return written;
}

}  // namespace

void LoadBudget(std::string_view fileName) {
    if (budgetFile.loadedFileName == fileName) return;
    UseColours(Role::Text);
    WriteAt(1, 1, std::string(kScreenColumns, ' '));
    WriteAt(1, 31, "Initializing tables.");
    const BudgetLoad load = OpenBudgetFile(fileName);
    const int16_t headerState = load.parsed.image.header.state;

    UseColours(Role::FileStatus);
    WriteAt(1, 1, StoredStateActive(headerState) ? " AN ACTIVE FILE. " : "An unactivated file.");
    WriteAt(1, 64, "File " + std::string(fileName));

    UseColours(Role::Text);
    WriteAt(1, 31, "   Loading tables.  ");
    if (StoredStateActive(headerState) || !load.parsed.image.items.empty()) ShowLoadingCounts(load);

    ShowDamageNotice(fileName, load);
    UseColours(Role::Text);
    WriteAt(1, 31, std::string(20, ' '));
}

void ResetBudget() {
    if (StateNeedsSaveOnLeaving(budget.state)) SaveBudget();
    CloseBudget();
    ClearIdentification(identification.working);
    SetLoadedFileName("");
    UseColours(Role::Text);
}

bool SaveBudget() {
    bool done = true;
    const int16_t state = budget.state;
    if (StateIsNew(state)) {
        done = SaveNewBudget();
    } else if (StateChangedSinceFiled(state)) {
        done = SaveChangedBudget();
    }
    budget.state = WithoutSaveRequest(budget.state);
    return done;
}

}  // namespace zb
