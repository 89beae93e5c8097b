#include "main/menu_loops.h"

#include <gtest/gtest.h>

#include "config/config_display.h"
#include "dates/basis.h"
#include "edit/editor.h"
#include "support/highlight.h"
#include "filing/screen_answers.h"
#include "user/identification_form.h"
#include "menus/menu.h"
#include "model/model.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;

using test::HighlightedRow;

// A fresh run: no budget open, menus as at program start.
struct Loops {
    Headless h;
    std::vector<int> highlights;  // the highlighted row at every key wait in a menu
    Loops() {
        CloseBudget();
        budget.fileName.clear();
        h.atKeyWait = [this] { highlights.push_back(HighlightedRow(h)); };
    }
};

TEST(MainMenuLoop, FirstDisplayThenSpecificationsThenEscGoesToQuit) {
    Loops l;
    configuration.firstDisplay = true;
    // Configuration display, then Esc in the main menu, then Enter on the row Esc chose.
    l.h.Press("x Esc Enter");
    ASSERT_EQ(l.h.Run([] { MainMenuLoop(); }), test::RunEnd::Returned);
    ASSERT_EQ(l.highlights.size(), 3u);
    EXPECT_EQ(l.highlights[1], 9) << "the first main menu starts on SEE PROGRAM SPECIFICATIONS";
    EXPECT_EQ(l.highlights[2], 11) << "Esc with no budget open moves to QUIT";
    EXPECT_NE(l.h.pagesAtWaits[1].find("The author makes no representations"), std::string::npos);
    EXPECT_NE(l.h.pagesAtWaits[0].find("CURRENT PROGRAM CONFIGURATION"), std::string::npos);
    EXPECT_EQ(l.h.pagesAtWaits[1].find("CURRENT PROGRAM CONFIGURATION"), std::string::npos)
        << "the display's screen is put back";
}

TEST(MainMenuLoop, EscWithAChangedBudgetGoesToSave) {
    Loops l;
    configuration.firstDisplay = false;
    budget.state = kStateSavedWithItems;
    l.h.Press("Esc Up Enter");  // Esc, then from SAVE NEW INFORMATION up to QUIT
    ASSERT_EQ(l.h.Run([] { MainMenuLoop(); }), test::RunEnd::Returned);
    ASSERT_EQ(l.highlights.size(), 3u);
    EXPECT_EQ(l.highlights[0], 8);
    EXPECT_EQ(l.highlights[1], 12);
}

TEST(MainMenuLoop, LaterMainMenusShowTheTitleLineAndTheRowChosenLast) {
    Loops l;
    configuration.firstDisplay = false;
    l.h.Press("Esc Enter");  // the run's first main menu: Esc moves to QUIT
    ASSERT_EQ(l.h.Run([] { MainMenuLoop(); }), test::RunEnd::Returned);
    ClearScreen();
    l.h.Press("Enter");
    ASSERT_EQ(l.h.Run([] { MainMenuLoop(); }), test::RunEnd::Returned);
    ASSERT_EQ(l.highlights.size(), 3u);
    EXPECT_EQ(l.highlights[2], 11);
    EXPECT_NE(l.h.pagesAtWaits[2].find("A 52-WEEK ZERO-BASE BUDGETS FACILITY."), std::string::npos);
    EXPECT_EQ(l.h.pagesAtWaits[2].find("The author makes"), std::string::npos);
}

