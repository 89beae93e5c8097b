// The number editor: digits typed at the right end, like on a calculator, and shown
// through a format template (as dollars and cents when the template has a point).
#include <algorithm>
#include <string>

#include "edit/editor.h"
#include "edit/field_look.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/screen.h"

namespace zb {

namespace {

double DigitsValue(const std::string& digits) {
    double value = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    }
    return value;
}

int LastCell(const EditableField& field) {
    return field.column + std::max(static_cast<int>(field.mask.size()), 1) - 1;
}

void DrawDigits(const EditableField& field) {
    HideCursor();
    SetCursor(field.row, field.column);
    UseColours(Role::Field);
    double value = DigitsValue(field.text);
    if (field.mask.find('.') != std::string::npos) {
        WriteFormatted(field.mask, {value / 100}, true);
    } else if (field.text.empty()) {
        WriteText(std::string(field.mask.size(), ' '), false);
    } else {
        WriteFormatted(field.mask, {value}, true);
    }
}

void DrawWithCursor(const EditableField& field) {
    DrawDigits(field);
    RewriteCell(field.row, LastCell(field), Role::FieldCursor);
    ShowCursorAt(field.row, LastCell(field));
}

bool EndsNumberEdit(int code) {
    switch (code) {
        case scan::kF1: case scan::kF2: case scan::kF3: case scan::kF4: case scan::kF5:
        case scan::kHome: case scan::kUp: case scan::kPgUp: case scan::kLeft: case scan::kRight:
        case scan::kEnd: case scan::kDown: case scan::kPgDn:
            return true;
        default:
            return false;
    }
}

// Acts on one key; true when it ends the edit.
bool NumberKey(EditableField& field, bool extended, int code) {
    std::string& digits = field.text;
    std::string& pile = fieldEditor.bonepile;
    auto count = static_cast<int>(digits.size());
    if (extended) {
        if (EndsNumberEdit(code)) return true;
        if (code == scan::kDel && count >= 1) {
            pile.insert(0, 1, digits.back());
            digits.pop_back();
            ShowBonepile();
        } else if (code == scan::kIns && !pile.empty() && count < field.width) {
            digits += pile.front();
            pile.erase(0, 1);
            ShowBonepile();
        } else {
            Chirp();
        }
        return false;
    }
    if (code == '0' && count == 0 && field.kind != 7) {
        // A leading zero is shown for a moment and answered by the speaker.
        digits.assign(1, '0');
        DrawWithCursor(field);
        Beep();
        digits.clear();
    } else if (code >= '0' && code <= '9') {
        if (field.width == 1) {
            digits = std::string(1, static_cast<char>(code));
        } else if (count < field.width) {
            digits += static_cast<char>(code);
        } else {
            DiscardWaitingCharacters();  // the rest of a paste does not fit either: one chirp
            Chirp();
        }
    } else if (code == key::kEnter) {
        return true;
    } else if (code == key::kBackspace && count >= 1) {
        digits.pop_back();
    } else if (code == key::kEsc && count >= 1) {
        pile = digits;
        digits.clear();
        ShowBonepile();
    } else if (code == key::kEsc && !pile.empty()) {
        pile.clear();
        ShowBonepile();
    } else {
        Chirp();
    }
    return false;
}

}  // namespace

Key EditNumber(EditableField& field) {
    fieldEditor.bonepile.clear();
    if (field.startMode == StartMode::Display) {
        DrawDigits(field);
        return {};
    }
    if ((field.kind != 3 && field.kind != 7) || field.width < 1 ||
        static_cast<int>(field.text.size()) > field.width) {
        return {};
    }
    ClearBottomLine();
    Key pressed;
    for (;;) {
        fieldEditor.lastTyped = static_cast<int>(field.text.size()) == field.width;
        DrawWithCursor(field);
        pressed = WaitKey();
        if (NumberKey(field, pressed.Extended(), pressed.code)) break;
    }
    fieldEditor.lastTyped = static_cast<int>(field.text.size()) == field.width;
    RewriteCell(field.row, LastCell(field), Role::Field);
    HideCursor();
    return pressed;
}

}  // namespace zb
