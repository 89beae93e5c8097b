#include "dates/pay_schedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zb {
namespace {

std::string Iso(const CalendarDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

PaySchedule Parsed(const std::string& text) {
    PaySchedule schedule;
    std::string problem;
    EXPECT_TRUE(ParsePaySchedule(text, schedule, problem)) << text << ": " << problem;
    return schedule;
}

TEST(PaySchedule, ReadsEveryKindAndWritesItBack) {
    const struct {
        const char* typed;
        const char* written;
        const char* words;
    } cases[] = {
        {"weekly", "weekly", "every week"},
        {"BiWeekly:2027-01-08", "biweekly:2027-01-08", "every two weeks from 2027-01-08"},
        {"semimonthly:1,15", "semimonthly:1,15", "on the 1st and 15th of each month"},
        {"semimonthly:12,31", "semimonthly:12,31", "on the 12th and 31st of each month"},
        {"monthly:22", "monthly:22", "on the 22nd of each month"},
    };
    for (const auto& c : cases) {
        const PaySchedule schedule = Parsed(c.typed);
        EXPECT_EQ(PayScheduleText(schedule), c.written);
        EXPECT_EQ(PayScheduleWords(schedule), c.words);
        EXPECT_TRUE(Parsed(PayScheduleText(schedule)) == schedule);
    }
}

TEST(PaySchedule, RefusesWhatIsNoSchedule) {
    for (const char* text : {"", "daily", "weekly:3", "biweekly", "biweekly:2027-02-29", "biweekly:27-01-08",
                             "biweekly:1500-01-01", "semimonthly:15,1", "semimonthly:5,5", "semimonthly:1",
                             "semimonthly:0,15", "semimonthly:1,32", "monthly:", "monthly:0", "monthly:32",
                             "monthly:1x", "monthly:+1"}) {
        PaySchedule schedule;
        schedule.kind = PayKind::Monthly;
        std::string problem;
        EXPECT_FALSE(ParsePaySchedule(text, schedule, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
        EXPECT_EQ(schedule.kind, PayKind::Monthly) << text << ": a refused text leaves the schedule alone";
    }
}

// 2027: week 1 begins Sunday 3 January; 52 weeks, the last ending Saturday 1 January 2028.
TEST(PaySchedule, PaydaysFallInTheWeeksThatHoldTheirDates) {
    const struct {
        const char* schedule;
        size_t count;
        const char* first;
        int firstWeek;
        const char* last;
        int lastWeek;
    } cases[] = {
        {"weekly", 52, "2027-01-03", 1, "2027-12-26", 52},
        {"biweekly:2027-01-08", 26, "2027-01-08", 1, "2027-12-24", 51},
        // Named from another year, the schedule runs back and on from that payday.
        {"biweekly:2030-06-14", 26, "2027-01-15", 2, "2027-12-31", 52},
        {"semimonthly:1,15", 24, "2027-01-15", 2, "2028-01-01", 52},
        {"monthly:31", 12, "2027-01-31", 5, "2027-12-31", 52},
        {"monthly:1", 12, "2027-02-01", 5, "2028-01-01", 52},
    };
    for (const auto& c : cases) {
        const std::vector<Payday> paydays = PaydaysOfYear(Parsed(c.schedule), 2027, 52);
        ASSERT_EQ(paydays.size(), c.count) << c.schedule;
        EXPECT_EQ(Iso(paydays.front().date), c.first) << c.schedule;
        EXPECT_EQ(paydays.front().week, c.firstWeek) << c.schedule;
        EXPECT_EQ(Iso(paydays.back().date), c.last) << c.schedule;
        EXPECT_EQ(paydays.back().week, c.lastWeek) << c.schedule;
        for (size_t i = 1; i < paydays.size(); ++i) {
            EXPECT_LE(paydays[i - 1].week, paydays[i].week) << c.schedule;
            const long day = DaysFromCivil(paydays[i].date.year, paydays[i].date.month, paydays[i].date.day);
            EXPECT_EQ((day - WeekBeginDay(2027, 1)) / 7 + 1, paydays[i].week) << c.schedule;
        }
    }
}

TEST(PaySchedule, ADayPastTheMonthsEndFallsOnItsLastDay) {
    const std::vector<Payday> leap = PaydaysOfYear(Parsed("semimonthly:15,30"), 2028, 52);
    std::vector<std::string> february;
    for (const Payday& p : leap) {
        if (p.date.month == 2) february.push_back(Iso(p.date));
    }
    EXPECT_EQ(february, (std::vector<std::string>{"2028-02-15", "2028-02-29"}));
    // The 30th and the 31st both fall on 28 February: two paydays on one date.
    int onThe28th = 0;
    for (const Payday& p : PaydaysOfYear(Parsed("semimonthly:30,31"), 2027, 52)) {
        onThe28th += Iso(p.date) == "2027-02-28";
    }
    EXPECT_EQ(onThe28th, 2);
}

}  // namespace
}  // namespace zb
