#include "filing/registry_screens.h"

#include <string>

#include "filing/screen_answers.h"
#include "store/registry.h"
#include "store/registry_rebuild.h"
#include "util/colours.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {

namespace {

void WriteLineAt(int column, std::string_view text) {
    TabTo(column);
    WriteText(text, true);
}

// Both registries gone: the budget files can give the list back. True when they did.
bool RebuiltFromBudgetFiles() {
    UseColours(Role::Text);
    const std::string folder = TrimRight(run.budgetDirectory);
    WriteLineAt(20, "Looking for budget files in " + (folder.empty() ? std::string("this folder") : folder) + ".");
    const int recovered = RebuildRegistry(OnScreen());
    if (recovered <= 0) return false;
    WriteLineAt(20, "");
    UseColours(Role::Message);
    WriteLineAt(20, "The registry is rebuilt: " + std::to_string(recovered) +
                        (recovered == 1 ? " budget" : " budgets") + " recovered.");
    TabTo(20);
    WriteText("Press any key to continue.", false);
    WaitKey();
    return true;
}

// The lines after "This is a serious fault.": what the user can do about it.
void WriteWhatCanBeDone(bool backupFound, bool registryThere) {
    UseColours(Role::Text);
    const std::string registryName = RegistryPath();
    const std::string backupName = RegistryBackupPath();
    std::string lines[3];
    if (backupFound) {
        lines[0] = "The registry lists your budgets. Start the program again and answer Y";
        lines[1] = "to restore it from " + backupName + ".";
        if (registryThere) lines[2] = "Move away the " + registryName + " that cannot be read first.";
    } else if (registryThere) {
        lines[0] = "Move away the " + registryName + " that cannot be read, then start again:";
        lines[1] = "the registry is rebuilt from the budget files in " +
                   (TrimRight(run.budgetDirectory).empty() ? std::string("this folder")
                                                           : TrimRight(run.budgetDirectory)) + ".";
    } else {
        lines[0] = "No budget file was found to rebuild the registry from. Put back";
        lines[1] = registryName + " or " + backupName + " from a copy of your own,";
        lines[2] = "or start with an empty data directory to begin afresh.";
    }
    for (const std::string& line : lines) WriteLineAt(8, line);
    WriteLineAt(8, "");
}

}  // namespace

bool RecoverRegistry() {
    const bool registryThere = FileExists(RegistryPath()) == kFileOk;
    UseColours(Role::Warning);
    // A registry that is there but cannot be read (a folder, no permission) is not
    // reported as missing.
    WriteAt(2, 49, registryThere ? ":- Cannot read it!" : ":- Cannot find it!", true);
    UseColours(Role::Text);
    WriteLineAt(20, "Looking for file REGISTRY.BAK.");
    bool backupFound = FileExists(RegistryBackupPath()) == kFileOk;
    if (!backupFound) {
        UseColours(Role::Warning);
        WriteAt(3, 49, ":- Cannot find it!", true);
        if (!registryThere && RebuiltFromBudgetFiles()) return true;
        UseColours(Role::Warning);
    } else {
        WriteAt(3, 49, ":- Found it.", true);
        WriteText("", true);
        UseColours(Role::Message);
        TabTo(20);
        WriteText("Restore the registry from its backup file? (Y/N) ", false);
        if (AskYesNo()) {
            CopyWithRetry(RegistryBackupPath(), RegistryPath());
            return true;
        }
        WriteText("", true);
    }
    Beep();
    WriteLineAt(29, "");
    WriteLineAt(29, "This is a serious fault.");
    WriteLineAt(29, "");
    WriteWhatCanBeDone(backupFound, registryThere);
    Beep();
    UseColours(Role::Message);
    TabTo(31);
    WriteText("Press any key to quit.", false);
    WaitKey();
    run.exitStatus = kExitFault;
    run.quitRequested = true;
    return false;
}

void ShowUnsafeNameNotice(std::string_view name) {
    ClearBottomLine();
    UseColours(Role::Warning);
    Beep();
    WriteAt(25, 1, "The registry name \"" + std::string(name) +
                       "\" cannot be used as a file name. Press any key.");
    WaitKey();
    ClearBottomLine();
}

bool RemoveFromRegistry(std::string_view name) {
    const RegistryChange removal = RemoveRegistryEntry(name, OnScreen());
    if (removal == RegistryChange::NotListed) {
        Beep();
        WriteAt(16, 9, "Unable to find the file in the registry. Press a key to abandon.");
        WaitKey();
    }
    return Changed(removal);
}

}  // namespace zb
