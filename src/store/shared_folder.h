// A data directory that a sync tool shares between machines, or that a command killed
// half way left behind: the registry is made to follow the budget files. With the run
// lock held, at every start and every subcommand:
// - the sync tools' conflict copies of the registry (REGISTRY.sync-conflict-....BGT and
//   the other tools' names, see ConflictCopyBase) give the names of the list the sync
//   tool set aside, and are moved into the backup folder;
// - every conflicting version of a budget (a sync tool's copy, or BUDGETS/NAME.CONFLICT
//   that a save or a restore kept) that reads whole becomes a budget of its own, named
//   from the original (T1C1, T1C2, ...), its year and owner kept; the copy is set aside
//   into the backup folder;
// - every budget file of BUDGETS/ that reads whole and names itself but is not listed
//   is listed again.
// Each budget that comes in this way is told once, in a sentence of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Does all of the above; the sentences to tell the user, none when nothing changed.
// Nothing is done when the registry cannot be read or written.
std::vector<std::string> SettleSharedFolder();

// True when the directory entry is a sync tool's copy of a file "BASE<extension>"
// (extension with its dot, ".BGT"), with BASE a budget or registry name of one to
// eight letters and digits: Syncthing's BASE.sync-conflict-YYYYMMDD-HHMMSS-ID.EXT,
// "BASE (... conflicted copy ...).EXT" (Dropbox, Nextcloud, ownCloud), ownCloud's
// BASE_conflict-....EXT, OneDrive's BASE-MACHINE.EXT and Resilio's
// BASE.Conflict.EXT. `base` is set to BASE.
bool ConflictCopyBase(const std::string& entry, std::string_view extension, std::string& base);

// The name of the budget a second version of `base` becomes: base (cut to fit) + "C"
// + number, for the given number.
std::string VersionName(const std::string& base, int number);

}  // namespace zb
