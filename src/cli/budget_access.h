// How the subcommands reach the budgets of the data directory (the current directory,
// laid out as the launcher prepares it): the registry's names, a budget found by name
// without regard to case, and a budget opened read-only into the program's own model
// and computed by the program's own computation, with no screen and no key waits.
// Also the calendar dates of budget weeks and plain money texts for files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/budget_file.h"
#include "user/identification.h"

namespace zb {

// Points the program's four start-up paths at the launcher's layout of the current
// directory, as the command tail the launcher gives the program would.
void UseDataDirectoryLayout();

// Takes the data directory's run lock as the full-screen program does, and with it held
// removes the temporary files that interrupted writes left: 0, or the code of
// LockForRun (kSharingViolation while another copy holds it).
int LockDataDirectory();

// The registry's names, trailing blanks removed, in the registry's order. False with a
// problem for the user when the registry cannot be read.
bool RegisteredNames(std::vector<std::string>& names, std::string& problem);

// The registered name equal to `wanted` without regard to case; empty when none is.
std::string MatchRegisteredName(const std::vector<std::string>& names, const std::string& wanted);

// A budget as read from its file.
struct StoredBudget {
    std::string name;      // as registered, e.g. "EXAMPLE"
    std::string fileName;  // name + ".BGT"
    std::vector<uint8_t> bytes;
    ParsedBudgetFile parsed;
    Identification owner;
    int64_t modifiedNanoseconds = 0;
};

// Finds the budget by name and reads its file. False with a problem otherwise; a
// damaged file is read as far as it is sound, and `warning` says what was left out.
bool ReadStoredBudget(const std::string& wanted, StoredBudget& stored, std::string& problem,
                      std::string& warning);

// Puts the stored budget into the open budget as a selection of it would (items in
// their slots, basis worked out, week labels built), then runs the computation. False
// when the budget's year has no calendar.
bool OpenAndCompute(const StoredBudget& stored, std::string& problem);

// The text without blanks and tabs at either end.
std::string Stripped(const std::string& text);
// UTF-8 text into code page 437 within a field width, blank-padded to it; false with a
// message naming `what` when a character cannot be kept, is a control or does not fit.
bool FieldText(const std::string& utf8, size_t width, const std::string& what, std::string& out,
               std::string& problem);
// "First Last" (--owner): the last word is the last name, the words before it the first.
bool OwnerFromOption(const std::string& text, Identification& owner, std::string& problem);

// LockDataDirectory for a subcommand that changes files; false with the problem worded
// for the user when the lock is not taken (another copy of the program holds it).
bool LockedForChanges(std::string& problem);

// A budget name as the registry keeps it: one to eight letters and digits, upper case.
bool BudgetNameFits(const std::string& name);
// Why a name cannot be a new budget's although it fits: it names the program's own
// files (REGISTRY). Empty when it can.
std::string ReservedNameProblem(const std::string& name);
// Why no command may change the budget of that name, or make one under it, yet: changes
// kept from a run ended by a signal wait as NAME.REC, and the next start offers them
// over whatever budget has that name then. Empty when none wait.
std::string KeptChangesProblem(const std::string& name);
// The sample budget's names (EXAMPLE and its kin) as typed on a command line, in any
// case: never changed by a subcommand.
bool IsSampleNameInAnyCase(const std::string& name);

// True when `name` is in the registry exactly as given.
bool Listed(const std::string& name);

// Files a new budget as the program files one: BUDGETS/NAME.BGT with `bytes`, its
// backup BACKUP/NAME.BAK, and NAME at the end of the registry. When any of it fails,
// nothing is kept, and the problem says what happened. A copy names the budget whose
// paydays it takes in `paydaysFrom`: they are copied before the new budget is listed,
// so that no run cut short lists it without them; when they cannot be, the budget is
// filed with weekly paydays, and the result is true with the problem saying so.
bool FileNewBudget(const std::string& name, const std::vector<uint8_t>& bytes, std::string& problem,
                   std::string_view paydaysFrom = {});

// The owner's name as the program shows it: first name, middle initial, last name.
std::string OwnerName(const Identification& owner);

// The calendar date on which a week of a budget year begins (a Sunday; week 1 may begin
// in the December before), as year, month and day, and as "YYYY-MM-DD".
CalendarDate WeekBeginDate(int budgetYear, int week);
std::string IsoDate(const CalendarDate& date);
CalendarDate DayAfter(const CalendarDate& date);

// Whole cents as a plain decimal with two places: "-1234.56".
std::string PlainDollars(int64_t cents);
// The same with a comma between groups of three digits: "-1,234.56", as the journals
// declare the dollar ("format $1,000.00").
std::string GroupedDollars(int64_t cents);

// JSON of the subcommands: an amount as {"cents": integer, "dollars": "text"}; a week,
// null when there is none (0); an item as the exports and the cross-section write it.
std::string JsonMoney(int64_t cents);
std::string JsonWeek(int week);
std::string JsonItem(bool term, const std::string& purposeUtf8, int quantity, int firstWeek, int lastWeek,
                     int64_t cents);

}  // namespace zb
