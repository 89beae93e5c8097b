/*
 * Formats the system date as text and judges whether a typed month, day and year can be set as the
 * system date.
 */
#include "dates/system_date.h"

#include <cstdio>

#include "dates/calendar.h"
#include "platform/platform.h"

namespace zb {

SystemDateState systemDateState;

std::string SystemDateText() {
    const CalendarDate today = SystemDate();
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", today.month, today.day, today.year);
    return text;
}

std::string TodayText() {
    const std::string date = SystemDateText();
    const CalendarDate today = SystemDate();
    // A month outside 1 to 12 is shown as month 1, which keeps the index into monthTable within 0
    // to 11.
    const int month = today.month >= 1 && today.month <= 12 ? today.month : 1;
    return std::string(monthTable[static_cast<size_t>(month - 1)].name) + " " +
           std::to_string(today.day) + ", " + date.substr(date.size() - 4);
}

bool SettableDate(int month, int day, int year) {
    if (month < 1 || month > 12 || year < kFirstSettableYear || year > kLastSettableYear) return false;
    if (day < 1 || day > 31) return false;
    // Year modulo 4 is enough between 1980 and 2099, because 2000 is a leap year.
    if (day == 29 && month == 2 && year % 4 != 0) return false;
    if (day == 30 && month == 2) return false;
    if (day == 31) return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 ||
                          month == 10 || month == 12;
    return true;
}

}  // namespace zb
