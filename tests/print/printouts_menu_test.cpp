#include <gtest/gtest.h>

#include "model/model.h"
#include "dates/system_date.h"
#include "menus/menu.h"
#include "main/menu_loops.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"
#include "store/budget_file.h"
#include "util/config.h"
#include "store/registry.h"

namespace zb {
namespace {

using test::Headless;
using test::Lpt1;
using test::RunEnd;

struct Menu : ::testing::Test {
    Headless h;
    Menu() {
        test::OpenSampleBudget(h);
        systemDateState.dateConfirmed = true;
        configuration.alertChirp = true;
    }
    RunEnd Run(const std::string& keys) {
        h.Press(keys);
        return h.Run([] { PrintoutsMenu(); });
    }
};

TEST_F(Menu, CompactAndVerboseBudgetsAreOneJobEach) {
    std::string compact;
    ASSERT_EQ(Run("Enter y x"), RunEnd::ScriptEnded);
    compact = Lpt1();
    EXPECT_EQ(compact.substr(0, 2), "\x1b@") << "the job begins with the reset";
    EXPECT_EQ(test::PrintedPages(compact).size(), 4u);
    EXPECT_EQ(platform.ports[0].jobsBegun, 1);
    EXPECT_EQ(platform.ports[0].jobsEnded, 1);
    EXPECT_EQ(menu.highlight, Action::Exit) << "the menu comes back on EXIT";
    EXPECT_NE(h.pagesAtWaits.back().find("PRINTOUTS MENU"), std::string::npos);

    platform.ports = {};
    ASSERT_EQ(Run("End Enter y x Enter"), RunEnd::Returned);
    const auto pages = test::PrintedPages(Lpt1());
    EXPECT_GT(pages.size(), 10u);
    EXPECT_NE(pages[3][3].find("CROSS-SECTIONS"), std::string::npos);
    EXPECT_EQ(platform.ports[0].jobsEnded, 1);
}

TEST_F(Menu, SelectedWeeksFromTheMenu) {
    ASSERT_EQ(Run("Down Enter Enter F2 y Enter"), RunEnd::Returned);
    const auto pages = test::PrintedPages(Lpt1());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0][5].find("WEEK 1, JAN 3, EXPENSES OF $3,144.50"), std::string::npos);
    EXPECT_EQ(platform.ports[0].jobsBegun, 1);
    EXPECT_EQ(platform.ports[0].jobsEnded, 1);
}

TEST_F(Menu, DeclinedBudgetPrintsNothingAndComesBackOnExit) {
    ASSERT_EQ(Run("Enter n Enter"), RunEnd::Returned);
    EXPECT_TRUE(Lpt1().empty());
    EXPECT_EQ(platform.ports[0].jobsBegun, 0);
}

TEST_F(Menu, BudgetWithoutItemsOnlyChirps) {
    budget.state = kStateSavedEmpty;
    const int tunes = platform.tuneCount;
    ASSERT_EQ(Run("Enter Down Enter End Enter Esc"), RunEnd::Returned);
    EXPECT_EQ(platform.tuneCount - tunes, 4) << "the menu's own chirp and one for each refused printout";
    EXPECT_TRUE(Lpt1().empty());
    EXPECT_EQ(h.pagesAtWaits.size(), 6u) << "no question was asked: every key went to the menu";
}

// The first choice of a visit offers to file a changed budget; declined, the NOTICE
// says the printout shows what is not filed. Later choices of the visit do not repeat it.
TEST_F(Menu, UnfiledChangesAreOfferedAndNoticedOnTheFirstChoice) {
    budget.state = 15;
    // EXIT as the first choice still offers and notices.
    ASSERT_EQ(Run("Down Down Down Enter n x"), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 6u);
    EXPECT_NE(h.pagesAtWaits[4].find("SAVE CHANGES (Y/N)"), std::string::npos);
    EXPECT_NE(h.pagesAtWaits[5].find("NOTICE:- The print-out will reflect information that has not been filed."),
              std::string::npos);
    EXPECT_NE(h.pagesAtWaits[5].find("             Press a key to continue. "), std::string::npos);

    h.pagesAtWaits.clear();
    ASSERT_EQ(Run("Enter n x n Up Up Up Enter n Enter"), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 10u);
    EXPECT_NE(h.pagesAtWaits[1].find("SAVE CHANGES (Y/N)"), std::string::npos) << "a new visit offers again";
    EXPECT_NE(h.pagesAtWaits[3].find("Am about to print a compact budget"), std::string::npos);
    EXPECT_EQ(h.pagesAtWaits[4].find("Press a key to continue"), std::string::npos) << "the NOTICE line is wiped";
    EXPECT_NE(h.pagesAtWaits[8].find("Am about to print a compact budget"), std::string::npos)
        << "the second choice of the visit goes straight to the printout";
    EXPECT_EQ(budget.state, 15);
}

TEST_F(Menu, PrinterConfigurationIsStoredFromTheMenu) {
    h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"EXAMPLE"}, 0xF0));
    ASSERT_EQ(Run("Down Down Enter Down Right F3 Esc"), RunEnd::Returned);
    EXPECT_EQ(h.ReadBytes("REGISTRY.BGT")[11], 0xF2);
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 2, 1, 1}));
    EXPECT_EQ(menu.highlight, Action::CompactBudget) << "back on the first item";

    // The new port is the job's.
    platform.ports = {};
    ASSERT_EQ(Run("Enter y x Enter"), RunEnd::Returned);
    EXPECT_TRUE(Lpt1().empty());
    EXPECT_EQ(platform.ports[1].bytes.substr(0, 2), "\x1b@");
}

TEST_F(Menu, ReachedFromTheResultsMenu) {
    bool shown = false;
    h.atKeyWait = [&] { shown = shown || h.Page().find("PRINTOUTS MENU") != std::string::npos; };
    h.Press("Down Down Enter Esc Esc");
    ASSERT_EQ(h.Run([] { ResultsMenu(); }), RunEnd::Returned);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace zb
