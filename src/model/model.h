// The open budget in memory: its header values, the two lists of expense items (recurring
// and term, 300 slots each) with their sorted orders and counts, the week table and week
// label table derived from it, and the results of the zero-base computation. One budget is
// open at a time; it lives in the process-wide record `budget`. Nothing here touches a file
// or the screen: loading and saving are the budget file module's, the tables are filled by
// the calendar and the computation.
//
// Money is float holding cents (fractions of a cent allowed); week numbers are 16-bit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// The two kinds of item, with the words shown to the user.
constexpr int RECUR = 0;  // recurring expenses
constexpr int TERM = 1;   // term expenses
constexpr int kItemKinds = 2;

constexpr int kItemSlots = 300;       // slots 1..300 per kind; slot 0 is never used
constexpr int kOrderCells = 302;      // order cells 0..301 per kind
constexpr int kCountCell = 0;         // cell 0: .duplicateMark holds the live count
constexpr int kSlotsUsedCell = 301;   // cell 301: .slot = slotsUsed, .duplicateMark (kind 0) = larger of both
constexpr int kWeekRows = 55;         // weekTable rows 0..54
constexpr int kSortKeyLength = 13;
constexpr int kPurposeLength = 13;
constexpr int kIdentificationLength = 96;
constexpr char kDeletedKeyChar = '\xFE';  // code page 437 character 254, the small square

// The budget's state, kept as the byte its file stores: a stage in the low three bits
// (none, new, filed without items, filed with items), the changed mark once the budget has
// changed since, and the main menu's request to save without asking while it stands. Code
// reads it through the predicates below, never by arithmetic on the byte.
constexpr int16_t kStateNone = 0;             // no budget open
constexpr int16_t kStateNew = 1;              // new budget, header not saved yet
constexpr int16_t kStateSavedEmpty = 3;       // saved, holding no items
constexpr int16_t kStateSavedWithItems = 7;   // saved, holding items
constexpr int16_t kStateChanged = 8;          // added once (only while neither mark is on)
constexpr int16_t kStateSaveWithoutAsking = 16;  // request from the main menu, removed by the save

// The state a budget is filed with: whether it holds items.
constexpr int16_t SavedStateFor(bool hasItems) { return hasItems ? kStateSavedWithItems : kStateSavedEmpty; }
constexpr int16_t StateStage(int16_t state) { return static_cast<int16_t>(state & 7); }
constexpr bool StateIsNew(int16_t state) { return StateStage(state) == kStateNew; }
constexpr bool StateFiledWithItems(int16_t state) { return StateStage(state) == kStateSavedWithItems; }
constexpr bool StateChanged(int16_t state) { return (state & kStateChanged) != 0; }
constexpr bool StateSaveRequested(int16_t state) { return (state & kStateSaveWithoutAsking) != 0; }
// Either mark: the budget holds something its file does not, or a save is asked for.
constexpr bool StateMarked(int16_t state) { return StateChanged(state) || StateSaveRequested(state); }
// A filed budget changed since: saving it asks first.
constexpr bool StateChangedSinceFiled(int16_t state) {
    return StateChanged(state) && StateStage(state) >= kStateSavedEmpty;
}
// A budget under way: filed, or changed or asked to be saved; a bare new one is not.
constexpr bool StateUnderWay(int16_t state) { return StateStage(state) > kStateNew || StateMarked(state); }
// Leaving the budget saves it first: a new or filed budget that changed, or a request.
constexpr bool StateNeedsSaveOnLeaving(int16_t state) {
    return StateSaveRequested(state) || (StateChanged(state) && StateStage(state) != kStateNone);
}
// What a file's header says, as stored (a damaged header may hold anything): the file
// has been given items.
constexpr bool StoredStateActive(int16_t state) { return state > kStateSavedEmpty; }

// The marks as the program sets and takes them off.
constexpr int16_t WithChangedMark(int16_t state) {
    return StateMarked(state) ? state : static_cast<int16_t>(state | kStateChanged);
}
constexpr int16_t WithSaveRequest(int16_t state) { return static_cast<int16_t>(state | kStateSaveWithoutAsking); }
constexpr int16_t WithoutSaveRequest(int16_t state) {
    return static_cast<int16_t>(state & ~kStateSaveWithoutAsking);
}
constexpr int16_t WithStage(int16_t state, int16_t stage) { return static_cast<int16_t>((state & ~7) | stage); }

struct ExpenseItem {
    std::string purpose = std::string(kPurposeLength, ' ');  // exactly 13, blank-padded
    int16_t quantity = 0;   // RECUR: payments per year; TERM: number of payments
    int16_t firstWeek = 0;  // RECUR: first payment week; TERM: term begins (0 = before this year)
    int16_t lastWeek = 0;   // RECUR: 0; TERM: term ends (0 = after this year)
    float amount = 0.0f;    // cents per payment
    std::string sortKey = std::string(kSortKeyLength, ' ');  // exactly 13, blank-padded
};