TEST(MainMenuLoop, ActionsOfSubMenusRunWithoutTheMainMenu) {
    Loops l;
    run.budgetDirectory = "BUDGETS/";
    run.backupDirectory = "BACKUP/";
    l.h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"ABC2026X"}));
    BudgetFileImage image;
    image.header.fileName = "ABC2026X.BGT";
    image.header.state = kStateSavedEmpty;
    image.header.year = 2026;
    l.h.WriteBytes("BUDGETS/ABC2026X.BGT", BudgetFileBytes(image));
    std::filesystem::create_directories(l.h.File("BACKUP"));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    configuration.firstDisplay = false;

    // SELECT, the name; SEE RESULTS; SEE INCOME REQUIREMENTS (no items: the notice and
    // a key); GO TO THE INPUT MENU; EXIT. Then Esc and QUIT in the fresh main menu.
    l.h.Press("Enter Enter Enter Enter x Enter Up Up Enter Esc Up Enter");
    ASSERT_EQ(l.h.Run([] { MainMenuLoop(); }), test::RunEnd::Returned);
    const auto& pages = l.h.pagesAtWaits;
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_NE(pages[0].find("MAIN MENU"), std::string::npos);
    EXPECT_NE(pages[2].find("DELETE THIS BUDGET."), std::string::npos) << "intermediate menu";
    EXPECT_NE(pages[3].find("RESULTS MENU"), std::string::npos);
    EXPECT_NE(pages[4].find("THERE ARE NO EXPENSE ITEMS TO PROCESS."), std::string::npos);
    EXPECT_EQ(l.highlights[5], 13) << "GO TO THE INPUT MENU";
    EXPECT_NE(pages[6].find("INPUT MENU"), std::string::npos);
    EXPECT_EQ(pages[6].find("MAIN MENU"), std::string::npos) << "the action runs without the main menu";
    EXPECT_NE(pages[9].find("MAIN MENU"), std::string::npos);
    EXPECT_EQ(l.highlights[9], 8) << "the main menu shows the row chosen last";
    EXPECT_EQ(l.highlights[10], 12) << "Esc with a saved budget open: SAVE NEW INFORMATION";
    EXPECT_EQ(budget.fileName, "ABC2026X.BGT");
}

TEST(IntermediateMenu, RowsBecomeActions) {
    struct Case {
        const char* keys;
        Action next;    // handed to the main menu loop (None: the menus are left)
        Action highlight;  // where the next menu starts (None: on its first item)
    } cases[] = {
        {"Enter", Action::ResultsMenu, Action::None},
        {"Down Enter", Action::PrintoutsMenu, Action::None},
        {"Down Down Enter", Action::DeleteBudget, Action::None},
        {"End Up Enter", Action::None, Action::Exit},
        {"End Enter", Action::InputMenu, Action::None},
        {"Down Esc", Action::None, Action::PrintoutsMenu},
    };
    for (const Case& c : cases) {
        Loops l;
        budget.fileName = "ABC2026X.BGT";
        ClearScreen();
        WriteAt(1, 1, "basis display");
        l.h.Press(c.keys);
        SubMenuOutcome outcome;
        l.h.Run([&] { outcome = IntermediateMenu(); });
        EXPECT_EQ(outcome.next, c.next) << c.keys;
        EXPECT_EQ(outcome.LeavesMenus(), c.next == Action::None) << c.keys;
        EXPECT_EQ(menu.highlight, c.highlight) << c.keys;
        EXPECT_EQ(l.h.Row(9), std::string(80, ' ')) << "the screen before the menu is put back";
        EXPECT_EQ(l.h.Text(1, 1, 13), "basis display");
    }
}

TEST(ResultsMenu, GraphicsOffUsesTheSameOffsets) {
    struct Case {
        bool graphics;
        const char* keys;
        bool handsOnTheInputMenu;  // else the menus are left
    } cases[] = {
        {false, "Up Enter", true},  {false, "Up Up Enter", false},
        {true, "Up Enter", true},   {true, "Up Up Enter", false},
        {false, "Esc", false},
    };
    for (const Case& c : cases) {
        Loops l;
        configuration.screenGraphics = c.graphics;
        l.h.Press(c.keys);
        SubMenuOutcome outcome;
        l.h.Run([&] { outcome = ResultsMenu(); });
        EXPECT_EQ(outcome.next, c.handsOnTheInputMenu ? Action::InputMenu : Action::None) << c.keys;
    }
}

TEST(ResultsMenu, NoItemsNoticeThenGoToTheInputMenu) {
    for (bool graphics : {true, false}) {
        Loops l;
        configuration.screenGraphics = graphics;
        budget.state = kStateNew;
        l.h.Press("Enter x Enter");
        SubMenuOutcome outcome;
        l.h.Run([&] { outcome = ResultsMenu(); });
        ASSERT_EQ(l.h.pagesAtWaits.size(), 3u);
        EXPECT_NE(l.h.pagesAtWaits[1].find("  THERE ARE NO EXPENSE ITEMS TO PROCESS.  Press any key to continue.  "),
                  std::string::npos);
        EXPECT_EQ(l.highlights[2], 13) << "GO TO THE INPUT MENU";
        EXPECT_EQ(outcome.next, Action::InputMenu);
        EXPECT_EQ(TrimRight(l.h.Row(25)), "");
    }
}

