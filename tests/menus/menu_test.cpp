#include "menus/menu.h"

#include <gtest/gtest.h>

#include "support/highlight.h"
#include "main/menu_loops.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;

using test::HighlightedRow;

struct KeyCase {
    Action start;  // the row highlighted when the menu opens (None: the first item)
    const char* keys;
    int chosen;
    int chirps;
};

// The main menu's actions, by row.
Action MainAction(int row) {
    const Action actions[] = {Action::SelectBudget, Action::Help,       Action::Reconfigure,
                              Action::Quit,         Action::SaveBudget, Action::NewBudget};
    return actions[row - 8];
}

TEST(RunMenu, KeysMoveTheHighlightAndEnterOrEscEnd) {
    // Main menu: items on rows 8 to 13.
    const KeyCase cases[] = {
        {Action::None, "Enter", 8, 0},
        {Action::None, "Up Enter", 13, 0},
        {Action::NewBudget, "Down Enter", 8, 0},
        {Action::Reconfigure, "Up Down Down Enter", 11, 0},
        {Action::SelectBudget, "PgUp Enter", 13, 0},
        {Action::Reconfigure, "PgUp Enter", 8, 0},
        {Action::NewBudget, "PgDn Enter", 8, 0},
        {Action::Reconfigure, "PgDn Enter", 13, 0},
        {Action::SelectBudget, "Home Enter", 8, 0},
        {Action::Quit, "End Enter", 13, 0},
        {Action::Help, "F1 F10 Enter", 9, 0},
        {Action::Help, "x Space Left Ins Enter", 9, 4},
        {Action::Help, "Down Esc", 10, 0},
    };
    for (const KeyCase& c : cases) {
        Headless h;
        if (c.start != Action::None) HighlightNextOn(Menu::Main, c.start);
        h.Press(c.keys);
        MenuChoice choice{};
        ASSERT_EQ(h.Run([&] { choice = RunMenu(Menu::Main); }), test::RunEnd::Returned) << c.keys;
        EXPECT_EQ(menu.highlight, MainAction(c.chosen)) << c.keys;
        EXPECT_EQ(choice.action, MainAction(c.chosen)) << c.keys;
        const bool esc = std::string(c.keys).ends_with("Esc");
        EXPECT_EQ(choice.key, esc ? key::kEsc : key::kEnter) << c.keys;
        EXPECT_EQ(choice.Escaped(), esc) << c.keys;
        EXPECT_EQ(platform.tuneCount, c.chirps) << c.keys;
    }
}

TEST(RunMenu, EndingKeyIsLeftForTheCaller) {
    Headless h;
    h.Press("Esc");
    MenuChoice choice{};
    h.Run([&] { choice = RunMenu(Menu::Input); });
    EXPECT_TRUE(choice.Escaped());
    EXPECT_EQ(choice.action, Action::RecurrentExpenses) << "the row Esc was pressed on";
    EXPECT_EQ(menu.highlight, Action::RecurrentExpenses);
}

TEST(RunMenu, DrawsTheMainMenuWithLegendOncePerReset) {
    Headless h;
    h.Press("Down");
    h.atKeyWait = [&] {
        const int expected = h.pagesAtWaits.size() == 1 ? 8 : 9;
        EXPECT_EQ(HighlightedRow(h), expected);
    };
    h.Press("Enter");
    h.Run([] { RunMenu(Menu::Main); });
    h.atKeyWait = nullptr;
    test::ExpectPageMatchesGolden(h.Page(), "main_menu.txt");
    EXPECT_EQ(h.Text(9, 23, 1), "║") << "the frame is put back after the highlight left";
    EXPECT_EQ(h.Attribute(9, 25), 0x1B) << "item rows in 11 on 1";

    ClearScreen();
    h.Press("Enter");
    h.Run([] { RunMenu(Menu::Main); });
    EXPECT_EQ(h.Text(15, 23, 34), std::string(34, ' ')) << "legend shown only once";
    EXPECT_EQ(menu.highlight, Action::Help) << "the menu starts on the item chosen last";

    ResetMenus();
    EXPECT_EQ(menu.highlight, Action::None);
    h.Press("Enter");
    h.Run([] { RunMenu(Menu::Main); });
    EXPECT_NE(h.Text(15, 23, 34), std::string(34, ' '));
    EXPECT_EQ(menu.highlight, Action::SelectBudget);
}

