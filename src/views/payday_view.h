// The payday view: the plan by the household's paydays on screen, reached from the
// income requirements view with F4. It shows the pay schedule, the amounts to bring
// forward and carry forward, the year's set-asides, and a paged table of every payday
// with its set-aside and the end balance of its week; F4 here changes the schedule,
// which is kept beside the budget file (the sample's only for the run). Its row in the
// result views' table (menus/result_views.h) is reached from the income view, not from
// the results menu, and gives its help topic.
#pragma once

#include <string>

#include "dates/pay_schedule.h"

namespace zb {

// A schedule chosen in this run for a budget whose schedule is not stored (the sample).
struct PaydayViewState {
    std::string fileName;
    PaySchedule schedule;
};
extern PaydayViewState paydayView;

// The open budget's schedule: the one chosen in this run, else the one kept for it.
PaySchedule OpenBudgetPaySchedule();

// Entered from the income requirements view; returns on F5 or Esc with the screen as
// it was.
void PaydayView();

}  // namespace zb
