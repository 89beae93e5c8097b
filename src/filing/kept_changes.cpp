#include "filing/kept_changes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "filing/screen_answers.h"
#include "platform/system/files.h"
#include "store/recovery.h"
#include "util/colours.h"
#include "util/prompts.h"
#include "util/screen.h"

namespace zb {

namespace {

constexpr int kQuestionRow = 11;

void ClearQuestion() {
    UseColours(Role::Text);
    for (int row = kQuestionRow; row <= kQuestionRow + 2; ++row) WriteAt(row, 1, std::string(kScreenColumns, ' '));
}

void WriteCentred(int row, const std::string& text) {
    WriteAt(row, std::max(1, static_cast<int>(kScreenColumns - text.size()) / 2 + 1), text.substr(0, kScreenColumns));
}

// Asks about one kept file: its first sentence on one row, the question below it, and
// between them, when the budget file changed since, where that version will be kept.
bool AskToRestore(const KeptFile& file, const std::string& aside) {
    int64_t nanoseconds = 0;
    FileModificationTime(file.path, nanoseconds);
    const std::string question = KeptChangesQuestion(file.name, LocalDateTimeOf(nanoseconds));
    const size_t split = question.find(". ") + 1;
    const std::string told = question.substr(0, split), asked = question.substr(split + 1) + " ";
    ClearQuestion();
    UseColours(Role::Prompt);
    int row = kQuestionRow;
    WriteCentred(row++, told);
    if (!aside.empty()) WriteCentred(row++, ChangedSinceLine(file.name, aside));
    WriteAt(row, static_cast<int>(kScreenColumns - asked.size()) / 2 + 1, asked);
    const bool restore = AskYesNo();
    ClearQuestion();
    return restore;
}

void TellSetAside(const std::string& name, const std::string& why, const std::string& aside) {
    const std::string told = "Kept changes of " + name + " not offered: " + why + ".";
    const std::string next = "They are set aside as " + aside + ". Press any key.";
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

void OfferKeptChanges() {
    std::vector<std::string> entries, listed;
    if (!KeptFileEntries(entries, listed)) return;
    for (const std::string& entry : entries) {
        const std::optional<KeptFile> file = ExamineKeptFile(entry, listed);
        if (!file) continue;
        if (!file->whyNotOffered.empty()) {
            TellSetAside(file->name, file->whyNotOffered, SetKeptFileAside(*file));
        } else if (AskToRestore(*file, AsideOnRestore(*file))) {
            RestoreKeptFile(*file, OnScreen());
        } else {
            SetKeptFileAside(*file);
        }
    }
}

}  // namespace zb
