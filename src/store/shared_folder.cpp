#include "store/shared_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "model/model.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/pay_schedule_file.h"
#include "store/recovery.h"
#include "store/registry.h"
#include "store/registry_rebuild.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

const std::string kBudgetExtension = ".BGT";
const std::string kOwnConflictMark = ".CONFLICT";
constexpr int kMostVersions = 99;

bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool AllOf(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsMachineCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

// What stands between a file's name and its extension in the copies sync tools make.
bool IsConflictMark(std::string_view mark) {
    if (mark.starts_with(".sync-conflict-")) return mark.size() > 15;  // Syncthing
    if (mark.starts_with(" (") && mark.ends_with(")") && mark.find("conflicted copy") != std::string_view::npos) {
        return true;  // Dropbox, Nextcloud, ownCloud
    }
    if (mark.starts_with("_conflict-")) return mark.size() > 10;  // ownCloud
    if (mark.starts_with(".Conflict")) return AllOf(mark.substr(9), IsDigit);  // Resilio
    // OneDrive keeps both versions by adding the machine's name; no budget name holds '-'.
    return mark.size() > 1 && mark[0] == '-' && AllOf(mark.substr(1), IsMachineCharacter);
}

// BUDGETS/NAME.CONFLICT, NAME.CONFLICT2, ... as a save or a restore keeps them.
bool OwnConflictBase(const std::string& entry, std::string& base) {
    const size_t dot = entry.find('.');
    if (dot == 0 || dot == std::string::npos || dot > kRegistryNameBytes) return false;
    const std::string_view rest = std::string_view(entry).substr(dot);
    if (!rest.starts_with(kOwnConflictMark) || !AllOf(rest.substr(kOwnConflictMark.size()), IsDigit)) return false;
    base = entry.substr(0, dot);
    return AllOf(base, IsNameCharacter);
}

std::string Folder(const std::string& directory) {
    const std::string folder = TrimRight(directory);
    return folder.empty() ? "." : folder;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A path in the backup folder for a copy set aside, never over one set aside before.
std::string AsidePath(const std::string& entry) {
    const std::string path = Path(run.backupDirectory, entry);
    std::string free = path;
    for (int number = 2; EntryExists(free) == kFileOk; ++number) free = path + "." + std::to_string(number);
    return free;
}

// The bytes of a budget file under another name: its header names its own file.
std::vector<uint8_t> UnderName(std::vector<uint8_t> bytes, const std::string& name) {
    BudgetFileHeader header = UnpackHeader(bytes.data(), bytes.size());
    header.fileName = name + kBudgetExtension;
    PackHeader(header, bytes);
    return bytes;
}

// A file's path as a notice shows it: a sync tool's copy may carry the user's or the
// machine's name in any script, which the screen's character set cannot draw, so every
// byte outside printable ASCII is shown as '?'.
std::string Shown(const std::string& path) {
    std::string shown = path;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    }
    return shown;
}

struct Settling {
    std::vector<std::string> listed;        // the registry's names as read
    std::vector<std::string> adding;        // names to list
    std::vector<std::string> inRegistryCopies;  // names the registry's conflict copies list
    std::vector<std::pair<std::string, std::string>> asides;  // copies to move, from and to
    std::vector<std::string> setAsideHere;  // their names in the backup folder
    std::vector<std::string> notices;
};

bool Taken(const Settling& settling, const std::string& name) {
    return Contains(settling.listed, name) || Contains(settling.adding, name) ||
           EntryExists(BudgetBackupPath(name + kBudgetExtension)) == kFileOk ||
           EntryExists(RecoveryPath(name + kBudgetExtension)) == kFileOk;
}

// The registry's conflict copies: the names of the list the sync tool set aside (this
// machine's or the other's), to be listed again when their budget files are there.
void ReadRegistryCopies(Settling& settling) {
    std::vector<std::string> entries;
    if (ListDirectory(Folder(run.registryDirectory), entries) != kFileOk) return;
    for (const std::string& entry : entries) {
        std::string base;
        if (!ConflictCopyBase(entry, kBudgetExtension, base) || base != "REGISTRY") continue;
        const std::string path = Path(run.registryDirectory, entry);
        std::vector<uint8_t> bytes;
        if (IsSymbolicLink(path) || !IsRegularFile(path) || ReadWholeFile(path, bytes) != kFileOk) continue;
        for (const std::string& name : RegistryNamesIn(bytes)) settling.inRegistryCopies.push_back(name);
        settling.asides.emplace_back(path, AsidePath(entry));
    }
}

// The name a second version of `base` takes, its file and backup written; empty when
// none could be made. A name whose file already holds this version is taken again, so
// a settling cut short, or one made on both machines, makes no third copy.
std::string FileVersion(Settling& settling, const std::string& base, const std::vector<uint8_t>& bytes) {
    for (int number = 1; number <= kMostVersions; ++number) {
        const std::string name = VersionName(base, number);
        if (IsSampleName(name) || BudgetNameIsReserved(name)) continue;
        const std::vector<uint8_t> renamed = UnderName(bytes, name);
        const std::string path = BudgetFilePath(name + kBudgetExtension);
        std::vector<uint8_t> there;
        if (EntryExists(path) == kFileOk) {
            if (ReadWholeFile(path, there) == kFileOk && there == renamed) return name;
            continue;
        }
        if (Taken(settling, name)) continue;
        if (ReplaceFile(path, renamed) != kFileOk) return "";
        CopyFileKeepingTime(path, BudgetBackupPath(name + kBudgetExtension));
        return name;
    }
    return "";
}

// Every conflicting version of a budget becomes a budget of its own.
void FileConflictingVersions(Settling& settling, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        std::string base;
        if (!OwnConflictBase(entry, base) && !ConflictCopyBase(entry, kBudgetExtension, base)) continue;
        if (IsSampleName(base) || BudgetNameIsReserved(base)) continue;
        const std::string path = Path(run.budgetDirectory, entry);
        std::vector<uint8_t> bytes, current;
        if (IsSymbolicLink(path) || !IsRegularFile(path) || ReadWholeFile(path, bytes) != kFileOk) continue;
        if (!ReadsWholeAsSaved(bytes) || TrimRight(UnpackHeader(bytes.data(), bytes.size()).fileName) != base + kBudgetExtension) {
            continue;
        }
        // A copy that holds what the budget holds is no second version.
        const bool same = ReadWholeFile(BudgetFilePath(base + kBudgetExtension), current) == kFileOk && current == bytes;
        if (!same) {
            const std::string name = FileVersion(settling, base, bytes);
            if (name.empty()) continue;
            if (!Contains(settling.listed, name)) {
                settling.adding.push_back(name);
                settling.notices.push_back(name + " is a second version of " + base + " made elsewhere, from " +
                                           Shown(path) + ".");
            }
        }
        const std::string aside = AsidePath(entry);
        settling.asides.emplace_back(path, aside);
        settling.setAsideHere.push_back(aside.substr(aside.find_last_of('/') + 1));
    }
}

