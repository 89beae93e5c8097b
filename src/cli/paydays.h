// The plan by paydays on the command line: the schedule a run uses (--paydays, else the
// budget's own), the plan of the open budget, its text, CSV and JSON for show, the
// real balance for catching up (--balance, or read from a plain-text accounting journal
// through hledger), and the paydays subcommand that keeps a budget's schedule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/paydays.h"
#include "cli/arguments.h"

namespace zb {

struct StoredBudget;

// The schedule for this run: --paydays SCHEDULE, or the budget's kept one when the
// option is missing or says "stored". False with the message shown when the option
// holds no schedule.
bool ScheduleOfRun(std::string_view command, const SubcommandArguments& arguments, const StoredBudget& stored,
                   PaySchedule& schedule);

// show NAME --paydays/--balance/--journal: the plan by paydays, and catching up when
// a balance is given for week `week`. The exit status.
int ShowPaydays(const SubcommandArguments& arguments, const StoredBudget& stored, int week, Format format);

// A budget's money at the end of a budget week from a journal: the balance of
// assets:budget and its sub-accounts before the next week begins, by hledger. False
// with the problem when hledger is missing, fails or gives no dollar balance.
bool BalanceFromJournal(const std::string& journal, int budgetYear, int week, int64_t& cents, std::string& problem);

// Dollars as typed for --balance: "-1234.56", "$1,234.5", "30". False when not.
bool BalanceText(const std::string& text, int64_t& cents);

}  // namespace zb
