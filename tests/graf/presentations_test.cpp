#include "graf/graf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "model/model.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"
#include "support/budget_fixture.h"
#include "support/framebuffer.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using test::TestItem;

// A household's year: rent and a loan every month, insurance each quarter, a yearly
// tax bill, a school term, a holiday saved for and the weekly shopping.
const std::vector<TestItem> kHousehold = {
    {RECUR, "Rent", 12, 2, 0, 95000.0f},    {RECUR, "Car loan", 12, 3, 0, 31000.0f},
    {RECUR, "Insurance", 4, 6, 0, 42000.0f}, {RECUR, "Property tax", 1, 40, 0, 180000.0f},
    {TERM, "School", 10, 10, 30, 12000.0f},  {RECUR, "Holiday", 1, 30, 0, 250000.0f},
    {RECUR, "Groceries", 52, 1, 0, 16000.0f},
};
constexpr int k52Weeks = 2027, k53Weeks = 2025;

// The characters the graphics screen shows at a place of its text grid (blank where none).
std::string Grid(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const uint8_t ch = graphicsFrame.text[static_cast<size_t>((row - 1) * 80 + c - 1)];
        text += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return Utf8FromCp437(text);
}

// The household budget computed, and at every key wait of the presentations a record
// of the framebuffer; `tweak` may change the week table before the pictures are drawn.
struct Pictures {
    Headless h;
    std::vector<uint64_t> hashes;
    std::vector<uint64_t> graphHashes;  // the pixel rows from the file name's row down
    std::vector<std::string> texts;
    std::function<void()> atWait;
    explicit Pictures(int year, const std::function<void()>& tweak = nullptr) {
        test::OpenTestBudget(year, kHousehold);
        ComputeBudget();
        if (tweak) tweak();
        h.atKeyWait = [this] {
            EXPECT_TRUE(graphicsFrame.active);
            hashes.push_back(test::FramebufferHash());
            graphHashes.push_back(test::FramebufferHash(80, 199));
            texts.push_back(test::FramebufferText());
            test::DumpFramebuffer("household_" + std::to_string(budget.weeks) + "_" + std::to_string(hashes.size()));
            if (atWait) atWait();
        };
    }
    void Run(std::string_view keys) {
        h.Press(keys);
        ASSERT_EQ(h.Run(GraphicPresentations), RunEnd::Returned);
        EXPECT_FALSE(graphicsFrame.active) << "the presentations return in text mode";
    }
};

TEST(GraphicsScale, TopRoundedUpToTwoDigitsAndLabelTemplates) {
    struct Case {
        int64_t top, scaleTop;
        bool wholeDollars;
    } cases[] = {
        {0, 10, false},     {10, 10, false},     {57, 57, false},       {999, 1000, false},
        {1000, 1000, false}, {1001, 1100, false}, {1234, 1300, false},  {9999, 10000, false},
        {10000, 10000, true}, {123456, 130000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleTopFor(c.top), c.scaleTop) << c.top;
        const LabelTemplates labels = LabelTemplatesFor(c.top);
        EXPECT_EQ(labels.top, c.wholeDollars ? "$$#####," : " $$##.##") << c.top;
        EXPECT_EQ(labels.scale, c.wholeDollars ? "  ##,###" : "   ##.##") << c.top;
    }
}

// The graphs' scale top: up to two significant digits, the same as the logarithm gave.
TEST(GraphicsScale, TopsAsTheLogarithmOfTheirDigitsGaveThem) {
    auto byLogarithm = [](int64_t top) -> int64_t {
        if (top <= 10) return 10;
        const int digits = static_cast<int>(std::log(static_cast<double>(top)) / std::log(10.0)) + 1;
        int64_t unit = 1;
        for (int i = 2; i < digits; ++i) unit *= 10;
        return (top + unit - 1) / unit * unit;
    };
    std::vector<int64_t> tops;
    for (int64_t power = 1; power <= 1000000000000LL; power *= 10) {
        for (int64_t near = -3; near <= 3; ++near) tops.push_back(power + near);
    }
    std::mt19937_64 random(5);
    for (int i = 0; i < 200000; ++i) tops.push_back(static_cast<int64_t>(random() % 100000000000ULL));
    for (int64_t top : tops) ASSERT_EQ(ScaleTopFor(top), byLogarithm(top)) << top;
}

