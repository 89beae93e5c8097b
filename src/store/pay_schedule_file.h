// Where a budget's pay schedule is kept: a one-line file beside the budget file,
// BUDGETS/NAME.PAY ("biweekly:2027-01-08"), and its backup BACKUP/NAME.PAY beside the
// budget's backup, so that neither the budget file's layout nor the registry's changes.
// No file means weekly paydays. The file goes where the budget goes: it is backed up when
// the budget is backed up, copied, renamed and deleted with it, and a new budget never
// takes over a schedule left by an old one of its name.
#pragma once

#include <string>
#include <string_view>

#include "dates/pay_schedule.h"

namespace zb {

std::string PayScheduleFilePath(std::string_view budgetName);
std::string PayScheduleBackupPath(std::string_view budgetName);

// The budget's schedule: weekly when it has no file. False, with the schedule weekly
// and the problem in words, when the file cannot be read or holds no schedule.
bool ReadPaySchedule(std::string_view budgetName, PaySchedule& schedule, std::string& problem);
// Keeps the schedule for the budget (weekly removes the file): a file result code.
int StorePaySchedule(std::string_view budgetName, const PaySchedule& schedule);
// The schedule's backup made as the budget's is: a copy of the file, or none when the
// budget has no file.
int BackUpPaySchedule(std::string_view budgetName);
// The schedule and its backup given to another budget's name (copy), or moved to it
// (rename); the files of `to` are replaced, or removed when `from` has none.
int CopyPaySchedule(std::string_view from, std::string_view to);
int MovePaySchedule(std::string_view from, std::string_view to);
// The schedule and its backup removed (deletion, and a new budget's name).
int ForgetPaySchedule(std::string_view budgetName);

}  // namespace zb
