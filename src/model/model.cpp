/*
 * Keeps the open budget's items, order cells and state consistent in one shared record. A load
 * runs BeginItemLoad, then LoadItem for each item, then EndItemLoad, which turns the slots filled
 * into the live counts and total. Items are reached by position through the order cells, which
 * hold slot numbers; cells 0 and 301 hold counts instead. Changes to items are announced through
 * MarkBudgetChanged, which makes the derived tables due for recomputing.
 */
#include "model/model.h"

#include <algorithm>

namespace zb {

Budget budget;

namespace {

bool ValidKind(int kind) { return kind == RECUR || kind == TERM; }

std::string Padded(std::string_view text, size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// This cell only rises here: with 12 recurring and 40 term slots it holds 40, and lowering the
// term count later leaves it at 40. Clearing the order cells brings it back to 0.
void RaiseLargerSlotsUsed(int count) {
    OrderEntry& cell = budget.itemOrder[RECUR][kSlotsUsedCell];
    if (cell.duplicateMark < count) cell.duplicateMark = static_cast<int16_t>(count);
}

}  // namespace

int LiveCount(int kind) { return budget.itemOrder[kind][kCountCell].duplicateMark; }

void SetLiveCount(int kind, int count) {
    budget.itemOrder[kind][kCountCell].duplicateMark = static_cast<int16_t>(count);
}

int SlotsUsed(int kind) { return budget.itemOrder[kind][kSlotsUsedCell].slot; }

void SetSlotsUsed(int kind, int count) {
    budget.itemOrder[kind][kSlotsUsedCell].slot = static_cast<int16_t>(count);
    RaiseLargerSlotsUsed(count);
}

int LargerSlotsUsed() { return budget.itemOrder[RECUR][kSlotsUsedCell].duplicateMark; }

// Both kinds share this limit: once either has used 300 slots, neither may take a new item.
bool CanOriginateItem() { return LargerSlotsUsed() < kItemSlots; }

int SlotAt(int kind, int position) { return budget.itemOrder[kind][position].slot; }

ExpenseItem& ItemAt(int kind, int position) {
    return budget.items[kind][SlotAt(kind, position)];
}

std::string ItemSortKey(std::string_view purpose) {
    static std::string lastInput;
    static std::string lastOutput = std::string(kSortKeyLength, ' ');
    static bool remembered = false;
    if (remembered && purpose == lastInput) return lastOutput;

    std::string_view text = purpose;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string key;
    for (char raw : text) {
        char c = raw;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool kept = c == '#' || c == ',' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (kept) key.push_back(c);
    }
    lastInput.assign(purpose);
    lastOutput = Padded(key, kSortKeyLength);
    remembered = true;
    return lastOutput;
}

// ItemSortKey never keeps this first character, so no purpose typed by the user can produce a key
// that looks deleted.
std::string DeletedSortKey() {
    std::string key(kSortKeyLength, ' ');
    key[0] = kDeletedKeyChar;
    return key;
}

bool IsDeletedKey(std::string_view key) { return !key.empty() && key[0] == kDeletedKeyChar; }

void StorePurpose(ExpenseItem& item, std::string_view purpose) {
    item.purpose = Padded(purpose, kPurposeLength);
    item.sortKey = ItemSortKey(item.purpose);
}

// Only the slot itself changes; the counts, the order and the changed mark are left to the caller.
void MarkItemDeleted(ExpenseItem& item) {
    item.purpose = std::string(kPurposeLength, ' ');
    item.quantity = 0;
    item.firstWeek = 0;
    item.lastWeek = 0;
    item.amount = 0.0f;
    item.sortKey = DeletedSortKey();
}

void CloseBudget() {
    budget.state = kStateNone;
    budget.itemsChanged = false;
    budget.sorted = {};
    budget.formDrawn = {};
    for (ItemOrder& order : budget.itemOrder) order.fill(OrderEntry{});
    budget.computedFor.clear();
    budget.itemsLoadedFor.clear();
}

void BeginItemLoad() {
    for (ItemSlots& slots : budget.items) slots.fill(ExpenseItem{});
    for (ItemOrder& order : budget.itemOrder) {
        order.fill(OrderEntry{});
        // Position i points to slot i until a sort; cells 0 and 301 stay zero, so the counts start
        // from nothing.
        for (int i = 1; i <= kItemSlots; ++i) order[i].slot = static_cast<int16_t>(i);
    }
    budget.sorted = {};
    budget.itemCount = 0;
    budget.pairCount = 0;
}

bool LoadItem(int kind, const ExpenseItem& item) {
    if (!ValidKind(kind)) return false;
    const int slot = SlotsUsed(kind) + 1;
    // A full kind is refused before anything is stored. Slots start at 1, so the first item of a
    // kind goes to slot 1.
    if (slot > kItemSlots) return false;
    ExpenseItem& stored = budget.items[kind][slot];
    stored = item;
    // The key is derived afresh from the purpose, whatever key the caller's item carried.
    StorePurpose(stored, item.purpose);
    SetSlotsUsed(kind, slot);
    return true;
}

void EndItemLoad() {
    int total = 0;
    for (int kind = RECUR; kind <= TERM; ++kind) {
        SetLiveCount(kind, SlotsUsed(kind));
        SetSlotsUsed(kind, SlotsUsed(kind));
        total += SlotsUsed(kind);
    }
    budget.itemCount = static_cast<int16_t>(total);
    // Only the stage is replaced, so marks survive: state 15 (7 with the changed mark) becomes 11.
    if (total == 0 && StateFiledWithItems(budget.state)) budget.state = WithStage(budget.state, kStateSavedEmpty);
}

void MarkBudgetChanged() {
    budget.computedFor.clear();
    budget.itemsChanged = true;
    // State 7 becomes 15, while 23, which already carries a save request, stays 23.
    budget.state = WithChangedMark(budget.state);
}

// The match respects case and may fall anywhere in the name: "SAMPLE" matches, "sample" does not.
bool IsSampleName(std::string_view name) { return name.find("AMPL") != std::string_view::npos; }

}  // namespace zb
