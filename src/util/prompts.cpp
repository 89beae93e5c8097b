#include "util/prompts.h"

#include <string>

#include "platform/platform.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"
#include "util/fileutil.h"

namespace zb {

namespace {

constexpr std::string_view kTitleText = "    A 52-WEEK ZERO-BASE BUDGETS FACILITY.   ";
constexpr int kTitleColumn = 18;

}  // namespace

void ShowTitleLine() {
    UseColours(Role::Text, 0);
    ClearScreen();
    SetCursor(1, kTitleColumn);
    UseColours(Role::TitleBar);
    WriteText(kTitleText, true);
}

void RecolourTitleLine() {
    const int foreground = platform.foreground;
    const int background = platform.background;
    UseColours(Role::TitleBar);
    const uint8_t attribute = CurrentAttribute();
    SetColours(foreground, background);
    for (int i = 0; i < static_cast<int>(kTitleText.size()); ++i) {
        const int column = kTitleColumn + i;
        PutCell(1, column, static_cast<uint8_t>(ScreenCharAt(1, column, CellPart::Character)), attribute);
    }
}

void DrawFrame(int top, int left, int bottom, int right) {
    static const std::string topLeft = Cp437("╔"), topRight = Cp437("╗"), bottomLeft = Cp437("╚"),
                             bottomRight = Cp437("╝"), horizontal = Cp437("═"), vertical = Cp437("║");
    const int width = right - left - 1;
    std::string bar;
    for (int i = 0; i < width; ++i) bar += horizontal;
    HideCursor();
    WriteAt(top, left, topLeft + bar + topRight);
    for (int row = top + 1; row < bottom; ++row) {
        WriteAt(row, left, vertical + std::string(static_cast<size_t>(std::max(width, 0)), ' ') + vertical);
    }
    WriteAt(bottom, left, bottomLeft + bar + bottomRight);
}

bool AskYesNo() {
    const int row = CursorRow();
    const int column = CursorColumn();
    Chirp();
    for (;;) {
        ShowCursorAt(row, column);
        const Key pressed = WaitKey();
        if (pressed.Ordinary()) {
            char key = UpperCase(pressed.text)[0];
            if (key == 'Y' || key == 'N') {
                HideCursor();
                return key == 'Y';
            }
        }
        HideCursor();
        if (row < 25) WriteAt(row, column, pressed.text, true);
        Chirp();
        WriteAt(row, column, "  ");
    }
}

void RetryPrompt(std::string_view message, bool& ignored) {
    ClearBottomLine();
    Beep();
    for (;;) {
        UseColours(Role::Warning);
        WriteAt(25, 1, message);
        const Key pressed = WaitKey();
        char key = pressed.Ordinary() ? UpperCase(pressed.text)[0] : '\0';
        ClearBottomLine();
        if (key == 'R') return;
        if (key == 'I') {
            ignored = true;
            return;
        }
        if (key == 'Q') {
            UseColours(Role::Prompt);
            SetCursor(25, 1);
            Beep();
            WriteText("Quit for sure? (Y/N) ", false);
            bool quit = AskYesNo();
            if (quit) {
                UseColours(Role::Text);
                ClearScreen();
                EndProgramAtOnce(kExitFault);
            }
            ClearBottomLine();
            return;
        }
        Chirp();
    }
}

void EndProgramAtOnce(int exitStatus) {
    run.exitStatus = exitStatus;
    EndProcess(exitStatus);
}

bool CopyWithRetry(std::string_view source, std::string_view destination) {
    for (;;) {
        int code = CopyFile(source, destination);
        if (code == kFileOk) return true;
        bool ignored = false;
        RetryPrompt(CopyRetryMessage(source, destination, code), ignored);
        if (ignored) return false;
    }
}

}  // namespace zb