// The file a budget file's header names, without ".BGT"; empty when it names none.
std::string NamedInHeader(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < static_cast<size_t>(kBudgetHeaderBytes)) return "";
    const std::string named = TrimRight(UnpackHeader(bytes.data(), bytes.size()).fileName);
    if (!named.ends_with(kBudgetExtension)) return "";
    const std::string name = named.substr(0, named.size() - kBudgetExtension.size());
    return !name.empty() && name.size() <= static_cast<size_t>(kRegistryNameBytes) && AllOf(name, IsNameCharacter) ? name
                                                                                                                 : "";
}

// The pay schedule's files still under the old name of a renamed budget take the new
// one; a rename cut short while moving them has moved some already.
void CarryPaySchedule(const std::string& from, const std::string& to) {
    for (auto path : {PayScheduleFilePath, PayScheduleBackupPath}) {
        const std::string old = path(from);
        if (EntryExists(old) == kFileOk && CopyFileKeepingTime(old, path(to)) == kFileOk) RemoveFile(old);
    }
}

// A rename writes the new files as copies of the old ones (their headers still naming
// the old budget), changes the registry, moves the paydays, removes the old files and
// only then gives the new files their own name. A rename cut short is finished or
// undone here: a listed budget whose files still name another is finished (the other's
// copies removed, its paydays carried over, its headers named anew); an unlisted copy
// of a listed budget that names that budget is undone (removed). Only files that hold
// the same bytes are ever removed.
void SettleRenames(Settling& settling, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (!entry.ends_with(kBudgetExtension)) continue;
        const std::string name = entry.substr(0, entry.size() - kBudgetExtension.size());
        std::vector<uint8_t> bytes, other, backup, otherBackup;
        if (name.empty() || !AllOf(name, IsNameCharacter) || ReadWholeFile(BudgetFilePath(entry), bytes) != kFileOk) continue;
        const std::string named = NamedInHeader(bytes);
        if (named.empty() || named == name || ReadWholeFile(BudgetFilePath(named + kBudgetExtension), other) != kFileOk) {
            if (named.empty() || named == name || !Contains(settling.listed, name)) continue;
            other.clear();  // finished but for the headers: the old file is gone
        } else if (other != bytes) {
            continue;
        }
        const bool listed = Contains(settling.listed, name), otherListed = Contains(settling.listed, named);
        const std::string backupPath = BudgetBackupPath(entry), otherBackupPath = BudgetBackupPath(named + kBudgetExtension);
        ReadWholeFile(backupPath, backup);
        const bool otherBackupIsCopy = ReadWholeFile(otherBackupPath, otherBackup) == kFileOk && otherBackup == backup;
        if (listed && !otherListed) {
            if (!other.empty()) RemoveFile(BudgetFilePath(named + kBudgetExtension));
            if (otherBackupIsCopy) RemoveFile(otherBackupPath);
            CarryPaySchedule(named, name);
            ReplaceFile(BudgetFilePath(entry), UnderName(bytes, name));
            if (!backup.empty() && NamedInHeader(backup) == named) ReplaceFile(backupPath, UnderName(backup, name));
        } else if (!listed && otherListed && !other.empty()) {
            RemoveFile(BudgetFilePath(entry));
            if (!backup.empty() && NamedInHeader(backup) == named) RemoveFile(backupPath);
        }
    }
}

