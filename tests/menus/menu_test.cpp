#include "menus/menu.h"

#include <gtest/gtest.h>

#include "support/highlight.h"
#include "main/menu_loops.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;

using test::HighlightedRow;

void FreshMenus() { menu = MenuState{}; }

struct KeyCase {
    int startRow;  // menuSelection before the menu (0: the first item)
    const char* keys;
    int chosen;
    int chirps;
};

TEST(RunMenu, KeysMoveTheHighlightAndEnterOrEscEnd) {
    // Main menu: items on rows 8 to 13.
    const KeyCase cases[] = {
        {0, "Enter", 8, 0},          {0, "Up Enter", 13, 0},       {13, "Down Enter", 8, 0},
        {10, "Up Down Down Enter", 11, 0},
        {8, "PgUp Enter", 13, 0},    {10, "PgUp Enter", 8, 0},     {13, "PgDn Enter", 8, 0},
        {10, "PgDn Enter", 13, 0},   {8, "Home Enter", 8, 0},      {11, "End Enter", 13, 0},
        {9, "F1 F10 Enter", 9, 0},   {9, "x Space Left Ins Enter", 9, 4},
        {9, "Down Esc", 10, 0},      {40, "Enter", 8, 0},
    };
    for (const KeyCase& c : cases) {
        Headless h;
        FreshMenus();
        menu.menuSelection = c.startRow;
        h.Press(c.keys);
        ASSERT_EQ(h.Run([] { RunMenu("Main"); }), test::RunEnd::Returned) << c.keys;
        EXPECT_EQ(menu.menuSelection, c.chosen) << c.keys;
        EXPECT_EQ(platform.tuneCount, c.chirps) << c.keys;
        EXPECT_EQ(menu.menuFirstRow, 8);
        EXPECT_EQ(menu.menuLastRow, 13);
    }
}

TEST(RunMenu, EndingKeyIsLeftForTheCaller) {
    Headless h;
    FreshMenus();
    h.Press("Esc");
    h.Run([] { RunMenu("input"); });
    EXPECT_EQ(screen.lastKeyCode, 27);
    EXPECT_EQ(menu.menuSelection, 8);
}

TEST(RunMenu, DrawsTheMainMenuWithLegendOncePerReset) {
    Headless h;
    FreshMenus();
    h.Press("Down");
    h.atKeyWait = [&] {
        const int expected = h.pagesAtWaits.size() == 1 ? 8 : 9;
        EXPECT_EQ(HighlightedRow(h), expected);
    };
    h.Press("Enter");
    h.Run([] { RunMenu("main"); });
    h.atKeyWait = nullptr;
    test::ExpectPageMatchesGolden(h.Page(), "main_menu.txt");
    EXPECT_EQ(h.Text(9, 23, 1), "║") << "the frame is put back after the highlight left";
    EXPECT_EQ(h.Attribute(9, 25), 0x1B) << "item rows in 11 on 1";

    ClearScreen();
    h.Press("Enter");
    h.Run([] { RunMenu("main"); });
    EXPECT_EQ(h.Text(15, 23, 34), std::string(34, ' ')) << "legend shown only once";
    EXPECT_EQ(menu.menuSelection, 9) << "the menu starts on the row chosen last";

    RunMenu("RESET");
    EXPECT_EQ(menu.menuSelection, 0);
    h.Press("Enter");
    h.Run([] { RunMenu("main"); });
    EXPECT_NE(h.Text(15, 23, 34), std::string(34, ' '));
    EXPECT_EQ(menu.menuSelection, 8);
}

TEST(RunMenu, MenusWithoutTitleAndTheirTables) {
    struct Shape {
        const char* name;
        bool graphics;
        int first, last, top;
        const char* lastItem;
    };
    const Shape shapes[] = {
        {"results", true, 7, 13, 3, "  GO TO THE INPUT MENU."},
        {"results", false, 8, 13, 4, "  GO TO THE INPUT MENU."},
        {"printouts", true, 9, 13, 5, "  PRINT A VERBOSE BUDGET."},
        {"configure", true, 7, 15, 3, "  SAVE REVISIONS."},
        {"intermediate", true, 9, 13, 6, "  ENTER INFORMATION."},
    };
    for (const Shape& s : shapes) {
        Headless h;
        FreshMenus();
        configuration.screenGraphics = s.graphics;
        h.Press("End Enter");
        h.Run([&] { RunMenu(s.name); });
        EXPECT_EQ(menu.menuSelection, s.last) << s.name;
        EXPECT_EQ(menu.menuFirstRow, s.first) << s.name;
        EXPECT_EQ(h.Text(s.top, 23, 1), "╔") << s.name;
        EXPECT_EQ(h.Text(s.last, 25, 30), std::string(s.lastItem) + std::string(30 - std::string(s.lastItem).size(), ' '))
            << s.name;
    }
}

TEST(RunMenu, StartOnSecondItemIsOneShotAndUnknownNamesChirp) {
    Headless h;
    FreshMenus();
    menu.startOnSecondItem = true;
    h.Press("Enter Enter");
    h.Run([] { RunMenu("main"); });
    EXPECT_EQ(menu.menuSelection, 9);
    EXPECT_FALSE(menu.startOnSecondItem);
    menu.menuSelection = 0;
    h.Run([] { RunMenu("main"); });
    EXPECT_EQ(menu.menuSelection, 8);

    const int chirps = platform.tuneCount;
    RunMenu("nonsense");
    EXPECT_EQ(platform.tuneCount, chirps + 1);
    EXPECT_EQ(menu.menuSelection, 8);
}

TEST(RunMenu, MonochromeColours) {
    Headless h;
    FreshMenus();
    configuration.fieldBackground = 0;
    ApplyDisplayMode();
    h.atKeyWait = [&] {
        EXPECT_EQ(h.Attribute(8, 25), 0x07) << "highlight 7 on 0";
        EXPECT_EQ(h.Attribute(9, 25), 0x70) << "items 0 on 7";
    };
    h.Press("Enter");
    h.Run([] { RunMenu("main"); });
}

}  // namespace
}  // namespace zb
