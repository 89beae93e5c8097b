#include "cli/budget_access.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "calc/compute.h"
#include "cli/json.h"
#include "dates/basis.h"
#include "dates/calendar.h"
#include "dates/pay_schedule.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/pay_schedule_file.h"
#include "store/recovery.h"
#include "store/registry.h"
#include "store/shared_folder.h"
#include "cli/subcommands.h"
#include "util/fileutil.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

std::string Field21(const std::string& text) {
    std::string field = text;
    field.resize(21, ' ');
    return field;
}

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
    return text;
}

const std::string kLockFile = "REGISTRY.LCK";

// Once a run, with the lock held: budgets made, changed or left unlisted elsewhere are
// listed (store/shared_folder), each told on standard error.
void SettleFolder() {
    if (subcommand.folderSettled) return;
    subcommand.folderSettled = true;
    for (const std::string& notice : SettleSharedFolder()) {
        std::fprintf(stderr, "zbudget: note: %s\n", Harmless(notice).c_str());
    }
}

}  // namespace

void UseDataDirectoryLayout() {
    run.registryDirectory = Field21("");
    run.budgetDirectory = Field21("BUDGETS/");
    run.backupDirectory = Field21("BACKUP/");
    run.programDirectory = Field21("PROGRAM/");
}

int LockDataDirectory() {
    UseDataDirectoryLayout();
    const int code = LockForRun(Path(run.registryDirectory, kLockFile));
    if (code == kFileOk) {
        RemoveLeftTemporaryFiles();
        SettleFolder();
    }
    return code;
}

bool RegisteredNames(std::vector<std::string>& names, std::string& problem) {
    names.clear();
    UseDataDirectoryLayout();
    // A command that only reads settles the folder too when no other copy is at work,
    // and lets the lock go again, so a long printout never keeps the full screen out.
    if (!subcommand.folderSettled && LockForRun(Path(run.registryDirectory, kLockFile)) == kFileOk) {
        SettleFolder();
        ReleaseRunLock(Path(run.registryDirectory, kLockFile));
    }
    if (!ReadRegistryHeader(NoOneAsked())) {
        problem = "cannot read the registry " + RegistryPath() + "; start zbudget once to recover it";
        return false;
    }
    for (const std::string& name : ReadRegistryEntries(NoOneAsked())) names.push_back(TrimRight(name));
    return true;
}

std::string MatchRegisteredName(const std::vector<std::string>& names, const std::string& wanted) {
    const std::string key = UpperCase(wanted);
    for (const std::string& name : names) {
        if (UpperCase(name) == key) return name;
    }
    return "";
}

bool ReadStoredBudget(const std::string& wanted, StoredBudget& stored, std::string& problem,
                      std::string& warning) {
    std::vector<std::string> names;
    if (!RegisteredNames(names, problem)) return false;
    stored.name = MatchRegisteredName(names, wanted);
    if (stored.name.empty()) {
        problem = "no budget named " + wanted + " in the registry (zbudget list shows them)";
        return false;
    }
    if (!BudgetNameIsSafe(stored.name)) {
        problem = "the registry name \"" + Utf8FromCp437(stored.name) + "\" cannot be used as a file name";
        return false;
    }
    stored.fileName = stored.name + ".BGT";
    const std::string path = BudgetFilePath(stored.fileName);
    if (int code = ReadWholeFile(path, stored.bytes); code != kFileOk) {
        problem = FileFailureText("cannot read", path, code);
        return false;
    }
    FileModificationTime(path, stored.modifiedNanoseconds);
    stored.parsed = ParseBudgetFile(stored.bytes);
    stored.owner = UnpackIdentification(stored.parsed.image.identification.data(), stored.parsed.identificationSize);
    if (stored.parsed.truncated) {
        warning = path + " is incomplete: read as far as it goes";
    } else if (stored.parsed.skipped > 0) {
        warning = std::to_string(stored.parsed.skipped) + " damaged record(s) of " + path + " left out";
    }
    return true;
}