// A budget with one item, opened with its basis display, for the results menu.
void OpenRentBudget() {
    budget = Budget{};
    budget.yearText = "2026";
    BudgetBasis(Basis::Show);
    BudgetBasis(Basis::GetBasis);
    BeginItemLoad();
    ExpenseItem rent;
    rent.purpose = "Rent";
    rent.quantity = 12;
    rent.firstWeek = 1;
    rent.amount = 90000.0f;
    LoadItem(RECUR, rent);
    budget.state = kStateSavedWithItems;
    EndItemLoad();
    budget.fileName = "TEST.BGT";
}

TEST(ResultsMenu, ComesBackOnTheRowChosen) {
    Loops l;
    OpenRentBudget();
    // PRODUCE PRINTOUTS; the printouts menu is left with Esc on its last row, which
    // it leaves in the engine state; then EXIT.
    configuration.screenGraphics = true;
    l.h.Press("Down Down Enter End Esc Down Down Down Enter");
    SubMenuOutcome outcome{Action::InputMenu};
    l.h.Run([&] { outcome = ResultsMenu(); });
    ASSERT_EQ(l.highlights.size(), 9u);
    EXPECT_EQ(l.highlights[4], 13) << "the printouts menu's last row";
    EXPECT_EQ(l.highlights[5], 9) << "PRODUCE PRINTOUTS again";
    EXPECT_TRUE(outcome.LeavesMenus());
}

TEST(InputMenu, LookingAtTheIdentificationChangesNothing) {
    Loops l;
    budget.state = kStateSavedWithItems;
    // ENTER USER IDENTIFICATION, Y to "IS THIS OK", then EXIT.
    l.h.Press("Down Down Enter y Down Down Enter");
    l.h.Run([] { InputMenu(); });
    EXPECT_EQ(budget.state, kStateSavedWithItems) << "looking at the form changes nothing";
}

TEST(InputMenu, ExitAndGoToResults) {
    Loops l;
    HighlightNextOn(Menu::Input, Action::Exit);  // the input menu always starts on its first item
    l.h.Press("Up Enter");
    SubMenuOutcome outcome;
    l.h.Run([&] { outcome = InputMenu(); });
    EXPECT_EQ(l.highlights[0], 8);
    EXPECT_EQ(outcome.next, Action::ResultsMenu);

    Loops again;
    again.h.Press("Down Down Down Down Enter");
    outcome = {Action::ResultsMenu};
    again.h.Run([&] { outcome = InputMenu(); });
    EXPECT_TRUE(outcome.LeavesMenus());
}

TEST(ShowConfiguration, ColourAndMonochromeDisplays) {
    Loops l;
    configuration = Configuration{};
    configuration.fieldBackground = 2;
    configuration.alertChirp = false;
    configuration.printerSelections = {2, 2, 2, 2};
    l.h.Press("x");
    int cursorRow = 0, cursorColumn = 0;
    l.h.atKeyWait = [&] {
        cursorRow = CursorRow();
        cursorColumn = CursorColumn();
        EXPECT_EQ(l.h.Attribute(7, 56), 0x21) << "field colour sample, 1 on the background";
        EXPECT_EQ(l.h.Attribute(21, 53), 0x8E) << "blinking yellow";
    };
    l.h.Run([] { ShowConfiguration(); });
    test::ExpectPageMatchesGolden(l.h.pagesAtWaits[0], "configuration_display_colour.txt");
    EXPECT_EQ(cursorRow, 8);
    EXPECT_EQ(cursorColumn, 57);
    EXPECT_EQ(l.h.Row(5), std::string(80, ' ')) << "the screen is put back";

    Loops mono;
    configuration = Configuration{};
    configuration.fieldBackground = 0;
    ApplyDisplayMode();
    mono.h.Press("x");
    mono.h.Run([] { ShowConfiguration(); });
    const std::string& page = mono.h.pagesAtWaits[0];
    EXPECT_NE(page.find("2) Monochrome mode."), std::string::npos);
    EXPECT_NE(page.find("3) Blinking cursor location: - -  |"), std::string::npos);
    EXPECT_NE(page.find("6) Epson\u00A0printer on port LPT1,"), std::string::npos);
    EXPECT_EQ(page.find("7)"), std::string::npos);
    EXPECT_NE(page.find("letter quality, 10-pitch (cpi)."), std::string::npos);
}

