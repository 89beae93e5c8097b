// The calendar of budget weeks: every budget week begins on a Sunday and week 1 begins
// on the Sunday nearest to 1 January. From a year (any year after 1582) this works out
// the leap year, the weekday of 1 January, the day on which week 1 begins, the number of
// weeks (52 or 53) and the six-character label of every week ("JAN  5", "DEC 31").
// Plain arithmetic, no screen and no budget involved.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

constexpr int kFirstCalendarYear = 1583;  // the first year the calendar serves
constexpr int kLastBudgetYear = 9999;     // the last a budget's four-digit year field takes

// The month table, in calendar order, with February of a common year.
struct MonthEntry {
    const char* name;
    int days;
};
extern const std::array<MonthEntry, 12> monthTable;

struct YearBasis {
    int year = 0;
    bool leapYear = false;
    int daysInYear = 365;
    int newYearWeekday = 1;         // 1 January: 1 Sunday .. 7 Saturday
    int week1Day = 1;               // 1..4 (January) or 29..31 (the December before)
    bool beginsInDecember = false;  // week 1 begins in the previous December
    int weeks = 52;
};

bool IsLeapYear(int year);
int NewYearWeekday(int year);  // 1 Sunday .. 7 Saturday; year after 1582
YearBasis BasisOfYear(int year);

// The month name followed by the day right-justified in three characters.
std::string WeekLabelText(std::string_view monthName, int day);

// Every label the week walk produces, week 1 first: one per Sunday from the start of
// week 1 up to the last Sunday of December (so 53 labels in most 52-week years).
std::vector<std::string> WeekLabelsOfYear(const YearBasis& basis);

// The numeric value of a text as the program reads typed numbers: blanks are ignored,
// an optional sign, digits and a decimal fraction; reading stops at any other character.
// A text without digits is 0.
double NumericValue(std::string_view text);

}  // namespace zb