struct OrderEntry {
    int16_t slot = 0;
    int16_t duplicateMark = 0;
};

struct WeekRecord {
    std::string label = std::string(6, ' ');  // "JAN  5", "DEC 31"
    float beginBalance = 0.0f;
    float expenses = 0.0f;
    float endBalance = 0.0f;
    float rateChange = 0.0f;
};

using ItemSlots = std::array<ExpenseItem, kItemSlots + 1>;  // index = slot number
using ItemOrder = std::array<OrderEntry, kOrderCells>;      // index = cell number

struct Budget {
    // Header.
    std::string fileName;   // up to 12 characters, as shown in "File &"
    std::string yearText;   // digits of the year, possibly one leading blank; empty for a new budget
    int16_t year = 0;
    int16_t weeks = 52;
    int16_t daysInYear = 365;
    int16_t week1Day = 1;
    int16_t state = kStateNone;
    bool isSample = false;  // the open budget is the sample (a file name holding "AMPL")
    bool itemsChanged = false;
    int16_t itemCount = 0;  // live items of both kinds
    std::string computedFor;  // budget the week table was computed for; empty = recompute
    std::string identification = std::string(kIdentificationLength, ' ');  // owner's fixed fields
    std::string itemsLoadedFor;  // name of the budget whose items are loaded

    // Items and orders, indexed by kind (RECUR, TERM).
    std::array<ItemSlots, kItemKinds> items{};
    std::array<ItemOrder, kItemKinds> itemOrder{};
    std::array<bool, kItemKinds> sorted{};     // order sorted and duplicates checked
    std::array<bool, kItemKinds> formDrawn{};  // the item form of the kind is on screen
    int currentKind = RECUR;  // the kind the item list screen and SortItems work on
    int16_t pairCount = 0;    // duplicate pairs marked by the last sort

    // Derived tables.
    std::array<WeekRecord, kWeekRows> weekTable{};
    std::array<std::array<std::string, 5>, 15> weekLabelTable{};  // rows 0..14, columns 0..4

    // Results of the computation (cents).
    float baseRate = 0.0f;
    float advance = 0.0f;
    float bringForward = 0.0f;
    float carryForward = 0.0f;
};

extern Budget budget;

// Counts kept in the order cells.
int LiveCount(int kind);                  // cell 0
void SetLiveCount(int kind, int count);
int SlotsUsed(int kind);                  // cell 301
void SetSlotsUsed(int kind, int count);   // also raises the larger-of-both cell as needed
int LargerSlotsUsed();                    // cell 301 of kind 0, second integer
bool CanOriginateItem();                  // larger slotsUsed below 300

// Item access by (kind, position of the sorted order).
ExpenseItem& ItemAt(int kind, int position);
int SlotAt(int kind, int position);

// The 13-character sort key of a purpose: trailing blanks dropped, a-z upper-cased, only
// "#", ",", 0-9 and A-Z kept, blank-padded. Remembers its last input and output.
std::string ItemSortKey(std::string_view purpose);
std::string DeletedSortKey();  // the small square followed by 12 blanks
bool IsDeletedKey(std::string_view key);

// Stores a purpose (blank-padded or cut to 13) and derives its sort key.
void StorePurpose(ExpenseItem& item, std::string_view purpose);
// Turns a slot into a deleted slot: blank purpose, zero numbers, the deleted key.
void MarkItemDeleted(ExpenseItem& item);

// No budget open: state and itemsChanged 0, per-kind flags cleared, every order cell of
// both kinds (0, 0), computedFor and the loaded-items name empty.
void CloseBudget();

// Loading a budget's items: BeginItemLoad clears all slots, resets order cells 1..300 to
// (i, 0), both per-kind flags and the counts; LoadItem stores one item in slot
// slotsUsed + 1 of its kind (false when the kind is full or the kind is unknown);
// EndItemLoad sets the live counts, slotsUsed, the larger-of-both cell and itemCount,
// and drops a state that said "holds items" to 3 when none were loaded.
void BeginItemLoad();
bool LoadItem(int kind, const ExpenseItem& item);
void EndItemLoad();

// A budget whose name holds "AMPL" is the sample: never changed by an import, never kept
// as unsaved changes, restored after a run, and no budget of the user's.
bool IsSampleName(std::string_view name);

// After an item was accepted or deleted: computedFor emptied, itemsChanged set, state
// gains 8 if it is below 8.
void MarkBudgetChanged();

}  // namespace zb
