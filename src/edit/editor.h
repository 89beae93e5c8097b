// The field editor: every value the user types is typed into a field drawn and run
// here. The text editor serves text fields (optionally laid out through a mask of fixed
// characters); the number editor serves whole numbers shown through a format template,
// typed at the right end like on a calculator. An edit ends on a key the calling form
// uses for navigation; the form reads the text and `screen.lastKeyCode`.
#pragma once

#include <string>

namespace zb {

enum class StartMode { Display, Insert, Overtype };

// What the caller fills before each edit.
struct FieldSpec {
    int row = 1;
    int column = 1;
    int width = 1;          // capacity in characters (text) or digits (number)
    int kind = 0;           // the kind code: which characters the field accepts
    std::string mask;       // text: the layout mask or empty; number: the format template
    std::string text;       // in: the initial value; out: the edited value
    StartMode startMode = StartMode::Overtype;
};

struct FieldEditorState {
    bool fieldsEdited = false;  // set whenever EditField changed a value; forms clear it
    bool fieldChanged = false;  // the last EditField changed its value
    std::string bonepile;       // removed characters that can be put back
};

extern FieldEditorState fieldEditor;

// Trims the text, runs EditText (mode below 2) or EditNumber, and pads the result to
// the field's width; sets fieldChanged and fieldsEdited when the value changed.
// Returns the padded result.
std::string EditField(FieldSpec& field, int mode);

void EditText(FieldSpec& field);
void EditNumber(FieldSpec& field);

}  // namespace zb
