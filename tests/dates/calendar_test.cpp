#include "dates/calendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace zb {
namespace {

constexpr std::time_t kDay = 86400;

std::time_t NewYearNoon(int year) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    date.tm_hour = 12;
    return timegm(&date);
}

std::tm CivilOf(std::time_t when) {
    std::tm date{};
    gmtime_r(&when, &date);
    return date;
}

// The Sunday nearest to 1 January, found by the C library's own calendar.
std::time_t ReferenceWeek1Start(int year) {
    const std::time_t newYear = NewYearNoon(year);
    const int weekday = CivilOf(newYear).tm_wday;  // 0 Sunday
    return weekday <= 3 ? newYear - weekday * kDay : newYear + (7 - weekday) * kDay;
}

std::string ReferenceLabel(std::time_t when) {
    static const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::tm date = CivilOf(when);
    return WeekLabelText(names[date.tm_mon], date.tm_mday);
}

TEST(Calendar, AgreesWithTheCLibraryForEveryYearFrom1583To2400) {
    for (int year = kFirstCalendarYear; year <= 2400; ++year) {
        SCOPED_TRACE("year " + std::to_string(year));
        const YearBasis basis = BasisOfYear(year);
        const std::time_t start = ReferenceWeek1Start(year);
        const std::time_t nextStart = ReferenceWeek1Start(year + 1);
        const std::tm newYearsEve = CivilOf(NewYearNoon(year + 1) - kDay);

        ASSERT_EQ(basis.daysInYear, newYearsEve.tm_yday + 1);
        ASSERT_EQ(basis.leapYear, basis.daysInYear == 366);
        ASSERT_EQ(basis.newYearWeekday, CivilOf(NewYearNoon(year)).tm_wday + 1);
        const std::tm first = CivilOf(start);
        ASSERT_EQ(basis.week1Day, first.tm_mday);
        ASSERT_EQ(basis.beginsInDecember, first.tm_year + 1900 == year - 1);
        ASSERT_EQ(basis.weeks, (nextStart - start) / (7 * kDay));

        // One label for every Sunday from week 1 to the last Sunday of December.
        const std::vector<std::string> labels = WeekLabelsOfYear(basis);
        std::time_t sunday = start;
        size_t n = 0;
        for (; CivilOf(sunday).tm_year + 1900 <= year; sunday += 7 * kDay, ++n) {
            ASSERT_LT(n, labels.size());
            ASSERT_EQ(labels[n], ReferenceLabel(sunday)) << "week " << n + 1;
        }
        ASSERT_EQ(labels.size(), n);
        ASSERT_GE(labels.size(), static_cast<size_t>(basis.weeks));
    }
}

TEST(Calendar, KnownYears) {
    struct Case {
        int year;
        int weeks;
        int week1Day;
        bool leap;
        const char* week1;
        const char* week2;
        const char* week52;
        size_t produced;
    };
    const Case cases[] = {
        {1989, 52, 1, false, "JAN  1", "JAN  8", "DEC 24", 53},   // a 53rd label, DEC 31
        {1990, 52, 31, false, "DEC 31", "JAN  7", "DEC 23", 53},  // begins in 1989
        {1992, 53, 29, true, "DEC 29", "JAN  5", "DEC 20", 53},   // week 53 is DEC 27
        {1980, 53, 30, true, "DEC 30", "JAN  6", "DEC 21", 53},
        {1991, 52, 30, false, "DEC 30", "JAN  6", "DEC 22", 53},
        {1583, 52, 2, false, "JAN  2", "JAN  9", "DEC 25", 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const YearBasis basis = BasisOfYear(c.year);
        EXPECT_EQ(basis.weeks, c.weeks);
        EXPECT_EQ(basis.week1Day, c.week1Day);
        EXPECT_EQ(basis.leapYear, c.leap);
        const std::vector<std::string> labels = WeekLabelsOfYear(basis);
        ASSERT_EQ(labels.size(), c.produced);
        EXPECT_EQ(labels[0], c.week1);
        EXPECT_EQ(labels[1], c.week2);
        EXPECT_EQ(labels[51], c.week52);
    }
    EXPECT_EQ(WeekLabelsOfYear(BasisOfYear(1989)).back(), "DEC 31");
    EXPECT_EQ(WeekLabelsOfYear(BasisOfYear(1992)).back(), "DEC 27");
}

TEST(NumericValue, ReadsNumbersTheWayTypedNumbersAreRead) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1989", 1989}, {" 1989", 1989}, {"19 89", 1989}, {"", 0},
                          {"abc", 0},     {"-5", -5},      {"1583.6", 1583.6}, {"12x4", 12}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zb