TEST(GraphicsScale, EndBalancesAndIncomeRaiseTheTopOnlyPastTheScale) {
    struct Case {
        float begin, expenses, end;  // of the last week; every other week is 0
        int64_t top;
    } cases[] = {
        {1234.4f, 100.0f, 1200.0f, 1234},   // the begin balance and expenses set it
        {1234.0f, 0.0f, 1290.0f, 1234},     // an end balance under the scale's top changes nothing
        {1234.0f, 0.0f, 5000.4f, 5000},     // above it: drawn through the texts otherwise
        {100.0f, 1000.0f, 950.0f, 1850},    // the expected income: 950 + 1000 - 100
    };
    for (const Case& c : cases) {
        budget = Budget{};
        budget.weeks = 52;
        budget.weekTable[52] = {"DEC 26", c.begin, c.expenses, c.end, 0.0f};
        EXPECT_EQ(TopOfBudget(), c.top) << c.end;
    }
    budget = Budget{};
}

TEST(GraphicPresentations, OverviewAndQuartersOf52And53WeekYears) {
    struct Case {
        int year;
        std::vector<uint64_t> hashes;  // overview, then the four quarters
    } cases[] = {
        {k52Weeks,
         {0x739627da46ffe5d1ull, 0xfb51c754a60249ddull, 0xde8438621fdacbacull, 0xd56325f1a9fdc738ull,
          0x645631aa486009aeull}},
        {k53Weeks,
         {0xd29e224fbda018ffull, 0x8e7f7b6a53c4a117ull, 0x1c482549728c9e48ull, 0x278e31530ae32e8cull,
          0x8e5983b5bc872b30ull}},
    };
    for (const Case& c : cases) {
        Pictures p(c.year);
        p.Run("F2 F2 F2 F2 F5");
        EXPECT_EQ(p.hashes, c.hashes) << c.year << ": look at the pictures with ZB_FRAME_DIR set";
        if (c.year == k52Weeks) test::ExpectPageMatchesGolden(p.texts[0], "graphics_overview_52.txt");
    }
}

// The overview's menu, the quarters in turn, back, the hidden menu, the help and the
// chirp for every key the menus do not know.
TEST(GraphicPresentations, MenuKeys) {
    Pictures p(k52Weeks);
    std::vector<std::string> seen;
    p.atWait = [&] {
        seen.push_back(TrimRight(Grid(11, 1, 40)) + "|" + TrimRight(Grid(5, 1, 30)) + "|" + TrimRight(Grid(1, 1, 42)) +
                       "|" + TrimRight(Grid(25, 1, 42)));
    };
    SetCursor(3, 3);
    WriteText("the text page", false);
    const std::string page = p.h.Page();
    const int tunes = platform.tuneCount;
    p.Run("x Up F3 F2 F6 F2 F2 F2 F2 F4 F10 y F1 z Esc");
    const std::string overview = "        2027 BUDGET OVERVIEW.|   F2: Plot quarterly graphs.||";
    const std::string help = "|To keep a picture of this screen, press|Press any key to exit Help.";
    const std::vector<std::string> expected = {
        overview, overview, overview, overview,
        "          1st QUARTER2027.|   F2: Plot the 2nd QUARTER.||",
        "          1st QUARTER2027.|   F2: Plot the 2nd QUARTER.||",
        "          2nd QUARTER2027.|   F2: Plot the 3rd QUARTER.||",
        "          3rd QUARTER2027.|   F2: Plot the 4th QUARTER.||",
        "          4th QUARTER2027.|   F2: Plot the 1st QUARTER.||",
        "          1st QUARTER2027.|   F2: Plot the 2nd QUARTER.||",
        overview,
        "        2027 BUDGET OVERVIEW.|||",  // F10: the menu is gone until the next key
        overview,
        "        2027 BUDGET OVERVIEW.|Open or print that file with a" + help,
        overview,
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(platform.tuneCount - tunes, 4) << "x, Up, F3 and F6 chirp";
    EXPECT_EQ(p.h.Page(), page) << "the text page comes back as it was";
    EXPECT_FALSE(presentations.quarterMode) << "the next visit starts with the overview";
    ASSERT_EQ(p.hashes.size(), expected.size());
    EXPECT_EQ(p.hashes[12], p.hashes[10]) << "the menu shown again after F10 is the same picture";
    EXPECT_EQ(p.hashes[14], p.hashes[10]) << "the help leaves nothing behind";
    // The chirps moved the clock on: the key's sample lines are new, the graph is not.
    EXPECT_NE(p.hashes[10], p.hashes[0]);
    EXPECT_EQ(p.graphHashes[10], p.graphHashes[0]);
}

TEST(GraphicPresentations, ExpectedIncomeMarksAndTheKey) {
    Pictures p(k52Weeks);
    std::vector<std::string> rows, keySample;
    int marks = 0, haloed = 0;
    p.atWait = [&] {
        rows.push_back(Grid(6, 46, 13) + "|" + TrimRight(Grid(8, 1, 32)));
        keySample.push_back(test::PixelRows(474, 41, 478, 45));
        if (rows.size() != 3) return;  // the first F8
        for (int w = 1; w <= 13; ++w) {  // the marks of the first quarter
            const WeekPlot& plot = presentations.weekPlot[static_cast<size_t>(w)];
            const int iy = plot.yEnd + plot.yExpenses - plot.yBegin;
            if (iy == plot.yExpenses) continue;
            ++marks;
            const bool dash = graphicsFrame.Lit(plot.xQuarter - 1, iy) && graphicsFrame.Lit(plot.xQuarter, iy) &&
                              graphicsFrame.Lit(plot.xQuarter + 1, iy);
            const bool halo = !graphicsFrame.Lit(plot.xQuarter - 2, iy) && !graphicsFrame.Lit(plot.xQuarter + 2, iy) &&
                              !graphicsFrame.Lit(plot.xQuarter, iy - 1) && !graphicsFrame.Lit(plot.xQuarter, iy + 1);
            haloed += dash && halo ? 1 : 0;
        }
    };
    p.Run("F2 F8 F8 F2 F5");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], "Income - - -►|") << "the F8 line leaves the menu";
    EXPECT_GT(marks, 0);
    EXPECT_EQ(haloed, marks) << "each income mark is a lit dash in a dark ring";
    EXPECT_EQ(p.hashes[2], p.hashes[3]) << "F8 twice draws the same marks";
    EXPECT_EQ(rows[4], "             |   F8: Show expected income.") << "F2 takes the income out of the key";
    EXPECT_EQ(keySample[2], "..#..\n.....\n.###.\n.....\n..#..\n") << "the sample mark on the key line";
    EXPECT_EQ(keySample[4], keySample[1]) << "the key's line is whole again";
}

