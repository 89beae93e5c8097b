// Keeping the item lists in name order. SortItems puts one kind's item order into
// ascending sort-key order with a diminishing-gap exchange sort and marks pairs of items
// whose keys are equal, so that the item list can tell the user about duplicate names.
// The same sort, without marks, orders the items due in a week.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

namespace zb {

// Sorts budget.currentKind's order, positions 1 to slotsUsed, unless the kind's sorted
// flag is set; sets the flag, clears the marks and the pair count, marks duplicate pairs.
// With progress, "    SORTING DATA    " shows at row 8 column 47 while it works.
void SortItems(bool showProgress);

// The sort itself on positions 1..n of `order` (cell 0 unused), by the sortKey of the
// kind's items. With marking, equal live keys get pair numbers counted in *pairCount.
void GapSortOrder(ItemOrder& order, int n, int kind, bool marking, int16_t* pairCount);

// The same sort without marks on positions 1..n of any list (the items due in a week):
// key(i) gives the key of position i, swap(i, j) exchanges two positions.
void GapSortPositions(int n, const std::function<const std::string&(int)>& key,
                      const std::function<void(int, int)>& swap);

}  // namespace zb
