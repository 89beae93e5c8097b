/*
 * Drives the yes/no and retry prompts with scripted keys on a Headless screen, and checks the
 * frame and title drawing there too. A prompt test queues its keys first, calls the prompt inside
 * Run, then compares how the run ended with the page text, cell attributes and the sound counts
 * kept in the shared platform object. Where the moment matters, a hook on atKeyWait samples the
 * screen while the prompt waits, because the final page no longer shows it.
 */
#include "util/prompts.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

// The third case refuses x, Enter, F5 and Esc before n is taken, so four refusals and the opening
// chirp make 5. The sound setting is switched on because a silent chirp plays no tune to count.
TEST(AskYesNo, TakesEitherCaseAndChirpsAtEveryOtherKey) {
    struct Case {
        std::vector<std::string> keys;
        bool answer;
        int chirps;  // the opening chirp and one for each refused key
    } cases[] = {
        {{"y"}, true, 1},
        {{"N"}, false, 1},
        {{"x", test::kEnter, test::FKey(5), test::kEsc, "n"}, false, 5},
        {{"Y"}, true, 1},
    };
    for (const Case& c : cases) {
        Headless h;
        configuration.alertChirp = true;
        h.Keys(c.keys);
        WriteAt(10, 5, "Sure? ");
        bool answer = false;
        ASSERT_EQ(h.Run([&] { answer = AskYesNo(); }), RunEnd::Returned);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(platform.tuneCount, c.chirps);
        EXPECT_EQ(h.Text(10, 5, 8), "Sure?   ");  // the answer is not written; refused keys are blanked
        EXPECT_FALSE(platform.cursorVisible);
    }
}

// The six characters of the question run from column 20 to 25, which leaves the cursor at column
// 26. The refused q must leave it there, so both waits expect the same position.
TEST(AskYesNo, AsksAtTheCursorAndShowsNoRefusedKeyOnTheBottomLine) {
    Headless h;
    h.Press("q y");
    SetCursor(25, 20);
    WriteText("Quit? ", false);
    std::vector<std::string> bottomAtWaits;
    h.atKeyWait = [&] {
        EXPECT_TRUE(platform.cursorVisible);
        EXPECT_EQ(CursorRow(), 25);
        EXPECT_EQ(CursorColumn(), 26);
        bottomAtWaits.push_back(h.Row(25));
    };
    ASSERT_EQ(h.Run([] { EXPECT_TRUE(AskYesNo()); }), RunEnd::Returned);
    ASSERT_EQ(bottomAtWaits.size(), 2u);
    EXPECT_EQ(bottomAtWaits[1], bottomAtWaits[0]);  // the q never reached row 25
    // Had the page scrolled, the question would now stand in row 24.
    EXPECT_EQ(h.Row(24), std::string(80, ' '));     // and nothing scrolled up
}

// Runs a retry prompt on the given keys; returns how it ended and the ignored flag.
RunEnd RunRetry(Headless& h, const std::string& keys, bool& ignored) {
    h.Press(keys);
    // Cleared here whatever the caller held, so a true afterwards can only come from the prompt.
    ignored = false;
    return h.Run([&] { RetryPrompt("Unable to copy B:X. <R>:Retry  <I>:Ignore  <Q>:Quit", ignored); });
}

// Declining to quit counts a second beep, and the quit question adds its own opening chirp. In the
// last case the refused x adds one more, giving 2 chirps.
TEST(RetryPrompt, RetryIgnoreAndDeclinedQuit) {
    struct Case {
        const char* keys;
        bool ignored;
        int beeps;
        int chirps;
    } cases[] = {
        {"r", false, 1, 0},
        {"I", true, 1, 0},
        {"x F1 Enter R", false, 1, 3},  // other keys, ordinary or extended, chirp and ask again
        {"q n", false, 2, 1},           // quit declined: the caller tries again
        {"Q x N", false, 2, 2},
    };
    for (const Case& c : cases) {
        Headless h;
        bool ignored = true;
        ASSERT_EQ(RunRetry(h, c.keys, ignored), RunEnd::Returned) << c.keys;
        EXPECT_EQ(ignored, c.ignored) << c.keys;
        EXPECT_EQ(platform.beepCount, c.beeps) << c.keys;
        EXPECT_EQ(platform.tuneCount, c.chirps) << c.keys;
        EXPECT_EQ(h.Row(25), std::string(80, ' ')) << c.keys;
    }
}

TEST(RetryPrompt, ShowsTheMessageInRedAndTheQuitQuestionInYellow) {
    Headless h;
    h.Press("x q n");
    std::vector<int> colours;
    h.atKeyWait = [&] { colours.push_back(h.Attribute(25, 1)); };
    bool ignored = false;
    // The keys were queued above, so RunRetry is given none.
    ASSERT_EQ(RunRetry(h, "", ignored), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 3u);
    const std::string message = "Unable to copy B:X. <R>:Retry  <I>:Ignore  <Q>:Quit";
    for (int wait = 0; wait < 2; ++wait) {
        // A page holds 80 characters and a line end per row, so row 25 starts at 24 * 81 = 1944.
        EXPECT_EQ(h.pagesAtWaits[static_cast<size_t>(wait)].substr(24 * 81, message.size()), message);
    }
    const std::string question = "Quit for sure? (Y/N) ";
    // The question has 21 characters and the message 51, so comparing all 80 cells also proves
    // that the tail of the message was wiped.
    EXPECT_EQ(h.pagesAtWaits[2].substr(24 * 81, 80), question + std::string(80 - question.size(), ' '));
    EXPECT_EQ(colours, (std::vector<int>{0x0C, 0x0C, 0x0E}));
}

TEST(RetryPrompt, ConfirmedQuitClearsTheScreenAndEndsAtOnce) {
    Headless h;
    WriteAt(5, 5, "something on the screen");
    bool ignored = false;
    EXPECT_EQ(RunRetry(h, "q Y", ignored), RunEnd::ProgramEnded);
    std::string blank;
    for (int row = 0; row < kScreenRows; ++row) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ(h.Page(), blank);
    EXPECT_EQ(h.Attribute(5, 5), 0x07);
}

TEST(DrawFrame, InnerWidthAndRowsAndItClearsItsInside) {
    Headless h;
    // The x field reaches past the frame on all four sides, so drawing outside rows 4 to 7 or
    // columns 33 to 48 would show.
    for (int row = 3; row <= 8; ++row) WriteAt(row, 30, std::string(22, 'x'));
    DrawFrame(4, 33, 7, 48);
    EXPECT_EQ(h.Text(4, 33, 16), "╔══════════════╗");
    EXPECT_EQ(h.Text(5, 33, 16), "║              ║");
    EXPECT_EQ(h.Text(6, 33, 16), "║              ║");
    EXPECT_EQ(h.Text(7, 33, 16), "╚══════════════╝");
    EXPECT_EQ(h.Text(8, 33, 16), std::string(16, 'x'));
    EXPECT_EQ(h.Text(5, 32, 1), "x");
}

TEST(ShowTitleLine, ClearsAndWritesTheTitleAtColumnEighteen) {
    Headless h;
    configuration.fieldBackground = 1;
    WriteAt(10, 1, "old");
    ShowTitleLine();
    EXPECT_EQ(h.Text(1, 18, 44), "    A 52-WEEK ZERO-BASE BUDGETS FACILITY.   ");
    EXPECT_EQ(h.Attribute(1, 18), 0x78);  // 8 on 7 in colour
    EXPECT_EQ(h.Text(10, 1, 3), "   ");
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorColumn(), 1);
}

}  // namespace
}  // namespace zb