// A week 1 that begins at or below zero: the ground dots fill under the curve as for
// a week 1 at zero, neither above it nor nowhere.
TEST(GraphicPresentations, GroundDotsStayUnderTheCurveWhenTheYearBeginsBelowZero) {
    std::vector<uint64_t> pastWeek1;  // the pixels right of week 2's line
    for (float begin : {0.0f, -400.0f, -60000.0f}) {
        Pictures p(k52Weeks, [begin] { budget.weekTable[1].beginBalance = begin; });
        int groundDots = 0;
        p.atWait = [&] {
            pastWeek1.push_back(0);
            uint64_t& hash = pastWeek1.back();
            for (int y = 80; y < 200; ++y) {
                for (int x = 91; x < 640; ++x) hash = hash * 31 + (graphicsFrame.Lit(x, y) ? 1 : 0);
            }
            for (int x = 300; x < 310; ++x) groundDots += graphicsFrame.Lit(x, 163) ? 1 : 0;
        };
        p.Run("F5");
        EXPECT_GT(groundDots, 0) << begin;
    }
    ASSERT_EQ(pastWeek1.size(), 3u);
    EXPECT_EQ(pastWeek1[1], pastWeek1[0]);
    EXPECT_EQ(pastWeek1[2], pastWeek1[0]);
}

TEST(GraphicPresentations, ABalanceFarBelowZeroOnATinyScale) {
    Pictures p(k52Weeks, [] {
        for (int w = 1; w <= 52; ++w) budget.weekTable[static_cast<size_t>(w)] = {"JAN  3", 0.0f, 5.0f, 0.0f, 0.0f};
        budget.weekTable[1].beginBalance = -3.0e10f;
        budget.weekTable[1].endBalance = -3.0e10f;
    });
    p.Run("F2 F8 F5");
    EXPECT_EQ(presentations.scaleTop, 10);
    EXPECT_EQ(PlotY(-3.0e10), 1170) << "held below the screen";
    EXPECT_EQ(p.hashes.size(), 3u);
}

TEST(GraphicPresentations, TheCurveIsWholeWhereTheDottedWeekLinesMeetIt) {
    Pictures p(k52Weeks);
    std::vector<int> broken;
    p.atWait = [&] {
        for (int w = 2; w <= 51; ++w) {
            const WeekPlot& plot = presentations.weekPlot[static_cast<size_t>(w)];
            if (!graphicsFrame.Lit(plot.xOverview, plot.yBegin)) broken.push_back(w);
        }
    };
    p.Run("F5");
    EXPECT_EQ(broken, std::vector<int>{});
}

