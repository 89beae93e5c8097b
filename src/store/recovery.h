// Unsaved changes kept when the program is ended by a signal (an interrupt, a
// termination, a closed terminal). The open budget is written in the budget file layout,
// atomically, to a recovery file beside its budget file (BUDGETS/ABC2027D.REC); the next
// start offers it back. Yes puts it in place of the budget file; No renames it to
// ABC2027D.DECLINED, the user's data set aside, which stays until the user removes it
// (a later one of the same budget is ABC2027D.2.DECLINED).
// Only a budget that has its file is kept, and never the sample, which every run puts
// back as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zb {

// The recovery file and the declined one of a budget file name ("ABC2027D.BGT").
std::string RecoveryPath(std::string_view budgetFileName);
std::string DeclinedRecoveryPath(std::string_view budgetFileName);

// The open budget has changes that a save would write.
bool HasUnsavedChanges();

// Writes the open budget's recovery file when it has unsaved changes. Never asks and
// never draws: it runs while the program is ending. True when a file was written.
bool KeepUnsavedChanges();

// "Unsaved changes to ABC2027D from 12-24-2026 01:40 were kept. Restore them? (Y/N)"
std::string KeptChangesQuestion(std::string_view budgetName, const LocalDateTime& when);

// At start-up, with the run lock held: asks about each kept file.
void OfferKeptChanges();

}  // namespace zb
