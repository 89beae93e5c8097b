#include "main/program.h"

#include <vector>

#include "help/help.h"
#include "main/main_loop.h"
#include "main/title.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "print/printer_table.h"
#include "store/recovery.h"
#include "store/registry.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"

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
    SetColours(14, 0);
    Beep();
    WriteAt(10, 19, "Illegal command line. Press any key to quit.", true);
    SetColours(11, 0);
    WriteAt(12, 14, "This program must be started by program BUDGET.BAT and", true);
    WriteAt(13, 14, "BUDGET.BAT must be created by using program VSETUP.EXE.", true);
    WaitKey();
    ClearScreen();
    EndProgramAtOnce();
}

// Only one copy of the program may work on a registry at a time: the second says so.
void TakeRunLock() {
    if (LockForRun(RunLockPath()) != kSharingViolation) return;
    SetColours(7, 0);
    ClearScreen();
    SetColours(14, 0);
    Beep();
    WriteAt(10, 12, "Another copy of this program is already working on these files.", true);
    SetColours(11, 0);
    WriteAt(12, 14, "Finish the budget work there first, then start again.", true);
    WriteAt(14, 29, "Press any key to quit.");
    WaitKey();
    SetColours(7, 0);
    ClearScreen();
    EndProgramAtOnce();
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
        if (base.size() > 8 || base.find("AMPL") == std::string::npos || !BudgetNameIsSafe(base)) continue;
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
        SetColours(14, 0);
        Chirp();
        WriteAt(row, 15, "Help facility not found.  Press any key to continue. ");
        const int column = CursorColumn();
        SetColours(11, 0);
        WriteAt(row + 1, 23, "(This program can work without it.)");
        ShowCursorAt(row, column);
        WaitKey();
        SetColours(7, 0, 0);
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

void StartUpPass() {
    if (!run.startedBefore) {
        const CommandTail tail = ParseCommandTail(program.commandTail);
        if (!tail.legal) IllegalCommandLine();
        run.registryDirectory = tail.fields[0];
        run.budgetDirectory = tail.fields[1];
        run.backupDirectory = tail.fields[2];
        run.programDirectory = tail.fields[3];
        TakeRunLock();
        RestoreLeftSample();
        OfferKeptChanges();
    }
    SetColours(7, 0);
    WriteAt(2, 20, "Looking for file REGISTRY.BGT.");
    run.registryFound = false;
    // A registry that is there but cannot be read is treated as missing, so that the
    // recovery offers its backup instead of the program going on with default settings.
    if (FileExists(RegistryPath()) == 0 && ReadRegistryHeader()) {
        run.registryFound = true;
        WriteAt(2, 49, ":- Found it.", true);
        LoadPrinterTable(registry.header[kDisplayByteOffset]);
        if (configuration.firstDisplay && !help.helpReady && !run.startedBefore) PrepareHelpAtStart();
    }
    run.startedBefore = true;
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
