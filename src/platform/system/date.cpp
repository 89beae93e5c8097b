// The calendar date the program sees: the real (or, headless, a fixed) date shifted by
// the days the user set; the machine's clock is never changed.
#include "platform/platform.h"

#include <ctime>

namespace zb {

// Counts days from 1970-01-01, negative before it. That date itself gives y 1969, era 4, yoe 369,
// doy 306 and doe 135080, so 584388 + 135080 - 719468 is 0.
long DaysFromCivil(int y, int m, int d) {
    // January and February count with the previous year, so a leap day comes last and shifts no
    // later month.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long z) {
    z += 719468;
    // Division truncates toward zero; the offset rounds negative days down, keeping doe within 0
    // to 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

namespace {

long TodayDays() {
    if (IsHeadless()) {
        return DaysFromCivil(platform.headlessYear, platform.headlessMonth, platform.headlessDay) +
               platform.virtualDayOffset;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

CalendarDate SystemDate() { return CivilFromDays(TodayDays() + platform.dateShiftDays); }

void SetSystemDate(CalendarDate date) {
    // TodayDays leaves out the current shift, so a second call replaces the first instead of
    // adding to it, and the set date advances with the underlying day.
    platform.dateShiftDays = DaysFromCivil(date.year, date.month, date.day) - TodayDays();
}

// Uses the machine's time zone and ignores dateShiftDays.
LocalDateTime LocalDateTimeOf(int64_t nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace zb
