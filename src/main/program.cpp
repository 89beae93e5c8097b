#include "main/program.h"

#include <algorithm>
#include <vector>

#include "filing/folder_notices.h"
#include "filing/kept_changes.h"
#include "filing/screen_answers.h"
#include "help/help.h"
#include "main/main_loop.h"
#include "main/title.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "print/printer_table.h"
#include "store/recovery.h"
#include "store/shared_folder.h"
#include "store/registry.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

ProgramState program;

namespace {

constexpr size_t kFieldWidth = 21;
const std::string kTempSuffix = ".B@T";

std::string FieldText(std::string_view text) {
    std::string field(text.substr(0, kFieldWidth));
    field.resize(kFieldWidth, ' ');
    return field;
}

[[noreturn]] void IllegalCommandLine() {
    UseColours(Role::Prompt);
    Beep();
    WriteAt(10, 19, "Illegal command line. Press any key to quit.", true);
    UseColours(Role::Message);
    // What a user of this program can do: the launcher gives the program its folders.
    WriteAt(12, 14, "Start this program with the command zbudget, which finds its files", true);
    WriteAt(13, 14, "by itself; zbudget --help tells how to choose the data directory.", true);
    WaitKey();
    ClearScreen();
    EndProgramAtOnce(kExitUsage);
}

[[noreturn]] void RefuseToStart(std::string_view first, std::string_view second) {
    UseColours(Role::Text);
    ClearScreen();
    UseColours(Role::Prompt);
    Beep();
    WriteAt(10, 41 - static_cast<int>(first.size()) / 2, first, true);
    UseColours(Role::Message);
    WriteAt(12, 41 - static_cast<int>(second.size()) / 2, second, true);
    WriteAt(14, 29, "Press any key to quit.");
    WaitKey();
    UseColours(Role::Text);
    ClearScreen();
    EndProgramAtOnce(kExitFault);
}

// Only one copy of the program may work on a registry at a time: the second says so.
// True when this copy holds the lock; a lock file that cannot be made (a read-only
// directory) lets the program go on without it.
bool TakeRunLock() {
    const std::string path = RunLockPath();
    const int code = LockForRun(path);
    if (code == kFileOk) return true;
    if (code == kSharingViolation) {
        RefuseToStart("Another copy of this program is already working on these files.",
                      "Finish the budget work there first, then start again.");
    }
    if (FileExists(path) == kFileOk && !IsRegularFile(path)) {
        RefuseToStart(path + " is not a plain file (a link, perhaps).",
                      "Remove it, then start again; the program makes a new one.");
    }
    return false;
}

// A temporary copy of the sample is deleted when the program ends; one that is still
// there was left by a run that did not end, with the sample perhaps revised since:
// the sample is put back from it.
void RestoreLeftSample() {
    std::vector<std::string> names;
    if (ListDirectory(".", names) != kFileOk) return;
    for (const std::string& name : names) {
        if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix)) continue;
        const std::string base = name.substr(0, name.size() - kTempSuffix.size());
        if (base.size() > 8 || !IsSampleName(base) || !BudgetNameIsSafe(base)) continue;
        if (IsDirectory(name)) continue;
        if (CopyWithRetry(name, Path(run.budgetDirectory, base + ".BGT"))) DeleteFile(name);
    }
}

// The help file is read at start when the first display is on; the program can work
// without it.
void PrepareHelpAtStart() {
    const std::string programDirectory = TrimRight(run.programDirectory);
    if (programDirectory.starts_with("A:")) DeleteFile(Path(run.programDirectory, "GO.BAT"));
    ScreenStack(Stack::Put);
    SetCursor(0, 20);
    WriteText("Initializing a help facility:-", true);
    PrepareHelp();
    if (!help.helpReady) {
        const int row = CursorRow();
        UseColours(Role::Prompt);
        Chirp();
        WriteAt(row, 15, "Help facility not found.  Press any key to continue. ");
        const int column = CursorColumn();
        UseColours(Role::Message);
        WriteAt(row + 1, 23, "(This program can work without it.)");
        ShowCursorAt(row, column);
        WaitKey();
        UseColours(Role::Text, 0);
    }
    ScreenStack(Stack::Get);
}

}  // namespace

std::string RunLockPath() { return Path(run.registryDirectory, "REGISTRY.LCK"); }

CommandTail ParseCommandTail(std::string_view tail) {
    CommandTail result;
    size_t start = 0;
    int found = 0;
    bool endsAtLastTerminator = false;
    for (;;) {
        const size_t end = tail.find(kFieldEnd, start);
        if (end == std::string_view::npos) break;
        if (found < 4) result.fields[static_cast<size_t>(found)] = FieldText(tail.substr(start, end - start));
        ++found;
        start = end + 1;
        if (end + 1 == tail.size()) {
            endsAtLastTerminator = true;
            break;
        }
    }
    result.legal = found == 4 && endsAtLastTerminator;
    if (!result.legal) result.fields = {};
    return result;
}

bool StartUpPass() {
    if (!run.startedBefore) {
        const CommandTail tail = ParseCommandTail(program.commandTail);
        if (!tail.legal) IllegalCommandLine();
        run.registryDirectory = tail.fields[0];
        run.budgetDirectory = tail.fields[1];
        run.backupDirectory = tail.fields[2];
        run.programDirectory = tail.fields[3];
        const bool locked = TakeRunLock();
        if (locked) RemoveLeftTemporaryFiles();
        RestoreLeftSample();
        // Budgets made or changed elsewhere are listed, and kept changes are put back or
        // set aside, only by the copy that holds the lock; a version a restore set aside
        // becomes a budget of its own at once.
        if (locked) {
            ShowFolderNotices(SettleSharedFolder());
            OfferKeptChanges();
            ShowFolderNotices(SettleSharedFolder());
        }
    }
    UseColours(Role::Text);
    WriteAt(2, 20, "Looking for file REGISTRY.BGT.");
    // A registry that is there but cannot be read is treated as missing, so that the
    // recovery offers its backup instead of the program going on with default settings.
    const bool found = FileExists(RegistryPath()) == 0 && ReadRegistryHeader(OnScreen());
    if (found) {
        WriteAt(2, 49, ":- Found it.", true);
        LoadPrinterTable(registry.header[kDisplayByteOffset]);
        if (configuration.firstDisplay && !help.helpReady && !run.startedBefore) PrepareHelpAtStart();
    }
    run.startedBefore = true;
    return found;
}

void ProgramEntry(std::string_view commandTail) {
    program.commandTail = UpperCase(TrimLeft(commandTail));
    // Ending on a signal keeps the open budget's unsaved changes for the next start.
    platform.onEndingSignal = [](int) { KeepUnsavedChanges(); };
    StartWithSettingsOff();
    TitleAnimation();
    MainLoop();
}

}  // namespace zb