// The colour look where the terminal shows no colours, or NO_COLOR asks for none: the
// display says why it looks monochrome.
TEST(ShowConfiguration, TheLookSaysWhyNoColourShows) {
    struct Case {
        int fieldBackground;
        bool noColour;
        int terminalColours;
        const char* line;
    } cases[] = {
        {2, false, 16, "2) Color mode.                        \u2551"},
        {2, false, 0, "2) Color mode (terminal has no color).\u2551"},
        {2, true, 0, "2) Color mode (NO_COLOR is set).      \u2551"},
        {0, true, 0, "2) Monochrome mode (NO_COLOR is set). \u2551"},
        {0, false, 0, "2) Monochrome mode.                   \u2551"},
    };
    for (const Case& c : cases) {
        Loops l;
        configuration = Configuration{};
        configuration.fieldBackground = c.fieldBackground;
        ApplyDisplayMode();
        platform.noColour = c.noColour;
        platform.terminalColours = c.terminalColours;
        l.h.Press("x");
        l.h.Run([] { ShowConfiguration(); });
        EXPECT_NE(l.h.pagesAtWaits[0].find(c.line), std::string::npos) << l.h.pagesAtWaits[0];
    }
}

TEST(ResultsMenu, GraphicPresentationsAndBackToTheSamePage) {
    Loops l;
    OpenRentBudget();
    std::vector<bool> graphicsShown;
    std::vector<std::string> pages;  // as seen, without row 15, where the first menu shows its keys
    l.h.atKeyWait = [&] {
        std::string page;
        for (int row = 1; row <= 25; ++row) page += row == 15 ? "\n" : test::VisibleText(row, 1, 80) + "\n";
        pages.push_back(page);
        graphicsShown.push_back(graphicsFrame.active);
        l.highlights.push_back(graphicsFrame.active ? 0 : HighlightedRow(l.h));
    };
    l.h.Press("Down Down Down Down Enter F5 Esc");
    EXPECT_EQ(l.h.Run([] { ResultsMenu(); }), test::RunEnd::Returned);
    EXPECT_EQ(graphicsShown, (std::vector<bool>{false, false, false, false, false, true, false}));
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(l.highlights[6], 7) << "back on the first item";
    EXPECT_EQ(pages[6], pages[0]) << "the results menu over the page it had";
    EXPECT_NE(pages[6].find(" 1 JAN  4"), std::string::npos) << "the basis display";
}

TEST(ResultsMenu, GraphicsThatCannotBeShownAreSwitchedOffAndStored) {
    Loops l;
    l.h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"TEST"}));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    configuration.screenGraphics = true;
    OpenRentBudget();
    graphicsDevice.headlessUnavailable = true;
    l.h.Press("Down Down Down Down Enter x Esc");
    l.h.Run([] { ResultsMenu(); });
    ASSERT_EQ(l.h.pagesAtWaits.size(), 7u);
    EXPECT_EQ(l.h.pagesAtWaits[0].find("SEE PAYDAYS"), std::string::npos) << "reached from the income view only";
    EXPECT_NE(l.h.pagesAtWaits[5].find("This computer cannot present budgets graphically. Press any key to withdraw."),
              std::string::npos);
    EXPECT_FALSE(configuration.screenGraphics);
    EXPECT_EQ(l.h.ReadBytes("REGISTRY.BGT")[kSettingsByteOffset] & 16, 0) << "screen graphics off in the registry";
    EXPECT_EQ(l.h.pagesAtWaits[6].find("SEE GRAPHIC PRESENTATIONS"), std::string::npos);
}

}  // namespace
}  // namespace zb
