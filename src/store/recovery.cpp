#include "store/recovery.h"

#include <algorithm>
#include <vector>

#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "store/shared_folder.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

const std::string kRecoverySuffix = ".REC";
const std::string kDeclinedSuffix = ".DECLINED";
// The trailer: machine name (blank-padded), whether the origin is known ('1' or '0'),
// its size and hash (little-endian), and the mark, whose last byte ('1') no budget file
// ends with (a record ends with its kind letter).
constexpr size_t kMachineBytes = 40;
constexpr std::string_view kTrailerMark = "ZBKEPT01";
constexpr size_t kTrailerBytes = kMachineBytes + 1 + 8 + 8 + kTrailerMark.size();

void PutNumber(std::vector<uint8_t>& bytes, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t NumberAt(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// "ABC2027D.BGT" -> "ABC2027D".
std::string BudgetName(std::string_view fileName) {
    const std::string name = TrimRight(fileName);
    return name.substr(0, name.find('.'));
}

std::string OpenBudgetFileName() {
    return budgetFile.loadedFileName.empty() ? budget.fileName : budgetFile.loadedFileName;
}

std::string Digits(int value, size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}
std::string TwoDigits(int value) { return Digits(value, 2); }

// A kept budget's name from a directory entry "ABC2027D.REC"; empty for any other entry.
std::string KeptBudgetName(const std::string& entry, const std::string& suffix) {
    if (entry.size() <= suffix.size() || !entry.ends_with(suffix)) return {};
    std::string name = entry.substr(0, entry.size() - suffix.size());
    return name.size() <= 8 && BudgetNameIsSafe(name) ? name : std::string();
}

// The same for a sync tool's copy of one that two machines wrote at once
// (ABC2027D.sync-conflict-....REC): the other machine's kept changes took the name.
std::string KeptNameOrCopy(const std::string& entry) {
    if (std::string name = KeptBudgetName(entry, kRecoverySuffix); !name.empty()) return name;
    std::string base;
    return ConflictCopyBase(entry, kRecoverySuffix, base) && BudgetNameIsSafe(base) ? base : std::string();
}

// Why a kept file cannot be offered: empty when it can. Only a plain file that reads
// whole as a save writes it, of a budget the registry lists, is put over a budget file.
std::string WhyNotOffered(const std::string& name, const std::string& path, const std::vector<std::string>& listed,
                          const KeptChanges& kept, bool read) {
    if (IsSymbolicLink(path)) return path + " is a link";
    if (!IsRegularFile(path)) return path + " is not a plain file";
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) return name + " is not in the registry";
    if (!read) return path + " cannot be read";
    if (!ReadsWholeAsSaved(kept.budgetBytes)) return path + " is damaged";
    return "";
}

// True when the budget file no longer holds what it held when the changes began.
bool ChangedSince(const std::string& name, const KeptChanges& kept) {
    if (!kept.madeFrom.present) return false;
    const FileSignature now = SignatureOfFile(BudgetFilePath(name + ".BGT"));
    return now.present && !SameContents(now, kept.madeFrom);
}

}  // namespace

std::string RecoveryPath(std::string_view budgetFileName) {
    return Path(run.budgetDirectory, BudgetName(budgetFileName) + kRecoverySuffix);
}

std::string DeclinedRecoveryPath(std::string_view budgetFileName) {
    return Path(run.budgetDirectory, BudgetName(budgetFileName) + kDeclinedSuffix);
}

std::vector<uint8_t> KeptChangesBytes(const KeptChanges& kept) {
    std::vector<uint8_t> bytes = kept.budgetBytes;
    std::string machine = kept.machine.substr(0, kMachineBytes);
    machine.resize(kMachineBytes, ' ');
    bytes.insert(bytes.end(), machine.begin(), machine.end());
    bytes.push_back(kept.madeFrom.present ? '1' : '0');
    PutNumber(bytes, static_cast<uint64_t>(kept.madeFrom.present ? kept.madeFrom.size : 0));
    PutNumber(bytes, kept.madeFrom.present ? kept.madeFrom.hash : 0);
    bytes.insert(bytes.end(), kTrailerMark.begin(), kTrailerMark.end());
    return bytes;
}

KeptChanges ReadKeptChanges(const std::vector<uint8_t>& bytes) {
    KeptChanges kept;
    const bool marked = bytes.size() >= kTrailerBytes &&
                        std::equal(kTrailerMark.begin(), kTrailerMark.end(), bytes.end() - kTrailerMark.size());
    if (!marked) {
        kept.budgetBytes = bytes;
        return kept;
    }
    const size_t start = bytes.size() - kTrailerBytes;
    kept.marked = true;
    kept.budgetBytes.assign(bytes.begin(), bytes.begin() + static_cast<long>(start));
    kept.machine = TrimRight(std::string(bytes.begin() + static_cast<long>(start),
                                         bytes.begin() + static_cast<long>(start + kMachineBytes)));
    if (bytes[start + kMachineBytes] == '1') {
        kept.madeFrom.present = true;
        kept.madeFrom.size = static_cast<int64_t>(NumberAt(&bytes[start + kMachineBytes + 1]));
        kept.madeFrom.hash = NumberAt(&bytes[start + kMachineBytes + 9]);
    }
    return kept;
}

