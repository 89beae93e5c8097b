#include "graf/graf.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "util/screen.h"
#include "util/colours.h"

namespace zb {

namespace {

void ShowCannotNotice(std::string_view noticeEnding) {
    ClearBottomLine();
    UseColours(Role::Prompt);
    SetCursor(25, 1);
    Beep();
    WriteText("This computer cannot present budgets graphically. Press any key to " + std::string(noticeEnding), false);
    WaitKey();
}

}  // namespace

// A terminal that failed once keeps failing for the rest of the run, so a later request
// (after the user switched screen graphics on again) gets the notice, not a broken mode.
bool GraphicsTest(std::string_view noticeEnding) {
    if (presentations.testMade && presentations.testPassed) return true;
    const bool firstTest = !presentations.testMade;
    presentations.testMade = true;
    ScreenStack(Stack::Put);
    if (firstTest) presentations.testPassed = SetGraphicsMode();
    if (!presentations.testPassed) ShowCannotNotice(noticeEnding);
    SetTextMode();
    ScreenStack(Stack::Get);
    return presentations.testPassed;
}

}  // namespace zb
