/*
 * Puts two batches of kItemSlots items, recurring and then term, into the open budget through
 * LoadItem, between one BeginItemLoad and one EndItemLoad.
 */
#include "largest_budget.h"

#include <string>

#include "model/model.h"

namespace zb {

void LoadLargestItems() {
    BeginItemLoad();
    for (int i = 1; i <= kItemSlots; ++i) {
        ExpenseItem item;
        item.purpose = "RECURRING " + std::to_string(i);
        item.quantity = 52;
        // First weeks wrap through 1 to 53: item 52 starts in week 53, item 53 in week 1.
        item.firstWeek = static_cast<int16_t>(i % 53 + 1);
        item.amount = 9999999.0f;
        LoadItem(RECUR, item);
    }
    for (int i = 1; i <= kItemSlots; ++i) {
        ExpenseItem item;
        item.purpose = "TERM " + std::to_string(i);
        item.amount = 9999999.0f;
        switch (i % 3) {  // all three kinds of term
            case 0: item.quantity = 53; item.firstWeek = 1; item.lastWeek = 53; break;
            // Last weeks stay within 21 to 48: item 1 gives 21, item 28 gives 48.
            case 1: item.quantity = 26; item.firstWeek = 0; item.lastWeek = static_cast<int16_t>(20 + i % 30); break;
            default: item.quantity = 52; item.firstWeek = static_cast<int16_t>(1 + i % 40); item.lastWeek = 0; break;
        }
        LoadItem(TERM, item);
    }
    EndItemLoad();
}

}  // namespace zb
