// Unsaved changes kept when the program is ended by a signal (an interrupt, a
// termination, a closed terminal). The open budget is written in the budget file layout,
// atomically, to a recovery file beside its budget file (BUDGETS/ABC2027D.REC); the next
// start offers it back. Yes puts it in place of the budget file; No renames it to
// ABC2027D.DECLINED, the user's data set aside, which stays until the user removes it
// (a later one of the same budget is ABC2027D.2.DECLINED).
// Only a budget that has its file is kept, and never the sample, which every run puts
// back as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/system/files.h"
#include "store/storage_answers.h"

namespace zb {

// The recovery file and the declined one of a budget file name ("ABC2027D.BGT").
std::string RecoveryPath(std::string_view budgetFileName);
std::string DeclinedRecoveryPath(std::string_view budgetFileName);

// A recovery file holds the bytes a save would write, then a trailer saying which
// machine kept them (kept changes belong to it alone: a data directory shared with
// another machine carries them there, where they are neither offered nor in the way)
// and what the budget file held when the changes began (so that a restore over a
// budget changed since first keeps that version as NAME.CONFLICT). A file without the
// trailer is taken as this machine's, of unknown origin.
struct KeptChanges {
    std::vector<uint8_t> budgetBytes;  // what a restore puts in place of the budget file
    bool marked = false;               // the trailer was there
    std::string machine;               // as MachineName gave it, cut to 40 characters
    FileSignature madeFrom;            // not present when nothing was read or saved
};
std::vector<uint8_t> KeptChangesBytes(const KeptChanges& kept);
KeptChanges ReadKeptChanges(const std::vector<uint8_t>& bytes);
// True when the recovery file belongs to this machine (or says nothing of its machine).
bool KeptHere(const KeptChanges& kept);
// True when a recovery file of the budget waits here to be offered: one of this
// machine's, or one that cannot be read to tell.
bool KeptChangesWaitHere(std::string_view budgetFileName);

// The open budget has changes that a save would write.
bool HasUnsavedChanges();

// Writes the open budget's recovery file when it has unsaved changes. Never asks and
// never draws: it runs while the program is ending. True when a file was written.
bool KeepUnsavedChanges();

// "Unsaved changes to ABC2027D from 12-24-2026 01:40 were kept. Restore them? (Y/N)"
std::string KeptChangesQuestion(std::string_view budgetName, const LocalDateTime& when);
// The line shown between them when the budget file changed since the changes began:
// "ABC2027D changed since: restoring keeps that one as BUDGETS/ABC2027D.CONFLICT."
std::string ChangedSinceLine(std::string_view budgetName, const std::string& aside);

// At start-up, with the run lock held, each kept file of the budget folder is examined
// in its turn (an earlier restore may have changed the budget of a later one) and then
// offered, or set aside when it cannot be (filing/kept_changes asks on screen).
struct KeptFile {
    std::string name;           // of the budget
    std::string path;           // the kept file
    KeptChanges kept;
    bool changedSince = false;  // the budget file changed since the changes began
    std::string whyNotOffered;  // "BUDGETS/ABC2027D.REC is damaged"; empty when it can be offered
};
// The budget folder's entries and the names the registry lists; false when either
// cannot be read, and then nothing can be checked.
bool KeptFileEntries(std::vector<std::string>& entries, std::vector<std::string>& listed);
// The kept file an entry is, when it is one of this machine's (or one that cannot be
// read to tell).
std::optional<KeptFile> ExamineKeptFile(const std::string& entry, const std::vector<std::string>& listed);
// Where a restore keeps the budget file's version: empty when it did not change since.
std::string AsideOnRestore(const KeptFile& file);
// Sets a kept file aside as NAME.DECLINED, which stays until the user removes it: the
// user's data, never replaced by a later one (that one is NAME.2.DECLINED, and so on).
// Returns the name it now has.
std::string SetKeptFileAside(const KeptFile& file);
// Puts the kept changes in place of the budget file; false when that failed and was
// given up (the kept file then waits for the next start).
bool RestoreKeptFile(const KeptFile& file, StorageAnswers& answers);

}  // namespace zb
