// Expense item entry: the item list screen of one kind (recurring or term items), with
// the sorted list in a window on the right, a browse cursor to pick an item, and on the
// left the entry form that originates a new item or processes, discards or withdraws the
// picked one. Every item is validated before it is accepted; the list is kept in name
// order and items with the same name are pointed out. All changes go into the budget in
// memory and mark it changed; saving is the budget file module's.
#pragma once

#include <string_view>

namespace zb {

// How one use of the entry form ended.
enum class FormEnd { Accepted, Deleted, Withdrawn };
struct ItemFormOutcome {
    FormEnd end = FormEnd::Withdrawn;
    int acceptedPosition = 0;  // accepted: where the item now stands in the sorted list
};

// The item list screen's state for the visit in progress.
struct ItemEntryState {
    int kind = 0;
    int top = 1;             // position shown on the list's first row (screen row 4)
    int pos = 1;             // browse position
    int remembered = 0;      // position to highlight when browsing resumes; 0 for none
    bool browsedBefore = false;  // the list has been browsed in this visit
    int editPosition = 0;    // position of the item being processed; 0 for a new item
    bool fieldsEdited = false;  // a field was changed since the visit began or an item was last stored
    bool accepted = false;   // the last form accepted an item
    bool deleted = false;    // the last form deleted an item
    bool originating = false;  // new items are being entered one after another
};

extern ItemEntryState itemEntry;

// The item list screen of a kind (RECUR or TERM): a lead of blanks and the list heading
// are written on the window's first row. Returns when the user presses F5 in the list.
void ItemListScreen(int kind, std::string_view lead, std::string_view heading);

// The input menu's two choices, with their lead and heading.
void RecurrentExpenses();
void TermExpenses();

// The entry form of a kind for the item at a position of the sorted list, or for a new
// item when the position is 0. Stores the item (or the deletion) in the budget when it
// ends accepted (or deleted).
ItemFormOutcome ItemForm(int kind, int editPosition);

// The number the digits of a form field's text make, other characters passed over; a
// text of more digits than an int holds counts as the largest int.
int NumberValue(std::string_view text);

}  // namespace zb
