#include "dates/system_date.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/headless.h"

namespace zb {
namespace {

TEST(TodayText, MonthNameDayWithoutZeroAndYear) {
    test::Headless h;
    SetSystemDate({1989, 12, 21});
    EXPECT_EQ(SystemDateText(), "12-21-1989");
    EXPECT_EQ(TodayText(), "DEC 21, 1989");
    SetSystemDate({2024, 3, 7});
    EXPECT_EQ(SystemDateText(), "03-07-2024");
    EXPECT_EQ(TodayText(), "MAR 7, 2024");
}

TEST(SettableDate, MonthDayAndYearLimits) {
    struct Case {
        int month, day, year;
        bool settable;
    };
    const Case cases[] = {
        {2, 29, 1990, false}, {2, 29, 1992, true},  {2, 29, 2000, true},  {2, 30, 1992, false},
        {4, 31, 1990, false}, {4, 30, 1990, true},  {12, 31, 2021, true}, {12, 31, 2099, true},
        {1, 1, 2100, false},  {12, 31, 1979, false}, {1, 1, 1980, true},  {13, 1, 1990, false},
        {0, 10, 1990, false}, {5, 0, 1990, false},  {8, 31, 1990, true},  {9, 31, 1990, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettableDate(c.month, c.day, c.year), c.settable)
            << c.month << "-" << c.day << "-" << c.year;
    }
}

}  // namespace
}  // namespace zb
