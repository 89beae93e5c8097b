#include "budgets/new_budget.h"

#include <string>
#include <vector>

#include "budgets/select_budget.h"
#include "dates/basis.h"
#include "edit/editor.h"
#include "model/model.h"
#include "platform/platform.h"
#include "filing/budget_storage.h"
#include "filing/screen_answers.h"
#include "store/budget_file.h"
#include "store/pay_schedule_file.h"
#include "store/registry.h"
#include "user/identification_form.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

NewBudgetResult Withdraw() { return NewBudgetResult::Withdrawn; }

// Waits while the registry is missing; false when the user withdraws.
bool RegistryAvailable() {
    const std::string path = RegistryPath();
    while (FileExists(path) != kFileOk) {
        ClearBottomLine();
        UseColours(Role::Prompt);
        Beep();
        WriteAt(25, 1, "Unable to access " + path + ".   <R>:Retry    <W>:Withdraw");
        char answer = '\0';
        for (;;) {
            const Key pressed = WaitKey();
            if (pressed.Ordinary()) {
                answer = UpperCase(pressed.text)[0];
                if (answer == 'R' || answer == 'W') break;
            }
            Chirp();
        }
        ClearBottomLine();
        if (answer == 'W') return false;
    }
    return true;
}

bool ListedInRegistry(const std::string& name) {
    for (const std::string& entry : ReadRegistryEntries(OnScreen())) {
        if (entry.compare(0, 8, name, 0, 8) == 0) return true;
    }
    return false;
}

// A budget file or backup of that name on disk, listed or not, would be overwritten.
bool FileOnDisk(const std::string& name) {
    return FileExists(BudgetFilePath(name)) == kFileOk || FileExists(BudgetBackupPath(name)) == kFileOk;
}

// The new budget's files are there but the registry could not list it: a budget not
// listed is lost to the next run, so its files go again and nothing stays open.
void UndoUnlistedBudget(const std::string& name) {
    DeleteFile(BudgetFilePath(name));
    DeleteFile(BudgetBackupPath(name));
    CloseBudget();
    budget.fileName.clear();
    budget.state = kStateNone;
    ClearBottomLine();
    UseColours(Role::Warning);
    Beep();
    WriteAt(25, 1, name + " could not be listed in the registry: not kept. Press any key.");
    WaitKey();
    ClearBottomLine();
}

}  // namespace

NewBudgetResult NewBudget() {
    ShowTitleLine();
    UseColours(Role::Text);
    DrawFrame(4, 17, 11, 60);
    WriteAt(5, 33, "A NEW BUDGET.");
    SaveBudget();

    UseColours(Role::Text);
    WriteAt(10, 33, "(F5:WITHDRAW)");
    UseColours(Role::Message);
    WriteAt(7, 28, "ENTER THE BUDGET YEAR.");
    UseColours(Role::Field);
    WriteAt(8, 34, "Year: ");
    budget.yearText.clear();
    if (!BudgetBasis(Basis::Show)) return Withdraw();

    const std::string year = TrimLeft(budget.yearText);
    UseColours(Role::Text);
    WriteAt(7, 28, std::string(22, ' '));
    WriteAt(5, 27, "The budget year is " + year + ".");
    UseColours(Role::Message);
    WriteAt(6, 19, "ENTER A UNIQUE FILENAME FOR THIS BUDGET:");
    EditableField nameField{8, 33, 4, -6, "   " + year + " .BGT", "", StartMode::Overtype};

    for (;;) {
        UseColours(Role::Prompt);
        WriteAt(9, 22, Cp437("3 initials ┴─┘    └ a letter"));
        const Key pressed = EditText(nameField);
        if (pressed.IsScan(scan::kF5)) return Withdraw();
        if (pressed.Extended() || pressed.code != key::kEnter) {
            Chirp();
            continue;
        }
        std::string typed = nameField.text;
        typed.resize(4, ' ');
        std::string name = "   " + year + " .BGT";
        name.replace(0, 3, typed.substr(0, 3));
        name[7] = typed[3];

        ScreenStack(Stack::Put);
        UseColours(Role::Text);
        WriteAt(9, 22, std::string(28, ' '));
        UseColours(Role::Prompt);
        if (name.find(' ') != std::string::npos) {
            WriteAt(10, 24, "  Press any key to continue.    ");
            UseColours(Role::Warning);
            SetCursor(12, 11);
            Beep();
            WriteText("Filename \"" + name + "\" is incomplete: please try again.", false);
            WaitKey();
            ScreenStack(Stack::Get);
            continue;
        }
        WriteAt(10, 24, "     Is this OK? (Y/N): ");
        if (!AskYesNo()) {
            ScreenStack(Stack::Get);
            continue;
        }

        // A name of the program's own files is refused as a duplicate (the dialogue's
        // names hold the year's digits, so none of today's can be one).
        bool duplicate = FileOnDisk(name) || BudgetNameIsReserved(name.substr(0, 8));
        if (!duplicate && registry.fileCount != 0) {
            UseColours(Role::Prompt);
            WriteAt(10, 24, "Checking for duplicate filename.");
            if (!RegistryAvailable()) {
                ScreenStack(Stack::Get);
                return Withdraw();
            }
            duplicate = ListedInRegistry(name);
        }
        if (duplicate) {
            UseColours(Role::Warning);
            SetCursor(12, 7);
            Beep();
            WriteText("\"" + name + "\" is a duplicate filename: please try another name. ", false);
            UseColours(Role::Prompt);
            WriteAt(10, 24, "   Press any key to continue.   ");
            WaitKey();
            ScreenStack(Stack::Get);
            continue;
        }

        // A unique name: the identification form decides.
        ScreenStack(Stack::Get);
        ResetBudget();
        budget.isSample = false;  // the open budget is the new one from here on
        budget.fileName = name;
        UseColours(Role::FileStatus);
        WriteAt(1, 1, "A new budget.");
        WriteAt(1, 64, "File " + budget.fileName);
        BudgetBasis(Basis::GetBasis);
        ClearBottomLine();
        UseColours(Role::Erase);
        DrawFrame(4, 17, 11, 60);
        budget.state = kStateNew;
        ScreenStack(Stack::Put);
        if (IdentificationForm() == IdentificationEnd::Filed) {
            if (!SaveBudget()) {
                // The file could not be written: nothing is listed and nothing opened.
                budget.fileName.clear();
                budget.state = kStateNone;
                return Withdraw();
            }
            if (!AppendRegistryEntry(name.substr(0, 8), OnScreen())) {
                UndoUnlistedBudget(name);
                return Withdraw();
            }
            ForgetPaySchedule(TrimRight(name.substr(0, 8)));  // one left by an old budget of the name
            LoadBudget(budget.fileName);
            return NewBudgetResult::Opened;
        }
        // Withdrawn in the form: nothing was written and no budget is open.
        budget.fileName.clear();
        return Withdraw();
    }
}

}  // namespace zb
