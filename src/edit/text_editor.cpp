// The text editor: typing, insert and overtype, cursor keys, the bonepile, and the
// layout of the text through a mask of fixed characters.
#include <algorithm>
#include <string>

#include "edit/editor.h"
#include "edit/field_look.h"
#include "platform/platform.h"
#include "util/screen.h"

namespace zb {

namespace {

constexpr char kSlotBlank = ' ';
constexpr char kSlotHard = '\xFF';  // a slot that survives the trimming of trailing blanks

bool IsSlot(char c) { return c == kSlotBlank || c == kSlotHard; }

struct TextEdit {
    EditableField& field;
    KindRules rules;
    int cursor = 0;
    bool insertMode = false;
    bool pastedSinceDelete = false;

    int Column() const { return field.column; }
    int Last() const { return field.column + field.width - 1; }
    int End() const { return field.column + static_cast<int>(field.text.size()); }
    size_t Index() const { return static_cast<size_t>(cursor - field.column); }
    bool Full() const { return static_cast<int>(field.text.size()) >= field.width; }
};

// The screen column of the cursor: the fixed mask characters before its slot push it right.
int ScreenColumn(const EditableField& field, int cursor) {
    int slot = cursor - field.column;  // 0-based slot number
    if (field.mask.empty()) return cursor;
    int seen = 0;
    for (size_t i = 0; i < field.mask.size(); ++i) {
        if (!IsSlot(field.mask[i])) continue;
        if (seen == slot) return field.column + static_cast<int>(i);
        ++seen;
    }
    return field.column + static_cast<int>(field.mask.size()) + (slot - seen);
}

void DrawText(const EditableField& field) {
    HideCursor();
    SetCursor(field.row, field.column);
    UseColours(Role::Field);
    std::string shown;
    if (field.mask.empty()) {
        shown = field.text;
        shown.resize(static_cast<size_t>(field.width), ' ');
    } else {
        shown = field.mask;
        size_t next = 0;
        for (char& c : shown) {
            if (IsSlot(c) && next < field.text.size()) c = field.text[next++];
        }
    }
    WriteText(shown, false);
}

void Refuse() { Chirp(); }

// A character past the end of a full field: the rest of its burst (a paste) cannot fit
// either, and is refused with it in one chirp.
void RefuseOverflow() {
    DiscardWaitingCharacters();
    Chirp();
}

void TypeCharacter(TextEdit& e, char c) {
    std::string& text = e.field.text;
    bool& lastTyped = fieldEditor.lastTyped;
    if (e.cursor < e.End()) {
        if (e.cursor < e.Last()) {
            if (!e.insertMode) {
                text[e.Index()] = c;
                ++e.cursor;
                lastTyped = false;
            } else if (!e.Full()) {
                text.insert(e.Index(), 1, c);
                ++e.cursor;
            } else {
                RefuseOverflow();
            }
        } else if (!lastTyped) {
            text[e.Index()] = c;
            lastTyped = true;
        } else {
            RefuseOverflow();
        }
    } else if (!e.Full()) {
        text += c;
        if (e.cursor < e.Last()) {
            ++e.cursor;
        } else {
            lastTyped = true;
        }
    } else {
        RefuseOverflow();
    }
}

// Does the kind let this printable character (33 and above) be typed?
bool Accepts(const KindRules& rules, char c) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter) return rules.letters;
    if (c >= '0' && c <= '9') return rules.digits;
    if (c == '#' || c == '$' || c == '%') return rules.symbols;
    if (c == ',' || c == '-' || c == '.') return rules.punctuation;
    return rules.others;
}