TEST(RunMenu, MenusWithoutTitleAndTheirTables) {
    struct Shape {
        const char* name;
        Menu which;
        bool graphics;
        int first, last, top;
        const char* lastItem;
        Action lastAction;
    };
    const Shape shapes[] = {
        {"results", Menu::Results, true, 7, 13, 3, "  GO TO THE INPUT MENU.", Action::InputMenu},
        {"results", Menu::Results, false, 8, 13, 4, "  GO TO THE INPUT MENU.", Action::InputMenu},
        {"printouts", Menu::Printouts, true, 9, 13, 5, "  PRINT A VERBOSE BUDGET.", Action::VerboseBudget},
        {"configure", Menu::Configure, true, 7, 15, 3, "  SAVE REVISIONS.", Action::SaveRevisions},
        {"intermediate", Menu::Intermediate, true, 9, 13, 6, "  ENTER INFORMATION.", Action::InputMenu},
    };
    for (const Shape& s : shapes) {
        Headless h;
        configuration.screenGraphics = s.graphics;
        h.Press("End Enter");
        MenuChoice choice{};
        h.Run([&] { choice = RunMenu(s.which); });
        EXPECT_EQ(choice.action, s.lastAction) << s.name;
        EXPECT_EQ(menu.highlight, s.lastAction) << s.name;
        EXPECT_EQ(MenuTableOf(s.which).firstRow, s.first) << s.name;
        EXPECT_EQ(MenuRowOf(s.which, s.lastAction), s.last) << s.name;
        EXPECT_EQ(h.Text(s.top, 23, 1), "╔") << s.name;
        EXPECT_EQ(h.Text(s.last, 25, 30), std::string(s.lastItem) + std::string(30 - std::string(s.lastItem).size(), ' '))
            << s.name;
    }
}

TEST(RunMenu, StartOnSecondItemIsOneShot) {
    Headless h;
    StartNextMenuOnSecondItem();
    h.Press("Enter Enter");
    h.Run([] { RunMenu(Menu::Main); });
    EXPECT_EQ(menu.highlight, Action::Help);
    ResetMenus();
    h.Run([] { RunMenu(Menu::Main); });
    EXPECT_EQ(menu.highlight, Action::SelectBudget);
}

// The highlight goes from menu to menu as an action: a menu without it starts on its
// first item, a menu with it on its own row of it.
TEST(RunMenu, TheHighlightLeftByAnotherMenuIsAnAction) {
    Headless h;
    h.Press("End Enter Enter");
    MenuChoice choice{};
    h.Run([&] {
        RunMenu(Menu::Configure);
        choice = RunMenu(Menu::Main);
    });
    EXPECT_EQ(choice.action, Action::SelectBudget) << "SAVE REVISIONS is no item of the main menu";

    h.Press("End Up Enter Enter");
    h.Run([&] {
        RunMenu(Menu::Configure);
        choice = RunMenu(Menu::Input);
    });
    EXPECT_EQ(MenuRowOf(Menu::Configure, Action::Exit), 14);
    EXPECT_EQ(choice.action, Action::Exit) << "the input menu's EXIT, on its row 12";
}

// Rows named by their actions follow the table shown now: the results menu without
// graphics and the sample's intermediate menu lose a row and start one row lower.
TEST(MenuRowOf, FollowsTheTableShownNow) {
    Headless h;
    configuration.screenGraphics = true;
    EXPECT_EQ(MenuRowOf(Menu::Results, Action::GraphicPresentations), 11);
    EXPECT_EQ(MenuRowOf(Menu::Results, Action::InputMenu), 13);
    configuration.screenGraphics = false;
    EXPECT_EQ(MenuRowOf(Menu::Results, Action::GraphicPresentations), 0);
    EXPECT_EQ(MenuRowOf(Menu::Results, Action::Exit), 12);
    EXPECT_EQ(MenuRowOf(Menu::Results, Action::InputMenu), 13);
    budget.isSample = false;
    EXPECT_EQ(MenuRowOf(Menu::Intermediate, Action::Exit), 12);
    EXPECT_EQ(MenuRowOf(Menu::Intermediate, Action::DeleteBudget), 11);
    budget.isSample = true;
    EXPECT_EQ(MenuRowOf(Menu::Intermediate, Action::Exit), 12);
    EXPECT_EQ(MenuRowOf(Menu::Intermediate, Action::DeleteBudget), 0);
    EXPECT_EQ(MenuRowOf(Menu::Main, Action::Quit), 11);
}

TEST(RunMenu, MonochromeColours) {
    Headless h;
    configuration.fieldBackground = 0;
    ApplyDisplayMode();
    h.atKeyWait = [&] {
        EXPECT_EQ(h.Attribute(8, 25), 0x07) << "highlight 7 on 0";
        EXPECT_EQ(h.Attribute(9, 25), 0x70) << "items 0 on 7";
    };
    h.Press("Enter");
    h.Run([] { RunMenu(Menu::Main); });
}

}  // namespace
}  // namespace zb
