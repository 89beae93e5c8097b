#include "store/recovery.h"

#include <algorithm>
#include <vector>

#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

const std::string kRecoverySuffix = ".REC";
const std::string kDeclinedSuffix = ".DECLINED";
constexpr int kQuestionRow = 11;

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

void RemoveDeclinedFiles(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::string name = KeptBudgetName(entry, kDeclinedSuffix);
        const std::string path = Path(run.budgetDirectory, entry);
        if (!name.empty() && (!IsDirectory(path) || IsSymbolicLink(path))) RemoveFile(path);
    }
}

void ClearQuestion() {
    UseColours(Role::Text);
    WriteAt(kQuestionRow, 1, std::string(kScreenColumns, ' '));
    WriteAt(kQuestionRow + 1, 1, std::string(kScreenColumns, ' '));
}

// Asks about one kept file: its first sentence on one row, the question below it.
bool AskToRestore(const std::string& name, const std::string& path) {
    int64_t nanoseconds = 0;
    FileModificationTime(path, nanoseconds);
    const std::string question = KeptChangesQuestion(name, LocalDateTimeOf(nanoseconds));
    const size_t split = question.find(". ") + 1;
    const std::string told = question.substr(0, split), asked = question.substr(split + 1) + " ";
    ClearQuestion();
    UseColours(Role::Prompt);
    WriteAt(kQuestionRow, static_cast<int>(kScreenColumns - told.size()) / 2 + 1, told);
    WriteAt(kQuestionRow + 1, static_cast<int>(kScreenColumns - asked.size()) / 2 + 1, asked);
    const bool restore = AskYesNo();
    ClearQuestion();
    return restore;
}

// Puts the bytes that were checked in place of the budget file (never the entry itself,
// which could have been changed since), then removes the kept file.
void Restore(const std::string& path, const std::string& budgetPath, const std::vector<uint8_t>& bytes) {
    for (;;) {
        if (ReplaceFile(budgetPath, bytes) == kFileOk) {
            RemoveFile(path);
            return;
        }
        bool ignored = false;
        // Ignore leaves the kept changes where they are, to be offered at the next start.
        RetryPrompt("Unable to restore " + budgetPath + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        if (ignored) return;
    }
}

// Why a kept file cannot be offered: empty when it can. Only a plain file that reads
// whole as a save writes it, of a budget the registry lists, is put over a budget file.
std::string WhyNotOffered(const std::string& name, const std::string& path, const std::vector<std::string>& listed,
                          std::vector<uint8_t>& bytes) {
    if (IsSymbolicLink(path)) return path + " is a link";
    if (!IsRegularFile(path)) return path + " is not a plain file";
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) return name + " is not in the registry";
    if (ReadWholeFile(path, bytes) != kFileOk) return path + " cannot be read";
    if (!ReadsWholeAsSaved(bytes)) return path + " is damaged";
    return "";
}

void TellSetAside(const std::string& name, const std::string& why) {
    const std::string told = "Kept changes of " + name + " not offered: " + why + ".";
    const std::string next = "They are set aside as " + DeclinedRecoveryPath(name) + ". Press any key.";
    ClearQuestion();
    UseColours(Role::Warning);
    Beep();
    WriteAt(kQuestionRow, std::max(1, static_cast<int>(kScreenColumns - told.size()) / 2 + 1), told.substr(0, 80));
    UseColours(Role::Prompt);
    WriteAt(kQuestionRow + 1, std::max(1, static_cast<int>(kScreenColumns - next.size()) / 2 + 1), next.substr(0, 80));
    WaitKey();
    ClearQuestion();
}

}  // namespace

std::string RecoveryPath(std::string_view budgetFileName) {
    return Path(run.budgetDirectory, BudgetName(budgetFileName) + kRecoverySuffix);
}

std::string DeclinedRecoveryPath(std::string_view budgetFileName) {
    return Path(run.budgetDirectory, BudgetName(budgetFileName) + kDeclinedSuffix);
}

bool HasUnsavedChanges() { return StateChangedSinceFiled(budget.state); }

bool KeepUnsavedChanges() {
    const std::string fileName = OpenBudgetFileName();
    if (!HasUnsavedChanges() || budget.isSample || IsSampleName(fileName)) return false;
    if (!BudgetNameIsSafe(BudgetName(fileName))) return false;
    BudgetFileImage image = ImageOfOpenBudget(HeaderForRewrite(BudgetFilePath(fileName), fileName));
    image.header.state = SavedStateFor(!image.items.empty());
    return ReplaceFile(RecoveryPath(fileName), BudgetFileBytes(image)) == kFileOk;
}

std::string KeptChangesQuestion(std::string_view budgetName, const LocalDateTime& when) {
    const std::string dateTime = TwoDigits(when.month) + "-" + TwoDigits(when.day) + "-" +
                                 Digits(when.year, 4) + " " + TwoDigits(when.hour) + ":" +
                                 TwoDigits(when.minute);
    return "Unsaved changes to " + std::string(budgetName) + " from " + dateTime +
           " were kept. Restore them? (Y/N)";
}

void OfferKeptChanges() {
    std::vector<std::string> entries;
    const std::string directory = TrimRight(run.budgetDirectory);
    if (ListDirectory(directory.empty() ? "." : directory, entries) != kFileOk) return;
    RemoveDeclinedFiles(entries);
    std::vector<std::string> listed;
    // Without a registry nothing can be checked: the kept files wait for a start that has one.
    if (!ListedNames(listed)) return;
    for (const std::string& entry : entries) {
        const std::string name = KeptBudgetName(entry, kRecoverySuffix);
        const std::string path = Path(run.budgetDirectory, entry);
        if (name.empty() || (IsDirectory(path) && !IsSymbolicLink(path))) continue;
        std::vector<uint8_t> bytes;
        if (const std::string why = WhyNotOffered(name, path, listed, bytes); !why.empty()) {
            RenameEntry(path, DeclinedRecoveryPath(name));
            TellSetAside(name, why);
        } else if (AskToRestore(name, path)) {
            Restore(path, BudgetFilePath(name + ".BGT"), bytes);
        } else {
            RenameEntry(path, DeclinedRecoveryPath(name));
        }
    }
}

}  // namespace zb
