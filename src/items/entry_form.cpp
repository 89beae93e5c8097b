// The entry form of one kind: its lines, its fields and their rules, the check of an
// item before it is accepted, and storing the accepted or deleted item in the budget.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "edit/editor.h"
#include "help/help.h"
#include "items/entry.h"
#include "items/item_rules.h"
#include "items/sort.h"
#include "model/model.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

int NumberValue(std::string_view text) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        const int digit = c - '0';
        // The purpose field is read the same way and may hold thirteen digits.
        if (value > (kLargest - digit) / 10) return kLargest;
        value = value * 10 + digit;
    }
    return value;
}

namespace {

constexpr int kPurposeField = 1, kQuantityField = 2, kFirstWeekField = 3, kLastWeekField = 4,
              kAmountField = 5;

// The form's lines from row 3 on. The gaps between the words of a prompt are the
// character 255 (written here as U+00A0, a no-break space), which looks like a blank but
// is not one: the only true blank of a field line is the one just before the field, so a
// line's label ends there.
std::vector<std::string> FormLines(int kind) {
    std::vector<std::string> lines;
    if (kind == RECUR) {
        lines = {" ENTER A RECURRING EXPENSE ", "PURPOSE∙∙∙∙∙∙ _____________",
                 "QUANTITY/YEAR (1 to 52)∙ __", "WEEK of FIRST OCCURANCE∙ __",
                 "AMOUNT/OCCURANCE $______.__"};
    } else {
        lines = {"   ENTER A TERM EXPENSE:   ", "PURPOSE∙∙∙∙∙∙ _____________",
                 "QUANTITY PMTS (1 to 52)∙ __", "BEGINS ON WEEK∙∙∙∙∙∙∙∙∙∙ __",
                 "ENDS ON WEEK∙∙∙∙∙∙∙∙∙∙∙∙ __", "AMOUNT/OCCURANCE $______.__"};
    }
    for (std::string& line : lines) line = Cp437(line);
    if (budget.weeks == 53) lines[2].replace(lines[2].find("52"), 2, "53");
    return lines;
}

void WriteFormLines(int kind) {
    UseColours(Role::Text);
    const std::vector<std::string> lines = FormLines(kind);
    for (size_t i = 0; i < lines.size(); ++i) WriteAt(3 + static_cast<int>(i), 3, lines[i]);
}

int FieldRow(int kind, int field) {
    if (field == kAmountField) return kind == RECUR ? 7 : 8;
    return field + 3;
}

std::string FieldLabel(int kind, int field) {
    const std::string line = FormLines(kind)[static_cast<size_t>(FieldRow(kind, field) - 3)];
    return line.substr(0, line.find(' ') + 1);
}

void WriteLabel(int kind, int field, Role role) {
    UseColours(role);
    WriteAt(FieldRow(kind, field), 3, FieldLabel(kind, field));
}

void WriteFrameBar(int kind) {
    UseColours(Role::Text);
    std::string bar;
    for (int i = 0; i < 9; ++i) bar += Cp437("═");
    WriteAt(8 + kind, 11, bar);
}

void Blank(int row, int column, int count) {
    UseColours(Role::Text);
    WriteAt(row, column, std::string(count, ' '));
}

std::string NumberText(long value) { return value == 0 ? std::string() : std::to_string(value); }

// The values being edited: the item's fields (a new item: blank purpose, zeros).
using Working = ItemValues;

EditableField SpecFor(int kind, int field, const Working& item) {
    EditableField layout;
    layout.row = FieldRow(kind, field);
    layout.startMode = StartMode::Overtype;
    layout.kind = field == kPurposeField ? 25 : 3;
    switch (field) {
        case kPurposeField:
            layout.width = 13;
            layout.column = 17;
            layout.text = TrimRight(item.purpose);
            break;
        case kQuantityField:
        case kFirstWeekField:
        case kLastWeekField:
            layout.width = 2;
            layout.column = 28;
            layout.mask = "##";
            layout.text = NumberText(field == kQuantityField ? item.quantity
                                   : field == kFirstWeekField ? item.firstWeek
                                                              : item.lastWeek);
            break;
        default:
            layout.width = 7;
            layout.column = 20;
            layout.mask = "$#####,.##";
            layout.text = NumberText(std::lrint(item.amount));
            break;
    }
    return layout;
}


void ShowProblem(const std::string& message) {
    ScreenStack(Stack::Put);
    Beep();
    UseColours(Role::FormMask);
    WriteAt(10, 1, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    WriteAt(11, 1, "xx                           xx");
    WriteAt(12, 1, "xx  Press a key to continue  xx");
    WriteAt(13, 1, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    WriteAt(11, 5, message);
    WaitKey();
    ScreenStack(Stack::Get);
}

bool ConfirmDelete() {
    ScreenStack(Stack::Put);
    UseColours(Role::Prompt);
    SetCursor(10, 2);
    Beep();
    WriteText(" DELETE THIS ITEM (Y/N) ? ", false);
    const bool yes = AskYesNo();
    ScreenStack(Stack::Get);
    return yes;
}

int NextField(int kind, int field) {
    switch (field) {
        case kPurposeField: return kQuantityField;
        case kQuantityField: return kFirstWeekField;
        case kFirstWeekField: return kind == TERM ? kLastWeekField : kAmountField;
        case kLastWeekField: return kAmountField;
        default: return kPurposeField;
    }
}

int PreviousField(int kind, int field) {
    switch (field) {
        case kPurposeField: return kAmountField;
        case kQuantityField: return kPurposeField;
        case kFirstWeekField: return kQuantityField;
        case kLastWeekField: return kFirstWeekField;
        default: return kind == TERM ? kLastWeekField : kFirstWeekField;
    }
}

bool LeavesField(int code) {
    return code == key::kEnter || code == scan::kDown || code == scan::kUp || code == scan::kPgDn ||
           code == scan::kPgUp || code == scan::kF2;
}

// Runs the fields until the item is accepted, deleted or withdrawn.
FormEnd EditItem(int kind, bool isNew, Working& item) {
    Blank(1, 35, 25);
    if (isNew) {
        UseColours(Role::Label);
        WriteAt(1, 22, " NEW ITEM ");
    }
    const int weeks = budget.weeks;
    int field = kPurposeField;
    int lastChecked = -1;       // first week last passed by the week check
    int checkedQuantity = -1;   // quantity the week check last saw
    int code = key::kEnter;     // the key that ended the last field (an item is opened with Enter)
    for (;;) {
        WriteLabel(kind, field, Role::FieldLabel);
        EditableField layout = SpecFor(kind, field, item);
        const FieldEdit edit = EditField(layout, field);
        if (edit.changed) itemEntry.fieldsEdited = true;
        // A field the editor cannot edit (a stored amount too long for it) ends on no key:
        // the form goes on as the key that brought it there said.
        if (!edit.EndedWithoutKey()) code = edit.ending.code;
        const std::string& padded = edit.padded;
        const int value = NumberValue(layout.text);
        switch (field) {
            case kPurposeField:
                item.purpose = padded;
                if (edit.changed) budget.sorted[kind] = false;
                break;
            case kQuantityField: item.quantity = value; break;
            case kFirstWeekField: item.firstWeek = value; break;
            case kLastWeekField: item.lastWeek = value; break;
            default: item.amount = static_cast<float>(value); break;
        }

        // The field rules apply whenever the field is left or the item offered.
        if (LeavesField(code)) {
            if (field != kPurposeField && field != kAmountField && !NumberFieldFits(value, weeks)) {
                Beep();
                continue;
            }
            if (field == kQuantityField && item.quantity != checkedQuantity) lastChecked = -1;
            if (field == kFirstWeekField && item.quantity >= 1 && value != lastChecked) {
                checkedQuantity = item.quantity;
                if (kind == RECUR && value > weeks / item.quantity) {
                    UseColours(Role::Prompt);
                    SetCursor(9, 3);
                    WriteText("Are you sure? (Y/N): ", false);
                    const bool sure = AskYesNo();
                    Blank(9, 3, 24);
                    if (!sure) continue;
                }
                lastChecked = value;
            }
        }
        ClearBottomLine();
        WriteLabel(kind, field, Role::Text);

        switch (code) {
            case key::kEnter:
            case scan::kDown: field = NextField(kind, field); break;
            case scan::kUp: field = PreviousField(kind, field); break;
            case scan::kPgDn: field = field == kAmountField ? kPurposeField : kAmountField; break;
            case scan::kPgUp: field = field == kPurposeField ? kAmountField : kPurposeField; break;
            case scan::kHome:
            case scan::kEnd: break;
            case scan::kF1:
                ScreenStack(Stack::Put);
                ClearBottomLine();
                WriteFrameBar(kind);
                ShowHelp(kind == TERM ? "term" : "recur");
                break;
            case scan::kF2: {
                const std::string problem = ItemProblem(kind, item);
                if (problem.empty()) return FormEnd::Accepted;
                ShowProblem(problem);
                break;
            }
            case scan::kF4:
                if (isNew) {
                    Chirp();
                } else if (ConfirmDelete()) {
                    return FormEnd::Deleted;
                }
                break;
            case scan::kF5: return FormEnd::Withdrawn;
            default: Chirp(); break;
        }
    }
}

void ShowFields(int kind, const Working& item) {
    UseColours(Role::FormFields);
    for (int field = kPurposeField; field <= kAmountField; ++field) {
        if (kind == RECUR && field == kLastWeekField) continue;
        EditableField layout = SpecFor(kind, field, item);
        layout.startMode = StartMode::Display;
        EditField(layout, field);
    }
}

void WriteLegends(bool isNew) {
    UseColours(Role::ActionKey);
    WriteAt(11, 2, isNew ? "  F2: ACCEPT THIS ITEM     " : "  F2: PROCESS THIS ITEM    ");
    if (!isNew) WriteAt(12, 2, "  F4: DISCARD THIS ITEM    ");
    WriteAt(13, 2, "  F5: WITHDRAW             ");
}

int PositionOfSlot(int kind, int slot) {
    for (int p = 1; p <= SlotsUsed(kind); ++p) {
        if (SlotAt(kind, p) == slot) return p;
    }
    return 0;
}

void SortKind(int kind) {
    if (SlotsUsed(kind) > 1) {
        budget.currentKind = kind;
        SortItems(true);
    }
}

void StoreAccepted(int kind, int slot, bool isNew, const Working& item) {
    if (!itemEntry.fieldsEdited) return;
    itemEntry.fieldsEdited = false;
    MarkBudgetChanged();
    if (isNew) {
        SetLiveCount(kind, LiveCount(kind) + 1);
        SetSlotsUsed(kind, slot);
        budget.itemOrder[kind][slot].slot = static_cast<int16_t>(slot);
        ++budget.itemCount;
        budget.sorted[kind] = false;
    }
    ExpenseItem& stored = budget.items[kind][slot];
    StorePurpose(stored, item.purpose);
    stored.quantity = static_cast<int16_t>(item.quantity);
    stored.firstWeek = static_cast<int16_t>(item.firstWeek);
    if (kind == TERM) stored.lastWeek = static_cast<int16_t>(item.lastWeek);
    stored.amount = item.amount;
    SortKind(kind);
}

void StoreDeleted(int kind, int slot) {
    MarkBudgetChanged();
    MarkItemDeleted(budget.items[kind][slot]);
    budget.sorted[kind] = false;
    SortKind(kind);
    SetLiveCount(kind, LiveCount(kind) - 1);
    --budget.itemCount;
}

}  // namespace

ItemFormOutcome ItemForm(int kind, int editPosition) {
    UseColours(Role::Text);
    if (!budget.formDrawn[kind]) {
        budget.formDrawn[kind] = true;
        DrawFrame(2, 1, 8 + kind, 31);
        WriteFormLines(kind);
    }
    // Every form offers its help: the frame bar is written over the key as each form ends.
    UseColours(Role::Label);
    WriteAt(8 + kind, 11, " F1:Help ");
    const bool isNew = editPosition == 0;
    Working item;
    int slot = 0;
    if (isNew) {
        if (!CanOriginateItem()) {
            UseColours(Role::Label);
            SetCursor(1, 22);
            Beep();
            WriteText(" NO ROOM! ", false);
            return {FormEnd::Withdrawn};
        }
        Blank(1, 35, 25);
        slot = SlotsUsed(kind) + 1;
        WriteLegends(true);
    } else {
        Blank(1, 35, 25);
        slot = SlotAt(kind, editPosition);
        const ExpenseItem& stored = budget.items[kind][slot];
        item.purpose = stored.purpose;
        item.quantity = stored.quantity;
        item.firstWeek = stored.firstWeek;
        item.lastWeek = stored.lastWeek;
        item.amount = stored.amount;
        WriteLegends(false);
        ShowFields(kind, item);
    }

    const FormEnd end = EditItem(kind, isNew, item);

    ClearBottomLine();
    Blank(1, 22, 10);
    WriteFormLines(kind);
    WriteFrameBar(kind);
    if (end == FormEnd::Accepted) {
        StoreAccepted(kind, slot, isNew, item);
        return {end, PositionOfSlot(kind, slot)};
    }
    if (end == FormEnd::Deleted) StoreDeleted(kind, slot);
    return {end};
}

}  // namespace zb
