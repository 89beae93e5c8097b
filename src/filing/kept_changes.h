// Unsaved changes kept by an interrupted run, offered back at start-up (store/recovery
// finds and restores them; this asks about each on screen).
#pragma once

namespace zb {

// At start-up, with the run lock held: asks about each kept file of this machine's; Yes
// restores it, No sets it aside, and one that cannot be offered is set aside and told.
void OfferKeptChanges();

}  // namespace zb