// What this machine has been told of the versions set aside in the backup folder, one
// copy's name a line, in a file of its own (each machine writes only its own).
std::string SeenPath() {
    std::string machine = MachineName();
    for (char& c : machine) {
        if (!IsMachineCharacter(c) && c != '.') c = '_';
    }
    return Path(run.backupDirectory, "SEEN-" + (machine.empty() ? std::string("THIS") : machine) + ".TXT");
}

std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t byte : bytes) {
        if (byte != '\n') {
            line += static_cast<char>(byte);
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

// The listed budget a set-aside copy of `base` became; empty when none holds it.
std::string VersionHolding(const Settling& settling, const std::string& base, const std::vector<uint8_t>& bytes) {
    for (int number = 1; number <= kMostVersions; ++number) {
        const std::string name = VersionName(base, number);
        std::vector<uint8_t> there;
        if (Contains(settling.listed, name) && ReadWholeFile(BudgetFilePath(name + kBudgetExtension), there) == kFileOk &&
            there == UnderName(bytes, name)) {
            return name;
        }
    }
    return "";
}

// A version that the other machine made into a budget arrives here already listed:
// each machine is told of it once, the first time it sees it.
void TellVersionsFromElsewhere(Settling& settling) {
    std::vector<std::string> entries, seen, now;
    if (ListDirectory(Folder(run.backupDirectory), entries) != kFileOk) return;
    std::vector<uint8_t> record;
    const bool recorded = ReadWholeFile(SeenPath(), record) == kFileOk;
    seen = Lines(record);
    for (const std::string& entry : entries) {
        std::string base;
        if (!OwnConflictBase(entry, base) && !ConflictCopyBase(entry, kBudgetExtension, base)) continue;
        if (BudgetNameIsReserved(base)) continue;  // the registry's copies
        now.push_back(entry);
        if (Contains(seen, entry) || Contains(settling.setAsideHere, entry)) continue;
        std::vector<uint8_t> bytes;
        if (ReadWholeFile(Path(run.backupDirectory, entry), bytes) != kFileOk || !ReadsWholeAsSaved(bytes)) continue;
        if (const std::string name = VersionHolding(settling, base, bytes); !name.empty()) {
            settling.notices.push_back(name + " is a second version of " + base + ", set aside on another machine.");
        }
    }
    for (const std::string& entry : settling.setAsideHere) {
        if (!Contains(now, entry)) now.push_back(entry);
    }
    if (now == seen && (recorded || now.empty())) return;
    std::vector<uint8_t> bytes;
    for (const std::string& entry : now) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        bytes.push_back('\n');
    }
    ReplaceFile(SeenPath(), bytes);
}

// Budget files that read whole but are not listed are listed again.
void ListBudgetFilesAgain(Settling& settling) {
    for (const std::string& name : BudgetNamesOnDisk(TrimRight(run.budgetDirectory))) {
        if (Contains(settling.listed, name) || Contains(settling.adding, name)) continue;
        const std::string path = BudgetFilePath(name + kBudgetExtension);
        const std::string backup = BudgetBackupPath(name + kBudgetExtension);
        std::vector<uint8_t> bytes;
        if (ReadWholeFile(path, bytes) != kFileOk || !ReadsWholeAsSaved(bytes)) continue;
        settling.adding.push_back(name);
        const bool backedUp = EntryExists(backup) == kFileOk;
        if (Contains(settling.inRegistryCopies, name)) {
            settling.notices.push_back(name + " is listed again: two machines changed the list of budgets at once.");
        } else if (!backedUp) {
            // A deletion takes the backup with the file; a budget file that came back
            // without it was changed on another machine after the deletion reached it.
            settling.notices.push_back(name + " is listed again: it was changed elsewhere after it was deleted.");
        } else {
            settling.notices.push_back(name + " was in " + TrimRight(run.budgetDirectory) +
                                       " but not in the registry: it is listed again.");
        }
        if (!backedUp && CopyFileKeepingTime(path, backup) == kFileOk) BackUpPaySchedule(name);
    }
}

}  // namespace

