// zbudget copy, delete and rename: the budgets of the registry kept from the command
// line, through the program's own registry and file code, under the data directory's
// lock, every file replaced atomically. copy makes next year's budget from this one's
// identification and items; delete is the full screen's deletion (registry entry, file
// and backup) without its questions; rename moves a budget to a new name in its place
// in the registry.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/subcommands.h"
#include "dates/calendar.h"
#include "items/item_rules.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/pay_schedule_file.h"
#include "store/registry.h"
#include "user/identification.h"
#include "util/fileutil.h"
#include "util/text.h"

namespace zb {

namespace {

// The registry changed but its backup could not be made after it.
void WarnOfStaleRegistryBackup(std::string_view command) {
    Warning(command, "cannot refresh the registry's backup " + RegistryBackupPath() + "; it lists the budgets as before");
}

// What every change of a registered budget checks first, under the lock: the budget
// is registered and its name safe, and no changes kept from an interrupted run wait
// to be put over it.
bool FindChangeable(std::string_view command, const std::string& wanted, std::string& name) {
    std::vector<std::string> names;
    std::string problem;
    if (!RegisteredNames(names, problem)) {
        Failure(command, problem);
        return false;
    }
    name = MatchRegisteredName(names, wanted);
    if (name.empty()) {
        Failure(command, "no budget named " + wanted + " in the registry (zbudget list shows them)");
        return false;
    }
    if (!BudgetNameIsSafe(name)) {
        Failure(command, "the registry name cannot be used as a file name");
        return false;
    }
    if (const std::string kept = KeptChangesProblem(name); !kept.empty()) {
        Failure(command, kept);
        return false;
    }
    return true;
}

// A name for a new budget: it fits the registry, is not the sample's, and neither the
// registry nor the budget folder holds it yet.
bool NameIsFree(std::string_view command, const std::string& name) {
    std::vector<std::string> names;
    std::string problem;
    if (!RegisteredNames(names, problem)) {
        Failure(command, problem);
        return false;
    }
    if (const std::string taken = MatchRegisteredName(names, name); !taken.empty()) {
        Failure(command, "a budget named " + taken + " exists");
        return false;
    }
    if (EntryExists(BudgetFilePath(name + ".BGT")) == kFileOk) {
        Failure(command, BudgetFilePath(name + ".BGT") + " exists but is not in the registry; it is left alone");
        return false;
    }
    // Kept changes under that name would be offered at the next start over the new budget.
    if (const std::string kept = KeptChangesProblem(name); !kept.empty()) {
        Failure(command, kept);
        return false;
    }
    return true;
}

// The usage checks of a new name given on the command line.
int NewNameProblem(std::string_view command, const std::string& name) {
    if (!BudgetNameFits(name)) return UsageError(command, "a budget name is one to eight letters and digits");
    if (IsSampleNameInAnyCase(name)) return Failure(command, "a name holding AMPL is the sample's; choose another name");
    if (const std::string reserved = ReservedNameProblem(name); !reserved.empty()) return Failure(command, reserved);
    return kExitDone;
}

// An item of a 53-week year in a 52-week one: week 53 becomes week 52 (and 53 payments
// a year, 52). Returns what was moved, for a note; empty when nothing was.
std::string FitToWeeks(ItemRecord& item, int weeks) {
    if (weeks != 52) return "";
    std::string moved;
    auto fit = [&](int16_t& value, const char* what) {
        if (value != 53) return;
        value = 52;
        moved += std::string(moved.empty() ? "" : ", ") + what + " 53 is now 52";
    };
    fit(item.firstWeek, item.kindLetter == 'T' ? "the first week" : "the week of the first payment");
    fit(item.lastWeek, "the last week");
    fit(item.quantity, "the number of payments");
    return moved;
}

std::string ItemName(const ItemRecord& item) {
    return std::string(item.kindLetter == 'T' ? "term" : "recurring") + " item " + Utf8FromCp437(TrimRight(item.purpose));
}

}  // namespace

int CopyCommand(const SubcommandArguments& arguments) {
    constexpr std::string_view kCommand = "copy";
    if (arguments.positional.size() != 2) return UsageError(kCommand, "give the budget to copy and the new name");
    const std::string newName = UpperCase(arguments.positional[1]);
    if (int status = NewNameProblem(kCommand, newName); status != kExitDone) return status;
    long yearOption = 0;
    if (!arguments.NumberIn(Option::Year, kFirstCalendarYear, 9999, yearOption)) {
        return UsageError(kCommand, "--year is a year from 1583 to 9999");
    }
    Identification newOwner;
    std::string problem;
    if (arguments.Has(Option::Owner) && !OwnerFromOption(arguments.Value(Option::Owner), newOwner, problem)) {
        return UsageError(kCommand, problem);
    }

    if (!LockedForChanges(problem)) return Failure(kCommand, problem);
    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], false, stored)) return kExitFailed;
    if (!NameIsFree(kCommand, newName)) return kExitFailed;
    const int year = yearOption != 0 ? static_cast<int>(yearOption) : stored.parsed.image.header.year;
    const int weeks = year >= kFirstCalendarYear ? BasisOfYear(year).weeks : 0;
    if (weeks == 0) return Failure(kCommand, "the year " + std::to_string(year) + " has no calendar");

    BudgetFileImage image = stored.parsed.image;
    image.header.fileName = newName + ".BGT";
    image.header.year = static_cast<int16_t>(year);
    image.header.state = SavedStateFor(!image.items.empty());
    if (arguments.Has(Option::Owner)) {
        Identification owner = stored.owner;
        owner.firstName = newOwner.firstName;
        owner.lastName = newOwner.lastName;
        owner.marker = std::string(kIdentificationMarker);
        image.identification = PackIdentification(owner);
    }
    std::vector<std::string> notes, refusals;
    for (ItemRecord& item : image.items) {
        if (const std::string moved = FitToWeeks(item, weeks); !moved.empty()) {
            notes.push_back(ItemName(item) + ": " + moved);
        }
        const ItemValues values{item.purpose, item.quantity, item.firstWeek, item.lastWeek, item.amount};
        if (const std::string refused = ItemProblem(KindOfRecord(item), values); !refused.empty()) {
            refusals.push_back(ItemName(item) + ": " + TrimLeft(TrimRight(refused)));
        }
    }
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals) Failure(kCommand, refusal + " in a year of " + std::to_string(weeks) + " weeks");
        return Failure(kCommand, "nothing was written; change those items in " + stored.name + " first");
    }
    for (const std::string& note : notes) Warning(kCommand, note);
    if (!FileNewBudget(newName, BudgetFileBytes(image), problem, stored.name)) return Failure(kCommand, problem);
    if (!problem.empty()) Warning(kCommand, problem);
    Report(kCommand, "Copied " + stored.name + " to the new budget " + newName + " (" + std::to_string(year) + ", " +
             std::to_string(weeks) + " weeks): " + std::to_string(image.items.size()) + " items.\n");
    return kExitDone;
}

