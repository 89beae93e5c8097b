#include <gtest/gtest.h>

#include "dates/system_date.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

// The text of a screen row within a page captured at a key wait.
std::string RowOf(const std::string& page, int row) {
    return page.substr(static_cast<size_t>(row - 1) * 81, 80);
}

struct DateCheck : ::testing::Test {
    Headless h;
    void SetUp() override {
        systemDateState = SystemDateState{};
        WriteAt(3, 5, "the screen before");
    }
    RunEnd Check(bool force) {
        return h.Run([&] { CheckSystemDate(force); });
    }
};

TEST_F(DateCheck, ConfirmedOncePerRunUnlessForced) {
    h.Press("y");
    ASSERT_EQ(Check(false), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 1u);
    EXPECT_EQ(RowOf(h.pagesAtWaits[0], 12).substr(20, 38), "Is 12-22-2026 the correct date? (Y/N) ");
    EXPECT_EQ(RowOf(h.pagesAtWaits[0], 3), std::string(80, ' '));  // asked on a clear screen
    EXPECT_EQ(h.Text(3, 5, 17), "the screen before");              // and put back
    EXPECT_TRUE(systemDateState.dateConfirmed);

    EXPECT_EQ(Check(false), RunEnd::Returned);  // not asked again: no key is needed
    EXPECT_EQ(h.pagesAtWaits.size(), 1u);

    h.Press("Y");
    EXPECT_EQ(Check(true), RunEnd::Returned);
    EXPECT_EQ(h.pagesAtWaits.size(), 2u);
    EXPECT_EQ(TodayText(), "DEC 22, 2026");
}

TEST_F(DateCheck, InvalidDateIsRefusedUntilAValidOneIsTyped) {
    h.Press("n");
    h.Type("02291990\r");  // no 29 February in 1990
    h.Press("x");
    h.Type("02291992\r");
    ASSERT_EQ(Check(false), RunEnd::Returned);

    // The field shows today's date under its mask, with the limits below it.
    const std::string& asked = h.pagesAtWaits[1];
    EXPECT_EQ(RowOf(asked, 12).substr(13, 55),
              "Please enter the correct date (mm-dd-yyyy):- 12-22-2026");
    EXPECT_EQ(RowOf(asked, 14).substr(18, 43),
              "        Limits:- year 1980 to 2099.        ");
    const std::string& refused = h.pagesAtWaits[10];  // the key after the first Enter
    EXPECT_EQ(RowOf(refused, 12).substr(58, 10), "02-29-1990");
    EXPECT_EQ(RowOf(refused, 14).substr(18, 43), "Invalid date!  Press any key to try again. ");
    EXPECT_EQ(RowOf(h.pagesAtWaits[11], 14).substr(26, 27), "Limits:- year 1980 to 2099.");

    EXPECT_EQ(SystemDateText(), "02-29-1992");
    EXPECT_EQ(TodayText(), "FEB 29, 1992");
    EXPECT_EQ(h.Text(3, 5, 17), "the screen before");
}

TEST_F(DateCheck, YearsUpTo2099AreAccepted) {
    h.Press("N");
    h.Type("01012100\r");  // beyond the limit
    h.Press("x");
    h.Type("12312021\r");
    ASSERT_EQ(Check(true), RunEnd::Returned);
    EXPECT_EQ(SystemDateText(), "12-31-2021");
    // The date the program sees stays set for the rest of the run.
    EXPECT_EQ(SystemDate().year, 2021);
}

TEST_F(DateCheck, ShortDateIsReadRightJustified) {
    // Esc on the first slot cuts the whole date; seven digits are read as " 1222026".
    h.Press("n Esc");
    h.Type("1222026\r");
    ASSERT_EQ(Check(false), RunEnd::Returned);
    EXPECT_EQ(SystemDateText(), "01-22-2026");
}

}  // namespace
}  // namespace zb
