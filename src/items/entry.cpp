// The item list screen: the sorted list of one kind's items in a window on the right,
// browsing it, the loop that hands items to the entry form, and the duplicate notices.
#include "items/entry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "edit/editor.h"
#include "items/sort.h"
#include "model/model.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

ItemEntryState itemEntry;

namespace {

constexpr int kListTop = 4;
constexpr int kListRows = 9;
// What the list is asked to do next: process the item picked with Enter, originate new
// items (F4), leave (F5); Refused for any other key, which chirps.
enum class ListAction { Refused, Select, Originate, Exit };

ListAction ListActionOfKey(int scanCode) {
    if (scanCode == scan::kF4) return ListAction::Originate;
    if (scanCode == scan::kF5) return ListAction::Exit;
    return ListAction::Refused;
}

void BlankAt(int row, int column, int count) { WriteAt(row, column, std::string(count, ' ')); }

int Shift(int kind) { return 3 * kind; }

const char* KindWord(int kind) { return kind == TERM ? "term items." : "recurring items."; }

int RowOf(int position) { return position - itemEntry.top + kListTop; }

void DrawRows() {
    const int kind = itemEntry.kind;
    const int count = LiveCount(kind);
    const int c = Shift(kind);
    for (int i = itemEntry.top, row = kListTop; row < kListTop + kListRows && i <= count; ++i, ++row) {
        const ExpenseItem& item = ItemAt(kind, i);
        UseColours(Role::ItemNumber);
        WriteFormattedAt(row, 38 - c, "###", {Num(i)});
        UseColours(Role::ItemField);
        WriteAt(row, 43 - c, item.purpose);
        UseColours(Role::ItemList);
        WriteFormattedAt(row, 58 - c, "##", {Num(item.quantity)});
        if (item.firstWeek == 0) {
            BlankAt(row, 63 - c, 2);
        } else {
            WriteFormattedAt(row, 63 - c, "##", {Num(item.firstWeek)});
        }
        if (kind == TERM) {
            if (item.lastWeek == 0) {
                BlankAt(row, 65, 2);
            } else {
                WriteFormattedAt(row, 65, "##", {Num(item.lastWeek)});
            }
        }
        UseColours(Role::ItemField);
        WriteFormattedAt(row, 67 + c, "#####,.##", {Num(item.amount / 100.0)});
    }
}

// Draws the list; after a deletion the window first closes up over the deleted row.
void DrawList() {
    ItemEntryState& s = itemEntry;
    const int count = LiveCount(s.kind);
    if (s.deleted) {
        UseColours(Role::ItemList);
        BlankAt(RowOf(s.editPosition), 34, 46);
        if (s.top > 1) {
            --s.top;
            --s.editPosition;
        } else if (count < kListRows) {
            UseColours(Role::Text);
            BlankAt(count + kListTop, 34, 46);
            if (s.editPosition > count) s.editPosition = count;
        }
        s.pos = s.editPosition;
        s.remembered = s.pos;
    }
    if (count > 0) DrawRows();
}

// Tells the user about each pair of items with the same name found by the last sort.
void ShowDuplicateNotices() {
    const int kind = itemEntry.kind;
    ItemOrder& order = budget.itemOrder[kind];
    const int used = SlotsUsed(kind);
    for (int v = 1; v <= budget.pairCount; ++v) {
        int a = 0, b = 0;
        for (int i = 1; i <= used && a == 0; ++i) {
            if (order[i].duplicateMark == v) a = i;
        }
        for (int i = a + 1; a > 0 && i <= used && b == 0; ++i) {
            if (order[i].duplicateMark == v) b = i;
        }
        // A pair whose second entry took a later pair's number is no pair any more: the
        // later pair names that entry.
        if (b == 0) {
            if (a > 0) order[a].duplicateMark = 0;
            continue;
        }
        ScreenStack(Stack::Put);
        UseColours(Role::EntryNotice);
        WriteAt(10, 14, "NOTICE:");
        UseColours(Role::NoticeBlank);
        BlankAt(11, 2, 28);
        BlankAt(12, 2, 28);
        WriteFormattedAt(11, 2, " ITEMS & AND & ARE BOTH", {std::to_string(a), std::to_string(b)});
        WriteFormattedAt(12, 2, " NAMED &&&.", {"\"", TrimRight(budget.items[kind][order[a].slot].sortKey), "\""});
        WriteAt(13, 2, "  Press a key to continue.  ");
        Beep();
        WaitKey();
        ScreenStack(Stack::Get);
        order[a].duplicateMark = 0;
        order[b].duplicateMark = 0;
    }
    budget.pairCount = 0;
}

void WriteBrowseLegend(int count) {
    const std::string browse = "  " + std::string(1, '\x19') + " BROWSE " + std::string(1, '\x18') + "   ";
    const std::string select = " " + Cp437("◄─┘") + "SELECT  ";
    UseColours(Role::ActionKey);
    WriteAt(11, 2, count == 1 ? select + std::string(15, ' ') : browse + select);
    if (count > kListRows) {
        UseColours(Role::Hint);
        WriteAt(1, 35, "PgUp and PgDn are active.");
    }
}

void ShowPosition(int row, Role number, Role purpose) {
    const int kind = itemEntry.kind;
    UseColours(number);
    WriteFormattedAt(row, 38 - Shift(kind), "###  ", {Num(itemEntry.pos)});
    UseColours(purpose);
    WriteFormattedAt(row, 43 - Shift(kind), "& ", {ItemAt(kind, itemEntry.pos).purpose});
}

// One extended key of the browse table; returns whether the cursor or the window moved.
bool MoveCursor(int code, int n) {
    ItemEntryState& s = itemEntry;
    const int oldPos = s.pos, oldTop = s.top;
    const int row = RowOf(s.pos);
    auto redraw = [&](int top) {
        s.top = top;
        DrawRows();
    };
    switch (code) {
        case scan::kDown:
            if (row < 12 && s.pos < n) {
                ++s.pos;
            } else if (s.pos + 8 < n) {
                redraw(s.top + 9);
                s.pos = s.top;
            } else if (s.pos < n) {
                redraw(n - 8);
                ++s.pos;
            }
            break;
        case scan::kUp:
            if (row > kListTop) {
                --s.pos;
            } else if (s.top > 9) {
                redraw(s.top - 9);
                --s.pos;
            } else if (s.top > 1) {
                redraw(1);
                --s.pos;
            }
            break;
        case scan::kHome:
            if (s.top > 1) redraw(1);
            s.pos = 1;
            break;
        case scan::kEnd:
            if (n > kListRows && s.top < n - 8) redraw(n - 8);
            s.pos = n;
            break;
        case scan::kPgUp:
            if (s.top > 9) {
                redraw(s.top - 9);
                s.pos -= 9;
            } else if (s.top > 1) {
                const int by = s.top - 1;
                redraw(1);
                s.pos -= by;
            } else {
                s.pos = 1;
            }
            break;
        case scan::kPgDn:
            if (s.top < n - 16) {
                redraw(s.top + 9);
                s.pos += 9;
            } else if (s.top < n - 8) {
                const int by = n - 8 - s.top;
                redraw(n - 8);
                s.pos += by;
            } else {
                s.pos = n;
            }
            break;
        default: break;
    }
    return s.pos != oldPos || s.top != oldTop;
}

// Browses the list until Enter picks an item, or F4 or F5.
ListAction Browse() {
    ItemEntryState& s = itemEntry;
    const int kind = s.kind;
    const int n = LiveCount(kind);
    WriteBrowseLegend(n);
    if (!s.browsedBefore) {
        s.remembered = n < kListRows ? n / 2 + 1 : 5;
        s.browsedBefore = true;
    }
    if (s.remembered > 0) {
        s.pos = std::min(s.remembered, n);
    } else {
        s.pos = 1;
        s.top = 1;
    }
    // Keep the window full and the cursor inside it.
    const int highestTop = std::max(1, n - 8);
    if (s.pos < s.top || s.pos > s.top + 8 || s.top > highestTop) {
        s.top = std::clamp(s.pos - 4, 1, highestTop);
        DrawRows();
    }
    for (;;) {
        const int row = RowOf(s.pos);
        ShowPosition(row, Role::PositionNumber, Role::PositionPurpose);
        UseColours(Role::ItemCount);
        WriteFormattedAt(14, 38, "Item & of & &   ", {std::to_string(s.pos), std::to_string(n), std::string(KindWord(kind))});
        const Key pressed = WaitKey();
        if (pressed.Ordinary()) {
            if (pressed.text == kEnterKey) {
                s.editPosition = s.pos;
                ShowPosition(row, Role::ChosenNumber, Role::ChosenPurpose);
                UseColours(Role::Text);
                BlankAt(14, 38, 43);
                s.remembered = s.pos;
                return ListAction::Select;
            }
            Chirp();
            continue;
        }
        ShowPosition(row, Role::ItemNumber, Role::ItemField);
        const int code = pressed.code;
        if (code == scan::kF4) {
            s.editPosition = 0;
            UseColours(Role::Text);
            BlankAt(14, 38, 43);
            s.remembered = s.pos;
            return ListAction::Originate;
        }
        if (code == scan::kF5) {
            s.remembered = s.pos;
            return ListAction::Exit;
        }
        const bool movement = code == scan::kDown || code == scan::kUp || code == scan::kHome ||
                              code == scan::kEnd || code == scan::kPgUp || code == scan::kPgDn;
        if (!movement) {
            Chirp();
        } else if (!MoveCursor(code, n) && n == kListRows) {
            Chirp();
        }
    }
}

// What the list does when there is nothing to browse: leave when the last form was
// withdrawn with F5 (which then ends the list too), else what a new key asks.
ListAction ActionWithoutBrowsing(bool& leavePending) {
    if (leavePending) {
        leavePending = false;
        return ListAction::Exit;
    }
    const Key pressed = WaitKey();
    return ListActionOfKey(pressed.Extended() ? pressed.code : 0);
}

}  // namespace