int DeleteCommand(const SubcommandArguments& arguments) {
    constexpr std::string_view kCommand = "delete";
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    const std::string wanted = UpperCase(arguments.positional[0]);
    if (!arguments.Has(Option::Yes)) {
        return UsageError(kCommand, "delete asks nothing: give --yes to delete " + wanted + ", its file and its backup");
    }
    if (IsSampleNameInAnyCase(wanted)) return Failure(kCommand, "the sample budget is never deleted");
    std::string problem, name;
    if (!LockedForChanges(problem)) return Failure(kCommand, problem);
    if (!FindChangeable(kCommand, wanted, name)) return kExitFailed;
    if (IsSampleNameInAnyCase(name)) return Failure(kCommand, "the sample budget is never deleted");

    const std::string path = BudgetFilePath(name + ".BGT");
    const std::string backup = BudgetBackupPath(name + ".BGT");
    const bool fileThere = EntryExists(path) == kFileOk, backupThere = EntryExists(backup) == kFileOk;
    // With its file gone, the backup is the budget's only copy: it is put back as the
    // budget file (and kept), and nothing is deleted that the user has not seen.
    if (!fileThere && backupThere) {
        if (int code = CopyFileKeepingTime(backup, path); code != kFileOk) {
            return Failure(kCommand, path + " is missing and " + FileFailureText("cannot copy", backup, code) +
                                         " to it; nothing was deleted");
        }
        return Failure(kCommand, path + " was missing: its backup " + backup + ", the only copy left, is " + path +
                                     " again and nothing was deleted (delete " + name + " again to delete it)");
    }
    // As the full screen deletes: the registry first, then the file and its backup.
    const RegistryChange unlisted = RemoveRegistryEntry(name, NoOneAsked());
    if (!Changed(unlisted)) return Failure(kCommand, "cannot take " + name + " out of the registry; nothing was deleted");
    if (unlisted == RegistryChange::ChangedWithoutBackup) WarnOfStaleRegistryBackup(kCommand);
    const int fileCode = fileThere ? RemoveFile(path) : kFileOk;
    const int backupCode = backupThere ? RemoveFile(backup) : kFileOk;
    if (fileCode != kFileOk && fileCode != kFileNotFound) {
        return Failure(kCommand, name + " is out of the registry, but " + FileFailureText("cannot delete", path, fileCode));
    }
    if (backupCode != kFileOk) {
        return Failure(kCommand, name + " is deleted, but " + FileFailureText("cannot delete", backup, backupCode));
    }
    if (int code = ForgetPaySchedule(name); code != kFileOk) {
        return Failure(kCommand, name + " is deleted, but " +
                                     FileFailureText("cannot delete", PayScheduleFilePath(name), code));
    }
    const std::string removed = !fileThere ? " (" + path + " and its backup were gone already)"
                                : backupThere ? ", " + path + " and its backup"
                                              : " and " + path + " (it had no backup)";
    Report(kCommand, "Deleted the budget " + name + ": its registry entry" + removed + ".\n");
    return kExitDone;
}

