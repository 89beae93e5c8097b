#include "dates/pay_schedule.h"

#include <algorithm>

#include "dates/calendar.h"

namespace zb {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A whole number of one or two digits from the whole of `text`.
bool DayOfMonth(std::string_view text, int& day) {
    if (text.empty() || text.size() > 2) return false;
    day = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        day = day * 10 + (c - '0');
    }
    return day >= 1 && day <= 31;
}

bool Digits(std::string_view text, size_t count, int& value) {
    if (text.size() != count) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

int DaysInMonth(int year, int month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return monthTable[static_cast<size_t>(month - 1)].days;
}

bool IsoDate(std::string_view text, CalendarDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!Digits(text.substr(0, 4), 4, date.year) || !Digits(text.substr(5, 2), 2, date.month) ||
        !Digits(text.substr(8, 2), 2, date.day)) {
        return false;
    }
    return date.year >= kFirstCalendarYear && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

std::string TwoDigits(int value) { return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10); }

std::string IsoText(const CalendarDate& date) {
    // Schedules name years from 1583 on: four digits.
    return std::to_string(date.year) + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

// The dates a day of the month gives in each month that overlaps the days [first, end).
void MonthlyDays(int day, long first, long end, std::vector<long>& days) {
    CalendarDate month = CivilFromDays(first);
    month.day = 1;
    for (long start = DaysFromCivil(month.year, month.month, 1); start < end;) {
        const long payday = start + std::min(day, DaysInMonth(month.year, month.month)) - 1;
        if (payday >= first && payday < end) days.push_back(payday);
        if (++month.month == 13) {
            month.month = 1;
            ++month.year;
        }
        start = DaysFromCivil(month.year, month.month, 1);
    }
}

long FloorDivide(long a, long b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

bool operator==(const PaySchedule& a, const PaySchedule& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case PayKind::Weekly:
            return true;
        case PayKind::Biweekly:
            return a.firstPayday.year == b.firstPayday.year && a.firstPayday.month == b.firstPayday.month &&
                   a.firstPayday.day == b.firstPayday.day;
        case PayKind::Semimonthly:
            return a.firstDay == b.firstDay && a.secondDay == b.secondDay;
        case PayKind::Monthly:
            return a.firstDay == b.firstDay;
    }
    return false;
}

bool ParsePaySchedule(std::string_view text, PaySchedule& schedule, std::string& problem) {
    const std::string word = Lower(text);
    const size_t colon = word.find(':');
    const std::string kind = word.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : word.substr(colon + 1);
    PaySchedule read;
    if (kind == "weekly" && colon == std::string::npos) {
        read.kind = PayKind::Weekly;
    } else if (kind == "biweekly") {
        read.kind = PayKind::Biweekly;
        if (!IsoDate(rest, read.firstPayday)) {
            problem = "biweekly:YYYY-MM-DD names a payday, a date from 1583 on (biweekly:2027-01-08)";
            return false;
        }
    } else if (kind == "semimonthly") {
        read.kind = PayKind::Semimonthly;
        const size_t comma = rest.find(',');
        if (comma == std::string::npos || !DayOfMonth(rest.substr(0, comma), read.firstDay) ||
            !DayOfMonth(rest.substr(comma + 1), read.secondDay) || read.firstDay >= read.secondDay) {
            problem = "semimonthly:D,D names two days of the month, 1 to 31, the earlier first (semimonthly:1,15)";
            return false;
        }
    } else if (kind == "monthly") {
        read.kind = PayKind::Monthly;
        if (!DayOfMonth(rest, read.firstDay)) {
            problem = "monthly:D names a day of the month, 1 to 31 (monthly:25)";
            return false;
        }
    } else {
        problem = "a pay schedule is weekly, biweekly:YYYY-MM-DD, semimonthly:D,D or monthly:D";
        return false;
    }
    schedule = read;
    return true;
}

std::string PayScheduleText(const PaySchedule& schedule) {
    switch (schedule.kind) {
        case PayKind::Weekly:
            return "weekly";
        case PayKind::Biweekly:
            return "biweekly:" + IsoText(schedule.firstPayday);
        case PayKind::Semimonthly:
            return "semimonthly:" + std::to_string(schedule.firstDay) + "," + std::to_string(schedule.secondDay);
        case PayKind::Monthly:
            return "monthly:" + std::to_string(schedule.firstDay);
    }
    return "weekly";
}

std::string PayScheduleWords(const PaySchedule& schedule) {
    auto ordinal = [](int day) {
        const int last = day % 10;
        const char* suffix = (day / 10 == 1 || last > 3 || last == 0) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
        return std::to_string(day) + suffix;
    };
    switch (schedule.kind) {
        case PayKind::Weekly:
            return "every week";
        case PayKind::Biweekly:
            return "every two weeks from " + IsoText(schedule.firstPayday);
        case PayKind::Semimonthly:
            return "on the " + ordinal(schedule.firstDay) + " and " + ordinal(schedule.secondDay) + " of each month";
        case PayKind::Monthly:
            return "on the " + ordinal(schedule.firstDay) + " of each month";
    }
    return "every week";
}

long WeekBeginDay(int budgetYear, int week) {
    const YearBasis basis = BasisOfYear(budgetYear);
    const long first = basis.beginsInDecember ? DaysFromCivil(budgetYear - 1, 12, basis.week1Day)
                                              : DaysFromCivil(budgetYear, 1, basis.week1Day);
    return first + 7L * (week - 1);
}

std::vector<Payday> PaydaysOfYear(const PaySchedule& schedule, int budgetYear, int weeks) {
    std::vector<Payday> paydays;
    if (weeks < 1 || budgetYear < kFirstCalendarYear) return paydays;
    const long first = WeekBeginDay(budgetYear, 1);
    const long end = first + 7L * weeks;
    std::vector<long> days;
    switch (schedule.kind) {
        case PayKind::Weekly:
            for (int week = 1; week <= weeks; ++week) days.push_back(first + 7L * (week - 1));
            break;
        case PayKind::Biweekly: {
            const CalendarDate& d = schedule.firstPayday;
            const long known = DaysFromCivil(d.year, d.month, d.day);
            // The first payday on or after the year's first day, counting back or on from
            // the payday named: the schedule runs both ways.
            for (long day = known + 14 * (FloorDivide(first - known + 13, 14)); day < end; day += 14) days.push_back(day);
            break;
        }
        case PayKind::Semimonthly:
            MonthlyDays(schedule.firstDay, first, end, days);
            MonthlyDays(schedule.secondDay, first, end, days);
            std::sort(days.begin(), days.end());
            break;
        case PayKind::Monthly:
            MonthlyDays(schedule.firstDay, first, end, days);
            break;
    }
    for (long day : days) paydays.push_back({CivilFromDays(day), static_cast<int>((day - first) / 7) + 1});
    return paydays;
}

}  // namespace zb