void ItemListScreen(int kind, std::string_view lead, std::string_view heading) {
    budget.currentKind = kind;
    itemEntry = ItemEntryState{};
    ItemEntryState& s = itemEntry;
    s.kind = kind;

    UseColours(Role::ItemList);
    DrawFrame(2, 33, 13, 80);
    if (SlotsUsed(kind) > 1) SortItems(true);
    WriteAt(3, 34, lead);
    UseColours(Role::ListHeading);
    WriteAt(3, 34 + static_cast<int>(lead.size()), heading);

    bool firstPass = true;
    bool leavePending = false;  // the last form was withdrawn with F5
    for (;;) {
        if (firstPass || s.accepted || s.deleted) {
            if (s.accepted || s.deleted) MarkBudgetChanged();
            if (LiveCount(kind) == 0 && !s.deleted) {
                s.originating = true;
            } else {
                DrawList();
                ShowDuplicateNotices();
            }
            firstPass = false;
            s.accepted = false;
            s.deleted = false;
        }

        ListAction action = ListAction::Refused;
        if (s.originating) {
            action = ListAction::Originate;
        } else {
            UseColours(Role::ActionKey);
            WriteAt(12, 2, "  F4: ORIGINATE ITEMS      ");
            WriteAt(13, 2, "  F5: EXIT                 ");
            if (LiveCount(kind) > 0) {
                leavePending = false;
                action = Browse();
            } else {
                action = ActionWithoutBrowsing(leavePending);
            }
        }

        if (action == ListAction::Select) {
            const FormEnd end = ItemForm(kind, s.editPosition).end;
            s.accepted = end == FormEnd::Accepted;
            s.deleted = end == FormEnd::Deleted;
            if (end == FormEnd::Withdrawn) leavePending = true;
            if (LiveCount(kind) > 0) continue;
            if (s.deleted) {
                // The last item went: its row goes before the new-item form opens.
                MarkBudgetChanged();
                DrawList();
                s.deleted = false;
            }
            action = ListAction::Originate;
        }
        if (action == ListAction::Originate) {
            s.originating = true;
            const int saved = s.pos;
            UseColours(Role::KeyAreaBlank);
            BlankAt(12, 2, 27);
            const bool roomForItem = CanOriginateItem();
            const ItemFormOutcome form = ItemForm(kind, 0);
            if (form.end == FormEnd::Accepted) {
                s.accepted = true;
                const int count = LiveCount(kind);
                if (count > kListRows) {
                    s.top = std::clamp(form.acceptedPosition - 4, 1, count - 8);
                }
            } else {
                s.originating = false;
                s.remembered = saved;
                if (roomForItem) leavePending = true;
            }
            continue;
        }
        if (action == ListAction::Exit) {
            s.remembered = 0;
            break;
        }
        Chirp();
    }
    budget.formDrawn[kind] = false;
}

void RecurrentExpenses() {
    ItemListScreen(RECUR, "   ", " Item  PURPOSE   Pmts/Yr 1st     Amount ");
}

void TermExpenses() {
    ItemListScreen(TERM, " ", "Item  PURPOSE   Pmts/Yr  1st last     Amount");
}

}  // namespace zb
