#include "main/main_loop.h"

#include "main/program.h"
#include "menus/menu.h"
#include "main/menu_loops.h"
#include "platform/platform.h"
#include "filing/budget_storage.h"
#include "filing/registry_screens.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

void WriteNoticeLine() {
    UseColours(Role::Text);
    WriteAt(25, 7, NoticeLine());
}

}  // namespace

std::string NoticeLine() {
    return "zbudget " ZB_VERSION ": every expense of the year planned, week by week.";
}

std::string GreetingLine() { return Cp437("\u2261\u2261 Thank you, and plan well! \u2261\u2261"); }

void MainLoop() {
    while (!run.quitRequested) {
        bool registryRestored = false;
        ShowTitleLine();
        WriteNoticeLine();
        ScreenStack(Stack::Put);
        if (StartUpPass()) {
            ScreenStack(Stack::Get);
            RecolourTitleLine();
            MainMenuLoop();
            ResetBudget();
        } else {
            registryRestored = RecoverRegistry();
            ScreenStack(Stack::Get);
        }
        if (!registryRestored && !run.quitRequested) QuitStep();
    }
    UseColours(Role::Text);
    ClearScreen();
}

void QuitStep() {
    ShowTitleLine();
    WriteNoticeLine();
    UseColours(Role::Greeting);
    WriteAt(9, 25, GreetingLine());
    UseColours(Role::Prompt);
    WriteAt(17, 29, "Quit for sure? (Y/N): ");
    Chirp();
    if (!AskYesNo()) {
        ResetMenus();
        return;
    }
    if (!run.sampleTempName.empty()) {
        UseColours(Role::Text);
        WriteAt(17, 27, "RESTORING THE SAMPLE FILE.");
        if (CopyWithRetry(run.sampleTempName, run.samplePath)) {
            DeleteFile(run.sampleTempName);
        } else {
            UseColours(Role::Fault);
            SetCursor(16, 8);
            Beep();
            WriteText("Unable to restore file " + run.samplePath + " from its temporary file.", true);
            UseColours(Role::Message);
            // A temporary copy still there is put back by the next start.
            const std::string advice = FileExists(run.sampleTempName) == kFileOk
                                           ? "Its copy " + run.sampleTempName + " is kept and put back at the next start."
                                           : "The sample stays as it is now; no other budget is affected.";
            WriteAt(17, 41 - static_cast<int>(advice.size()) / 2, advice, true);
            UseColours(Role::Prompt);
            WriteAt(19, 28, "Press any key to quit.");
            WaitKey();
        }
        run.sampleTempName.clear();
    }
    run.quitRequested = true;
}

}  // namespace zb
