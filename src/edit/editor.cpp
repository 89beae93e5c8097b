#include "edit/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "edit/field_look.h"
#include "platform/platform.h"
#include "util/config.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

FieldEditorState fieldEditor;

KindRules RulesOfKind(int kind) {
    KindRules rules;
    int m = std::abs(kind);
    int accepts = m % 4;  // 1 letters and digits, 2 letters only, 3 digits only
    bool upper = (m & 4) != 0;
    rules.editable = accepts != 0 && !(accepts == 3 && upper) && m < 31;
    if (!rules.editable) return rules;
    rules.letters = accepts != 3;
    rules.digits = accepts != 2;
    rules.upperCase = upper;
    rules.punctuation = (m & 24) != 0;
    rules.symbols = (m & 16) != 0;
    rules.others = kind > 0 && accepts != 3;
    return rules;
}

int TabStep(int width) {
    return static_cast<int>(std::sqrt(static_cast<double>(std::max(width, 0)))) + 1;
}

FieldEdit EditField(EditableField& field, int mode) {
    field.text = TrimLeft(TrimRight(field.text));
    const std::string kept = field.text;
    FieldEdit edit;
    edit.ending = mode < 2 ? EditText(field) : EditNumber(field);
    field.text = TrimLeft(field.text);
    edit.padded = field.text;
    edit.padded.resize(static_cast<size_t>(std::max(field.width, 0)), ' ');
    edit.changed = field.text != kept;
    return edit;
}

void RewriteCell(int row, int column, Role role) {
    auto character = static_cast<char>(ScreenCharAt(row, column, CellPart::Character));
    UseColours(role);
    WriteAt(row, column, std::string(1, character));
}

void ShowBonepile() {
    const std::string& pile = fieldEditor.bonepile;
    UseColours(Role::Text);
    SetCursor(25, 45);
    if (pile.empty()) {
        WriteText(std::string(22, ' '), false);
        return;
    }
    UseColours(Role::Label);
    WriteText(" Bonepile:-", false);
    std::string shown = pile;
    if (shown.size() <= 10) {
        shown.resize(10, ' ');
    } else {
        shown = pile.substr(0, 5) + "\xF9\xF9" + pile.substr(pile.size() - 3);
    }
    UseColours(Role::Field);
    WriteAt(25, 57, shown);
}

void ShowModeIndicator(bool insertMode) {
    UseColours(Role::Label);
    WriteAt(25, 69, insertMode ? "F10:ot/INS " : "F10:OT/ins ");
}

}  // namespace zb