// A last end balance above the scale raises it: the boxes stay under the file name.
TEST(GraphicPresentations, TheScaleHoldsTheLastEndBalance) {
    Pictures p(k52Weeks, [] { budget.weekTable[52].endBalance = 900000.0f; });
    std::vector<std::string> fileRow;
    int litAboveScale = 0;
    p.atWait = [&] {
        fileRow.push_back(Grid(11, 58, 13));
        for (int x = 76; x < presentations.xRight; ++x) litAboveScale += graphicsFrame.Lit(x, 89) ? 1 : 0;
    };
    p.Run("F2 F2 F2 F2 F5");
    EXPECT_EQ(presentations.scaleTop, 900000);
    EXPECT_EQ(fileRow.back(), "File TEST.BGT");
    EXPECT_EQ(litAboveScale, 0);
}

// The fourth quarter of a 53-week year ends with week 53's box at x 611, and the other
// quarters' dashed lines run on to the right axis at x 635.
TEST(GraphicPresentations, FiftyThreeWeekYearReachesTheRightAxis) {
    Pictures p(k53Weeks);
    std::vector<bool> lineNearAxis;
    std::string week53;
    p.atWait = [&] {
        bool lit = false;
        for (int x = 625; x < 635; ++x) {
            for (int y = 92; y <= 170; ++y) lit = lit || graphicsFrame.Lit(x, y);
        }
        lineNearAxis.push_back(lit);
        const WeekPlot& plot = presentations.weekPlot[53];
        week53 = Grid(23, 77, 2) + (graphicsFrame.Lit(603, plot.yBegin) && graphicsFrame.Lit(619, plot.yBegin) ? " box" : "");
    };
    p.Run("F2 F2 F2 F2 F5");
    EXPECT_EQ(lineNearAxis, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(week53, "53 box");
}

TEST(GraphicsTest, PassesOrShowsTheNoticeEveryTimeAfterFailing) {
    {
        Headless h;
        EXPECT_TRUE(GraphicsTest("withdraw."));
        EXPECT_FALSE(graphicsFrame.active);
        EXPECT_TRUE(h.pagesAtWaits.empty());
    }
    Headless h;
    graphicsDevice.headlessUnavailable = true;
    SetCursor(25, 1);
    WriteText("bottom line", false);
    std::vector<std::string> notices;
    h.atKeyWait = [&] { notices.push_back(TrimRight(h.Row(25)) + "|" + std::to_string(h.Foreground(25, 1))); };
    h.Press("x y");
    bool first = true, later = true;
    h.Run([&] {
        first = GraphicsTest("withdraw.");
        graphicsDevice.headlessUnavailable = false;  // the outcome is kept for the run
        later = GraphicsTest("continue.");
    });
    EXPECT_FALSE(first);
    EXPECT_FALSE(later);
    const std::string notice = "This computer cannot present budgets graphically. Press any key to ";
    EXPECT_EQ(notices, (std::vector<std::string>{notice + "withdraw.|14", notice + "continue.|14"}));
    EXPECT_EQ(platform.beepCount, 2);
    EXPECT_EQ(TrimRight(h.Row(25)), "bottom line") << "the screen is put back";
}

// F9 saves the picture and the bottom line says where, or that it could not.
TEST(GraphicPresentations, F9SavesThePictureAndSaysWhere) {
    Pictures p(k52Weeks);
    std::vector<std::string> bottom;
    p.atWait = [&] { bottom.push_back(TrimRight(Grid(25, 1, 79))); };
    p.Run("F9 x F5");
    ASSERT_EQ(bottom.size(), 3u);
    const std::string saved = "Picture saved as ";
    if (bottom[1].rfind(saved, 0) == 0) {
        const std::string path = bottom[1].substr(saved.size(), bottom[1].size() - saved.size() - 1);
        EXPECT_EQ(path.rfind("PRINTS/TEST-", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::exists(p.h.dir / path)) << path;
    } else {
        EXPECT_EQ(bottom[1], "The picture could not be saved.");
    }
    EXPECT_EQ(bottom[2], "") << "the next key takes the notice away";
    EXPECT_EQ(p.hashes[2], p.hashes[0]) << "and the menu is back";
    EXPECT_EQ(platform.tuneCount, 1) << "only x chirps";
}

}  // namespace
}  // namespace zb
