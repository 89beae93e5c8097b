/*
 * Derives a year's week basis by integer arithmetic and lists its Sundays as labels. BasisOfYear
 * builds on the weekday of 1 January, and WeekLabelsOfYear walks the months from the resulting
 * week 1 day. NumericValue stands apart and reads typed numbers.
 */
#include "dates/calendar.h"

#include <cstdio>

namespace zb {

const std::array<MonthEntry, 12> monthTable{{{"JAN", 31}, {"FEB", 28}, {"MAR", 31}, {"APR", 30},
                                              {"MAY", 31}, {"JUN", 30}, {"JUL", 31}, {"AUG", 31},
                                              {"SEP", 30}, {"OCT", 31}, {"NOV", 30}, {"DEC", 31}}};

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int NewYearWeekday(int year) {
    // Each year moves the weekday by one and each leap year before it by one more. For 2025: 448 +
    // 111 - 5 + 2 = 556, remainder 3, so 4, a Wednesday. Earlier years than 1583 could make terms
    // negative.
    const int sum = (year - 1577) + (year - 1581) / 4 - (year - 1501) / 100 + (year - 1201) / 400;
    return sum % 7 + 1;
}

YearBasis BasisOfYear(int year) {
    YearBasis basis;
    basis.year = year;
    basis.leapYear = IsLeapYear(year);
    basis.daysInYear = basis.leapYear ? 366 : 365;
    const int d = NewYearWeekday(year);
    basis.newYearWeekday = d;
    switch (d) {
        case 1: basis.week1Day = 1; break;
        case 2: basis.week1Day = 31; break;
        case 3: basis.week1Day = 30; break;
        case 4: basis.week1Day = 29; break;
        default: basis.week1Day = 9 - d; break;
    }
    basis.beginsInDecember = d >= 2 && d <= 4;
    // Week 1 of 2025 begins on 29 December and that of 2026 on 4 January, 371 days or 53 weeks
    // later. A Tuesday start needs the leap day to reach that.
    basis.weeks = (d == 4 || (d == 3 && basis.leapYear)) ? 53 : 52;
    return basis;
}

std::string WeekLabelText(std::string_view monthName, int day) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", day);
    return std::string(monthName) + digits;
}

std::vector<std::string> WeekLabelsOfYear(const YearBasis& basis) {
    std::vector<std::string> labels;
    int day = basis.week1Day;
    bool inDecember = basis.beginsInDecember;
    int previousLength = 0;
    for (const MonthEntry& month : monthTable) {
        // Carries the overshoot into the next month: after 26 January comes 33, which becomes 2
        // February.
        day -= previousLength;
        // February is recognised by its 28 days, so the table must keep the common-year length.
        const int length = (month.days == 28 && basis.daysInYear == 366) ? 29 : month.days;
        do {
            labels.push_back(WeekLabelText(inDecember ? "DEC" : month.name, day));
            if (inDecember) {
                inDecember = false;
                day -= 24;  // 29, 30 or 31 December to 5, 6 or 7 January
            } else {
                day += 7;
            }
        } while (day <= length || inDecember);
        previousLength = length;
    }
    return labels;
}

double NumericValue(std::string_view text) {
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    skipBlanks();
    double sign = 1.0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        if (text[at] == '-') sign = -1.0;
        ++at;
    }
    double value = 0.0;
    double scale = 0.0;  // 0 while reading the whole part
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // Blanks inside a number are skipped too: "1 9" is 19. A second point ends the reading, so
        // "1.5.2" is 1.5.
        if (c == ' ') continue;
        if (c == '.' && scale == 0.0) {
            scale = 0.1;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (scale == 0.0) {
            value = value * 10.0 + (c - '0');
        } else {
            value += (c - '0') * scale;
            scale /= 10.0;
        }
    }
    return sign * value;
}

}  // namespace zb