std::string Stripped(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Text into code page 437 within a field width; false with a message otherwise.
bool FieldText(const std::string& utf8, size_t width, const std::string& what, std::string& out,
               std::string& problem) {
    try {
        out = TrimRight(Cp437(utf8));
    } catch (const std::invalid_argument&) {
        problem = what + " holds a character the program cannot keep";
        return false;
    }
    for (char c : out) {
        if (static_cast<uint8_t>(c) < 32 || c == 127) {
            problem = what + " holds a control character";
            return false;
        }
    }
    if (out.size() > width) {
        problem = what + " has more than " + std::to_string(width) + " characters";
        return false;
    }
    out.resize(width, ' ');
    return true;
}

// "First Last": the last word is the last name, the words before it the first name.
bool OwnerFromOption(const std::string& text, Identification& owner, std::string& problem) {
    const std::string whole = Stripped(text);
    const size_t blank = whole.find_last_of(' ');
    if (blank == std::string::npos) {
        problem = "--owner is the owner's first and last names, such as \"Jordan Sample\"";
        return false;
    }
    return FieldText(Stripped(whole.substr(0, blank)), 12, "the owner's First Name", owner.firstName, problem) &&
           FieldText(whole.substr(blank + 1), 12, "the owner's Last Name", owner.lastName, problem);
}

bool LockedForChanges(std::string& problem) {
    const int code = LockDataDirectory();
    if (code == kFileOk) return true;
    problem = code == kSharingViolation ? "another copy of zbudget is working on these files; finish there first"
                                        : FileFailureText("cannot take the lock", "REGISTRY.LCK", code);
    return false;
}

bool BudgetNameFits(const std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::string KeptChangesProblem(const std::string& name) {
    const std::string kept = RecoveryPath(name + ".BGT");
    // Another machine's kept changes wait for that machine and stand in no one's way here.
    if (!KeptChangesWaitHere(name + ".BGT")) return "";
    return "unsaved changes to " + name + " kept from an interrupted run wait in " + kept +
           "; start zbudget to restore or decline them first";
}

std::string ReservedNameProblem(const std::string& name) {
    if (!BudgetNameIsReserved(name)) return "";
    return name + " is the name of the program's own files (REGISTRY.BGT, REGISTRY.BAK); choose another name";
}

bool IsSampleNameInAnyCase(const std::string& name) { return IsSampleName(UpperCase(name)); }

bool Listed(const std::string& name) {
    std::vector<std::string> names;
    std::string problem;
    return RegisteredNames(names, problem) && MatchRegisteredName(names, name) == name;
}

bool FileNewBudget(const std::string& name, const std::vector<uint8_t>& bytes, std::string& problem,
                   std::string_view paydaysFrom) {
    const std::string fileName = name + ".BGT";
    const std::string budgetPath = BudgetFilePath(fileName);
    const std::string backupPath = BudgetBackupPath(fileName);
    // The paydays before the budget file: a file found unlisted is listed again as it
    // is, so a run cut short must never leave the file without them. A schedule left by
    // an old budget of the name is not this one's.
    ForgetPaySchedule(name);
    std::string paydaysProblem;
    if (!paydaysFrom.empty()) {
        if (int code = CopyPaySchedule(paydaysFrom, name); code != kFileOk) {
            ForgetPaySchedule(name);
            paydaysProblem = name + " is filed, but its paydays could not be copied (" + ResultText(code) +
                             "): they are weekly";
        }
    }
    // The backup next: a budget file found unlisted without its backup is taken at the
    // next start for one changed on another machine after a deletion there, so a run cut
    // short between the two writes must leave the backup alone, never the file alone.
    if (int code = ReplaceFile(backupPath, bytes); code != kFileOk) {
        ForgetPaySchedule(name);
        problem = FileFailureText("cannot write", backupPath, code) + "; nothing was written";
        return false;
    }
    if (int code = CopyFileKeepingTime(backupPath, budgetPath); code != kFileOk) {
        RemoveFile(backupPath);
        ForgetPaySchedule(name);
        problem = FileFailureText("cannot write", budgetPath, code) + "; nothing was written";
        return false;
    }
    if (AppendRegistryEntry(name, NoOneAsked())) {
        problem = paydaysProblem;
        return true;
    }
    if (Listed(name)) {
        problem = name + " is filed and listed, but its backups could not all be made";
        return false;
    }
    RemoveFile(budgetPath);
    RemoveFile(backupPath);
    ForgetPaySchedule(name);
    problem = "cannot add " + name + " to the registry; nothing was kept";
    return false;
}

bool OpenAndCompute(const StoredBudget& stored, std::string& problem) {
    const int year = stored.parsed.image.header.year;
    if (year < kFirstCalendarYear) {
        problem = "the year " + std::to_string(year) + " of " + stored.fileName + " has no calendar";
        return false;
    }
    CloseBudget();
    budget.fileName = stored.fileName;
    budget.year = static_cast<int16_t>(year);
    budget.identification.assign(stored.parsed.image.identification.begin(),
                                 stored.parsed.image.identification.end());
    LoadItemsOfImage(stored.parsed.image);
    budget.yearText = " " + std::to_string(year);
    if (!BudgetBasis(Basis::Show) || !BudgetBasis(Basis::GetBasis)) {
        problem = "the year " + std::to_string(year) + " of " + stored.fileName + " has no calendar";
        return false;
    }
    // Without items the program shows no results; the computation gives the all-zero
    // results with the week labels, which is what a script wants to see.
    RecomputeOpenBudget();
    if (budget.itemCount > 0) budget.yearText = budget.weekLabelTable[14][1];  // as a result view leaves it
    return true;
}

std::string OwnerName(const Identification& owner) {
    std::string name = TrimRight(owner.firstName);
    const std::string middle = TrimRight(owner.middleInitial);
    const std::string last = TrimRight(owner.lastName);
    if (!middle.empty()) name += (name.empty() ? "" : " ") + middle + ".";
    if (!last.empty()) name += (name.empty() ? "" : " ") + last;
    return TrimLeft(name);
}

CalendarDate WeekBeginDate(int budgetYear, int week) { return CivilFromDays(WeekBeginDay(budgetYear, week)); }

std::string IsoDate(const CalendarDate& date) {
    return Digits(date.year, 4) + "-" + Digits(date.month, 2) + "-" + Digits(date.day, 2);
}

CalendarDate DayAfter(const CalendarDate& date) {
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + 1);
}

std::string PlainDollars(int64_t cents) {
    const bool negative = cents < 0;
    const uint64_t size = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string text = std::to_string(size / 100) + "." + Digits(static_cast<int>(size % 100), 2);
    return negative ? "-" + text : text;
}

std::string GroupedDollars(int64_t cents) {
    std::string text = PlainDollars(cents);
    const size_t start = cents < 0 ? 1 : 0;
    for (size_t at = text.find('.'); at > start + 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

std::string JsonMoney(int64_t cents) {
    return "{\"cents\": " + std::to_string(cents) + ", \"dollars\": " + JsonString(PlainDollars(cents)) + "}";
}

std::string JsonWeek(int week) { return week > 0 ? std::to_string(week) : "null"; }

std::string JsonItem(bool term, const std::string& purposeUtf8, int quantity, int firstWeek, int lastWeek,
                     int64_t cents) {
    return std::string("{\"kind\": ") + (term ? "\"TERM\"" : "\"RECUR\"") + ", \"purpose\": " +
           JsonString(purposeUtf8) + ", \"quantity\": " + std::to_string(quantity) +
           ", \"first_week\": " + JsonWeek(firstWeek) + ", \"last_week\": " + JsonWeek(term ? lastWeek : 0) +
           ", \"amount\": " + JsonMoney(cents) + "}";
}

}  // namespace zb