bool KeptHere(const KeptChanges& kept) {
    return !kept.marked || kept.machine == TrimRight(MachineName().substr(0, kMachineBytes));
}

bool KeptChangesWaitHere(std::string_view budgetFileName) {
    const auto waits = [](const std::string& path) {
        std::vector<uint8_t> bytes;
        if (EntryExists(path) != kFileOk) return false;
        return !IsRegularFile(path) || ReadWholeFile(path, bytes) != kFileOk || KeptHere(ReadKeptChanges(bytes));
    };
    if (waits(RecoveryPath(budgetFileName))) return true;
    std::vector<std::string> entries;
    const std::string directory = TrimRight(run.budgetDirectory);
    if (ListDirectory(directory.empty() ? "." : directory, entries) != kFileOk) return false;
    const std::string name = BudgetName(budgetFileName);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        return entry != name + kRecoverySuffix && KeptNameOrCopy(entry) == name && waits(Path(run.budgetDirectory, entry));
    });
}

bool HasUnsavedChanges() { return StateChangedSinceFiled(budget.state); }

bool KeepUnsavedChanges() {
    const std::string fileName = OpenBudgetFileName();
    if (!HasUnsavedChanges() || budget.isSample || IsSampleName(fileName)) return false;
    if (!BudgetNameIsSafe(BudgetName(fileName))) return false;
    BudgetFileImage image = ImageOfOpenBudget(HeaderForRewrite(BudgetFilePath(fileName), fileName));
    image.header.state = SavedStateFor(!image.items.empty());
    KeptChanges kept;
    kept.budgetBytes = BudgetFileBytes(image);
    kept.machine = MachineName();
    kept.madeFrom = budgetFile.known;
    return ReplaceFile(RecoveryPath(fileName), KeptChangesBytes(kept)) == kFileOk;
}

std::string KeptChangesQuestion(std::string_view budgetName, const LocalDateTime& when) {
    const std::string dateTime = TwoDigits(when.month) + "-" + TwoDigits(when.day) + "-" +
                                 Digits(when.year, 4) + " " + TwoDigits(when.hour) + ":" +
                                 TwoDigits(when.minute);
    return "Unsaved changes to " + std::string(budgetName) + " from " + dateTime +
           " were kept. Restore them? (Y/N)";
}

std::string ChangedSinceLine(std::string_view budgetName, const std::string& aside) {
    return std::string(budgetName) + " changed since: restoring keeps that one as " + aside + ".";
}

bool KeptFileEntries(std::vector<std::string>& entries, std::vector<std::string>& listed) {
    entries.clear();
    const std::string directory = TrimRight(run.budgetDirectory);
    if (ListDirectory(directory.empty() ? "." : directory, entries) != kFileOk) return false;
    // Without a registry nothing can be checked: the kept files wait for a start that has one.
    return ListedNames(listed);
}

std::optional<KeptFile> ExamineKeptFile(const std::string& entry, const std::vector<std::string>& listed) {
    KeptFile file;
    file.name = KeptNameOrCopy(entry);
    file.path = Path(run.budgetDirectory, entry);
    if (file.name.empty() || (IsDirectory(file.path) && !IsSymbolicLink(file.path))) return std::nullopt;
    std::vector<uint8_t> bytes;
    const bool read = IsRegularFile(file.path) && !IsSymbolicLink(file.path) && ReadWholeFile(file.path, bytes) == kFileOk;
    file.kept = ReadKeptChanges(bytes);
    // Another machine's changes wait for that machine, untouched.
    if (read && !KeptHere(file.kept)) return std::nullopt;
    file.changedSince = ChangedSince(file.name, file.kept);
    file.whyNotOffered = WhyNotOffered(file.name, file.path, listed, file.kept, read);
    return file;
}

std::string AsideOnRestore(const KeptFile& file) {
    return file.changedSince ? NextConflictPath(file.name + ".BGT") : "";
}

std::string SetKeptFileAside(const KeptFile& file) {
    std::string aside = DeclinedRecoveryPath(file.name);
    for (int number = 2; EntryExists(aside) == kFileOk && number <= 999; ++number) {
        aside = Path(run.budgetDirectory, file.name + "." + std::to_string(number) + kDeclinedSuffix);
    }
    RenameEntry(file.path, aside);
    return aside;
}

// The bytes that were checked go in place of the budget file (never the entry itself,
// which could have been changed since), then the kept file is removed. A budget file
// that changed since the changes began is first kept aside, so that neither version is
// lost. Giving up leaves the kept changes where they are, to be offered at the next start.
bool RestoreKeptFile(const KeptFile& file, StorageAnswers& answers) {
    const std::string budgetPath = BudgetFilePath(file.name + ".BGT");
    std::string aside;
    for (;;) {
        const int keptAside = !file.changedSince || !aside.empty() ? kFileOk : KeepVersionAside(file.name + ".BGT", aside);
        const int code = keptAside == kFileOk ? ReplaceFile(budgetPath, file.kept.budgetBytes) : keptAside;
        if (code == kFileOk) {
            RemoveFile(file.path);
            return true;
        }
        if (!answers.TryAgain({FileProblem::Work::Restore, budgetPath, "", code})) return false;
    }
}

}  // namespace zb