// A budget file's bytes under a new name: the header names its own file.
bool Renamed(const std::string& path, const std::string& newFileName, std::vector<uint8_t>& bytes, int& code) {
    code = ReadWholeFile(path, bytes);
    if (code != kFileOk) return false;
    BudgetFileHeader header = UnpackHeader(bytes.data(), bytes.size());
    header.fileName = newFileName;
    if (bytes.size() < static_cast<size_t>(kBudgetHeaderBytes)) bytes.resize(kBudgetHeaderBytes, ' ');
    PackHeader(header, bytes);
    return true;
}

int RenameCommand(const SubcommandArguments& arguments) {
    constexpr std::string_view kCommand = "rename";
    if (arguments.positional.size() != 2) return UsageError(kCommand, "give the budget's name and its new name");
    const std::string wanted = UpperCase(arguments.positional[0]);
    const std::string newName = UpperCase(arguments.positional[1]);
    if (int status = NewNameProblem(kCommand, newName); status != kExitDone) return status;
    if (IsSampleNameInAnyCase(wanted)) return Failure(kCommand, "the sample budget keeps its name");
    std::string problem, name;
    if (!LockedForChanges(problem)) return Failure(kCommand, problem);
    if (!FindChangeable(kCommand, wanted, name)) return kExitFailed;
    if (name == newName) return UsageError(kCommand, "the new name is the budget's name");
    if (!NameIsFree(kCommand, newName)) return kExitFailed;

    const std::string oldPath = BudgetFilePath(name + ".BGT"), newPath = BudgetFilePath(newName + ".BGT");
    const std::string oldBackup = BudgetBackupPath(name + ".BGT"), newBackup = BudgetBackupPath(newName + ".BGT");
    std::vector<uint8_t> bytes, backupBytes;
    int code = kFileOk;
    if (!Renamed(oldPath, newName + ".BGT", bytes, code)) return Failure(kCommand, FileFailureText("cannot read", oldPath, code));
    const bool backedUp = EntryExists(oldBackup) == kFileOk;
    if (backedUp && !Renamed(oldBackup, newName + ".BGT", backupBytes, code)) {
        return Failure(kCommand, FileFailureText("cannot read", oldBackup, code));
    }
    // Copies of the old files first (their headers still naming the old budget, so that
    // no start lists them as a budget of their own), then the registry and the paydays,
    // then the old files go and the new ones take their own name. A run killed on the way is undone
    // or finished by the next start or subcommand (store/shared_folder).
    auto undo = [&] {
        RemoveFile(newPath);
        RemoveFile(newBackup);
    };
    if (int written = CopyFileKeepingTime(oldPath, newPath); written != kFileOk) {
        undo();
        return Failure(kCommand, FileFailureText("cannot write", newPath, written) + "; nothing was changed");
    }
    if (int written = CopyFileKeepingTime(backedUp ? oldBackup : oldPath, newBackup); written != kFileOk) {
        undo();
        return Failure(kCommand, FileFailureText("cannot write", newBackup, written) + "; nothing was changed");
    }
    const RegistryChange renamed = RenameRegistryEntry(name, newName, NoOneAsked());
    if (!Changed(renamed)) {
        undo();
        return Failure(kCommand, "cannot change the registry; nothing was changed");
    }
    if (renamed == RegistryChange::ChangedWithoutBackup) WarnOfStaleRegistryBackup(kCommand);
    // The paydays move while the new files still name the old budget, so that a run
    // killed before they are all moved is finished with the rest.
    if (int moved = MovePaySchedule(name, newName); moved != kFileOk) {
        Warning(kCommand, "the paydays of " + name + " could not all be moved to " + newName + " (" +
                              ResultText(moved) + ")");
    }
    RemoveFile(oldPath);
    RemoveFile(oldBackup);
    if (!backedUp) backupBytes = bytes;
    if (int written = ReplaceFile(newPath, bytes); written != kFileOk) {
        Warning(kCommand, FileFailureText("cannot write", newPath, written) + "; the next start names it anew");
    } else if (int backupWritten = ReplaceFile(newBackup, backupBytes); backupWritten != kFileOk) {
        Warning(kCommand, FileFailureText("cannot write", newBackup, backupWritten) + "; the next start names it anew");
    }
    Report(kCommand, "Renamed the budget " + name + " to " + newName + ".\n");
    return kExitDone;
}

}  // namespace zb
