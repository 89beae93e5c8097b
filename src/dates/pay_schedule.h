// A household's pay schedule and its paydays in a budget year. A schedule is weekly (the
// program's plan: income set aside every week), every two weeks from a first payday,
// twice a month on two days of the month, or monthly on one day; a day past a month's
// end falls on the month's last day. A payday counts in the budget week that holds its
// date. Written as the command line and the schedule's file write it: "weekly",
// "biweekly:YYYY-MM-DD", "semimonthly:D,D", "monthly:D". Plain calendar arithmetic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zb {

enum class PayKind { Weekly, Biweekly, Semimonthly, Monthly };

struct PaySchedule {
    PayKind kind = PayKind::Weekly;
    CalendarDate firstPayday{0, 0, 0};  // Biweekly: any one payday; the others are 14 days apart
    int firstDay = 0;                   // Semimonthly and Monthly: a day of the month, 1 to 31
    int secondDay = 0;                  // Semimonthly: the later day, after firstDay
};

bool operator==(const PaySchedule& a, const PaySchedule& b);

// Reads a schedule from its text (letters in any case, no blanks). False with the
// problem in words when it is not one.
bool ParsePaySchedule(std::string_view text, PaySchedule& schedule, std::string& problem);
// The text ParsePaySchedule reads back.
std::string PayScheduleText(const PaySchedule& schedule);
// In words for a screen or a report: "every two weeks from 2027-01-08".
std::string PayScheduleWords(const PaySchedule& schedule);

// The day (days from 1970-01-01) on which a week of a budget year begins: a Sunday,
// week 1 being the one that begins nearest to 1 January.
long WeekBeginDay(int budgetYear, int week);

struct Payday {
    CalendarDate date;
    int week;  // the budget week that holds the date, 1 to weeks
};

// The paydays of a budget year of `weeks` weeks, in date order (a weekly schedule pays
// on the first day of every week). Two paydays may share a week, or a date (the 30th
// and the 31st of a twice-monthly schedule both fall on 28 February).
std::vector<Payday> PaydaysOfYear(const PaySchedule& schedule, int budgetYear, int weeks);

}  // namespace zb
