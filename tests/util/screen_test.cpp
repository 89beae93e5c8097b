#include "util/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/headless.h"
#include "util/config.h"

namespace zb {
namespace {

using test::Headless;

TEST(ScreenStack, SixthSaveReplacesFifthAndEmptyStackShowsFirst) {
    Headless h;
    for (char mark = '1'; mark <= '6'; ++mark) {
        WriteAt(1, 1, std::string(1, mark));
        ScreenStack(Stack::Put);
    }
    std::string shown;
    for (int i = 0; i < 6; ++i) {
        ScreenStack(Stack::Get);
        shown += h.Text(1, 1, 1);
    }
    EXPECT_EQ(shown, "643211");
}

TEST(WaitKey, ExtendedAndOrdinaryKeysShareCodes) {
    Headless h;
    h.Keys({test::FKey(5), "?"});
    const Key f5 = WaitKey();
    EXPECT_TRUE(f5.IsScan(scan::kF5));
    EXPECT_FALSE(f5.IsOrdinary(63));
    EXPECT_EQ(f5.text, test::FKey(5));
    const Key question = WaitKey();
    EXPECT_TRUE(question.IsOrdinary(63));
    EXPECT_FALSE(question.IsScan(scan::kF5));
    EXPECT_EQ(question.text, "?");
}

TEST(WaitKey, KeyScriptByName) {
    Headless h;
    h.Press("F5 Enter Down y");
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        seen += std::to_string(WaitKey().code) + " ";
    }
    EXPECT_EQ(seen, "63 13 80 121 ");
}

// Keys of a burst are all taken, however the program paused between them; only keys
// that arrived while it was visibly busy (a delay, a long computation) are dropped.
TEST(WaitKey, TakesEveryKeyOfABurstAndDropsKeysPressedWhileBusy) {
    struct Case {
        const char* what;
        std::function<void(Headless&)> script;
        bool delayAfterFirst;  // a delay after the first key is taken
        std::string taken;
    };
    const std::vector<Case> cases = {
        {"a pasted text", [](Headless& h) { h.Burst("Pasted"); }, false, "Pasted"},
        {"a burst typed before a delay", [](Headless& h) { h.Burst("2027"); }, true, "2027"},
        {"a key during the delay", [](Headless& h) { h.Keys({"a"}); h.TypedAhead("x"); h.Keys({"b", "c"}); },
         true, "abc"},
        {"keys during a long computation", [](Headless& h) {
             h.Keys({"a"}); h.TypedAhead("x"); h.TypedAhead("y"); h.Keys({"b", "c"}); }, false, "abc"},
        {"a burst after the delay", [](Headless& h) { h.Keys({"a"}); h.TypedAhead("x"); h.Burst("bc"); },
         true, "abc"},
    };
    for (const Case& c : cases) {
        Headless h;
        c.script(h);
        std::string taken;
        h.Run([&] {
            for (int i = 0;; ++i) {
                taken += WaitKey().text;
                if (i == 0 && c.delayAfterFirst) Delay(0.5);
            }
        });
        EXPECT_EQ(taken, c.taken) << c.what;
    }
}

TEST(Chirp, SoundAndPauseFollowTheSetting) {
    Headless h;
    double start = SecondsSinceMidnight();
    configuration.alertChirp = false;
    Chirp();
    EXPECT_NEAR(SecondsSinceMidnight() - start, 0.2, 1e-9);
    EXPECT_EQ(platform.tuneCount, 0);
    configuration.alertChirp = true;
    start = SecondsSinceMidnight();
    Chirp();
    EXPECT_NEAR(SecondsSinceMidnight() - start, 0.1, 1e-9);
    EXPECT_EQ(platform.tuneCount, 1);
    EXPECT_EQ(platform.lastTune, "MS o2 T240 L64 F G");
}

TEST(Delay, NegativeSecondsLastTheirAbsoluteValueAcrossMidnight) {
    Headless h;
    platform.virtualSeconds = 86399.5;
    Delay(-1.2);
    EXPECT_NEAR(SecondsSinceMidnight(), 0.7, 1e-6);
    EXPECT_EQ(platform.virtualDayOffset, 1);
}

TEST(ClearBottomLine, BlanksSeventyNineColumnsInGreyOnBlack) {
    Headless h;
    WriteAt(25, 1, std::string(80, 'x'));
    SetColours(14, 1);
    ClearBottomLine();
    EXPECT_EQ(h.Row(25), std::string(79, ' ') + "x");
    EXPECT_EQ(h.Attribute(25, 1), 0x07);
    EXPECT_EQ(CursorRow(), 25);
}

// A write that reaches column 80 stays on its row; one that passes it goes on at column 1
// of the next row, except on row 25, where the page never scrolls.
TEST(WriteText, WrapsPastColumnEightyAndNeverScrolls) {
    struct Case {
        int row, column, length;
        int endRow, endColumn;
        std::string nextRowStart;  // the first 3 cells of the following row
    } cases[] = {
        {3, 71, 10, 3, 80, "   "},
        {3, 72, 10, 4, 2, "x  "},
        {3, 1, 83, 4, 4, "xxx"},
        {25, 75, 8, 25, 3, ""},
    };
    for (const Case& c : cases) {
        Headless h;
        SetCursor(c.row, c.column);
        WriteText(std::string(static_cast<size_t>(c.length), 'x'), false);
        EXPECT_EQ(CursorRow(), c.endRow) << c.column << "+" << c.length;
        EXPECT_EQ(CursorColumn(), c.endColumn) << c.column << "+" << c.length;
        if (c.row < 25) EXPECT_EQ(h.Text(c.row + 1, 1, 3), c.nextRowStart);
        else EXPECT_EQ(h.Text(25, 1, 3), "xx ");  // the rest went over the start of row 25
        EXPECT_EQ(h.Text(c.row, 80, 1), "x");
    }
}

}  // namespace
}  // namespace zb