bool ConflictCopyBase(const std::string& entry, std::string_view extension, std::string& base) {
    if (entry.size() <= extension.size() || !entry.ends_with(extension)) return false;
    size_t length = 0;
    while (length < entry.size() && IsNameCharacter(entry[length])) ++length;
    if (length == 0 || length > static_cast<size_t>(kRegistryNameBytes)) return false;
    const std::string_view mark = std::string_view(entry).substr(length, entry.size() - extension.size() - length);
    if (!IsConflictMark(mark)) return false;
    base = entry.substr(0, length);
    return true;
}

std::string VersionName(const std::string& base, int number) {
    const std::string suffix = "C" + std::to_string(number);
    return base.substr(0, kRegistryNameBytes - suffix.size()) + suffix;
}

std::vector<std::string> SettleSharedFolder() {
    Settling settling;
    if (!ListedNames(settling.listed)) return {};
    std::vector<std::string> entries;
    if (ListDirectory(Folder(run.budgetDirectory), entries) != kFileOk) return {};
    ReadRegistryCopies(settling);
    SettleRenames(settling, entries);
    FileConflictingVersions(settling, entries);
    ListBudgetFilesAgain(settling);
    // The copies are set aside only once their budgets are listed: a run cut short
    // before that finds them again.
    if (!settling.adding.empty() && !AppendUnlistedEntries(settling.adding, NoOneAsked())) return {};
    for (const auto& [from, to] : settling.asides) RenameEntry(from, to);
    for (const std::string& name : settling.adding) settling.listed.push_back(name);
    TellVersionsFromElsewhere(settling);
    return settling.notices;
}

}  // namespace zb
