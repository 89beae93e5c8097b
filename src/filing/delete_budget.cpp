#include "filing/delete_budget.h"

#include <string>

#include "model/model.h"
#include "platform/platform.h"
#include "filing/registry_screens.h"
#include "store/budget_file.h"
#include "store/pay_schedule_file.h"
#include "store/registry.h"
#include "user/identification.h"
#include "util/fileutil.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

// Scrubs the registry and deletes the files; the lines go from row 14 down at `column`.
bool RemoveTheBudget(int column) {
    HideCursor();
    UseColours(Role::Text);
    WriteAt(14, column, "Scrubbing registry of reference to the file.");
    const std::string name = budget.fileName.substr(0, 8);
    if (!RemoveFromRegistry(name)) return false;
    int row = 15;
    const std::string path = BudgetFilePath(budget.fileName);
    UseColours(Role::Text);
    WriteAt(row++, column, "Deleting file " + path);
    const bool fileDeleted = DeleteFile(path) == kFileOk;
    const std::string backup = Path(run.backupDirectory, TrimRight(name) + ".BAK");
    if (DeleteFile(backup) == kFileOk) WriteAt(row++, column, "Deleting file " + backup);
    if (fileDeleted) ForgetPaySchedule(TrimRight(name));
    if (fileDeleted) {
        UseColours(Role::Emphasis);
        WriteAt(row++, column, "File " + budget.fileName + " has been deleted.");
    } else {
        // The name is out of the registry, but the file itself is still there.
        UseColours(Role::Warning);
        Beep();
        WriteAt(row++, column, "Unable to delete file " + path + ".");
    }
    UseColours(Role::Message);
    ++row;
    WriteAt(row, column, "Press any key to continue. ");
    ShowCursorAt(row, CursorColumn());
    Chirp();
    budget.fileName.clear();
    --registry.fileCount;
    WaitKey();
    HideCursor();
    return true;
}

}  // namespace

bool DeleteBudget() {
    ScreenStack(Stack::Put);
    UseColours(Role::Text);
    ClearScreen();
    UseColours(Role::FileBanner);
    WriteAt(1, 30, " File " + budget.fileName + " ");

    Identification id = StoredIdentification();
    std::string firstName = PrintableText(id.firstName);
    std::string lastName = PrintableText(id.lastName);
    // The year text of a selected budget begins with a blank; that of a budget opened
    // new in this run holds the digits as typed.
    const std::string yearText = TrimLeft(budget.yearText);
    const std::string question =
        "Do you want to delete " + firstName + " " + lastName + "'s " + yearText + " budget? (Y/N): ";
    const int column = 41 - static_cast<int>(question.size()) / 2;
    UseColours(Role::Message);
    WriteAt(10, column, question);
    const int answerColumn = CursorColumn();
    if (!AskYesNo()) {
        ScreenStack(Stack::Get);
        return false;
    }
    WriteAt(10, answerColumn, "Y");
    UseColours(Role::Prompt);
    WriteAt(12, column, "PRESS <W> TO WITHDRAW or press <D> TO DELETE THIS FILE. ");
    const int keyColumn = CursorColumn();
    Beep();
    bool deleted = false;
    for (;;) {
        WriteAt(12, keyColumn, "  ", true);
        ShowCursorAt(12, keyColumn);
        const Key pressed = WaitKey();
        if (pressed.Extended()) {
            WriteAt(12, keyColumn, pressed.text);
            Chirp();
            continue;
        }
        const std::string key = UpperCase(pressed.text);
        WriteAt(12, keyColumn, key);
        if (key == "W") {
            HideCursor();
            break;
        }
        if (key != "D") {
            Chirp();
            continue;
        }
        if (FileExists(BudgetFilePath(budget.fileName)) != kFileOk) {
            SetCursor(9, column);
            Beep();
            WriteText("Unable to find file " + budget.fileName + ". Press any key to abandon.", false);
            WaitKey();
            break;
        }
        deleted = RemoveTheBudget(column);
        break;
    }
    ScreenStack(Stack::Get);
    return deleted;
}

}  // namespace zb
