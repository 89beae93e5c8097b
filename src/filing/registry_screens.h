// The registry's screens: what the user sees when the registry is missing at start-up,
// when a listed name cannot be used as a file name, and when a name to take off the list
// is not on it.
#pragma once

#include <string_view>

namespace zb {

// Run when the registry is missing at start-up: offers the backup (or rebuilds the list
// from the budget files) and is true when the registry is back, or shows the
// serious-fault notice, sets run.quitRequested and is false.
bool RecoverRegistry();

// The notice for an unsafe name at row 25, waiting for a key.
void ShowUnsafeNameNotice(std::string_view name);

// Takes the eight-character name off the registry, with the retry prompts; a name not
// listed is told at row 16, waiting for a key. True when it was taken off (the caller
// then lowers fileCount).
bool RemoveFromRegistry(std::string_view name);

}  // namespace zb