// Acts on an ordinary key; true when it ends the edit.
bool OrdinaryKey(TextEdit& e, char c) {
    std::string& text = e.field.text;
    auto code = static_cast<unsigned char>(c);
    if (code >= 32) {
        if (code > 32 && !Accepts(e.rules, c)) {
            Refuse();
            return false;
        }
        if (e.rules.upperCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        TypeCharacter(e, c);
        return false;
    }
    switch (code) {
        case key::kEnter:
            return true;
        case key::kBackspace:
            if (e.cursor > e.Column()) {
                text.erase(e.Index() - 1, 1);
                --e.cursor;
                fieldEditor.lastTyped = false;
            } else {
                Refuse();
            }
            return false;
        case 27:
            if (e.Index() < text.size()) {
                fieldEditor.bonepile = text.substr(e.Index());
                text.erase(e.Index());
                fieldEditor.lastTyped = false;
                ShowBonepile();
            } else if (!fieldEditor.bonepile.empty()) {
                fieldEditor.bonepile.clear();
                ShowBonepile();
            } else {
                Refuse();
            }
            return false;
        case key::kTab: {
            int next = e.cursor + TabStep(e.field.width);
            int limit = std::min(e.End(), e.Last());
            if (next < e.End() && next < e.Last()) {
                e.cursor = next;
            } else if (e.cursor < limit) {
                e.cursor = limit;
            } else {
                Refuse();
            }
            return false;
        }
        default:
            Refuse();
            return false;
    }
}

// Acts on an extended key; true when it ends the edit.
bool ExtendedKeyPressed(TextEdit& e, int code) {
    std::string& text = e.field.text;
    std::string& pile = fieldEditor.bonepile;
    switch (code) {
        case scan::kShiftTab: {
            int next = e.cursor - TabStep(e.field.width);
            if (next > e.Column()) {
                e.cursor = next;
            } else if (e.cursor > e.Column()) {
                e.cursor = e.Column();
            } else {
                Refuse();
                return false;
            }
            fieldEditor.lastTyped = false;
            return false;
        }
        case scan::kLeft:
            if (e.cursor > e.Column()) {
                --e.cursor;
                fieldEditor.lastTyped = false;
            } else {
                Refuse();
            }
            return false;
        case scan::kRight:
            if (e.cursor < e.End() && e.cursor < e.Last()) {
                ++e.cursor;
            } else {
                Refuse();
            }
            return false;
        case scan::kHome:
            if (e.cursor > e.Column()) {
                e.cursor = e.Column();
                fieldEditor.lastTyped = false;
            } else {
                Refuse();
            }
            return false;
        case scan::kEnd:
            if (e.Full() && e.cursor < e.Last()) {
                e.cursor = e.Last();
            } else if (!e.Full() && e.cursor < e.End()) {
                e.cursor = e.End();
            } else {
                Refuse();
            }
            return false;
        case scan::kDel:
            if (e.cursor < e.End()) {
                if (e.pastedSinceDelete) {
                    pile.clear();
                    e.pastedSinceDelete = false;
                }
                pile += text[e.Index()];
                text.erase(e.Index(), 1);
                fieldEditor.lastTyped = false;
                ShowBonepile();
            } else {
                Refuse();
            }
            return false;
        case scan::kIns:
            if (!pile.empty() && !e.Full()) {
                text.insert(e.Index(), 1, pile.front());
                pile.erase(0, 1);
                ShowBonepile();
                if (e.cursor < e.Last()) ++e.cursor;
                e.pastedSinceDelete = true;
            } else {
                Refuse();
            }
            return false;
        case scan::kF10:
            e.insertMode = !e.insertMode;
            ShowModeIndicator(e.insertMode);
            return false;
        case scan::kF1: case scan::kF2: case scan::kF3: case scan::kF4: case scan::kF5:
        case scan::kUp: case scan::kDown: case scan::kPgUp: case scan::kPgDn:
            return true;
        default:
            Refuse();
            return false;
    }
}

}  // namespace

// A new edit starts with lastTyped clear, so the last position of a field can always be
// typed on first. An initial text longer than the field is cut to the field's width,
// which is all of it a form can keep.
Key EditText(EditableField& field) {
    fieldEditor.bonepile.clear();
    TextEdit e{field, RulesOfKind(field.kind)};
    if (field.width < 1) return {};
    if (field.startMode == StartMode::Display) {
        DrawText(field);
        return {};
    }
    if (!e.rules.editable) return {};
    if (static_cast<int>(field.text.size()) > field.width) field.text.resize(static_cast<size_t>(field.width));
    fieldEditor.lastTyped = false;
    ClearBottomLine();
    e.cursor = field.column;
    e.insertMode = field.startMode == StartMode::Insert;
    ShowModeIndicator(e.insertMode);
    Key pressed;
    for (;;) {
        DrawText(field);
        int at = ScreenColumn(field, e.cursor);
        RewriteCell(field.row, at, Role::FieldCursor);
        ShowCursorAt(field.row, at);
        pressed = WaitKey();
        bool ends = pressed.Ordinary() ? OrdinaryKey(e, pressed.text[0]) : ExtendedKeyPressed(e, pressed.code);
        if (ends) break;
    }
    RewriteCell(field.row, ScreenColumn(field, e.cursor), Role::Field);
    HideCursor();
    return pressed;
}

}  // namespace zb
