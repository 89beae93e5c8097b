// The field editor: every value the user types is typed into a field drawn and run
// here. The text editor serves text fields (optionally laid out through a mask of fixed
// characters); the number editor serves whole numbers shown through a format template,
// typed at the right end like on a calculator. An edit ends on a key the calling form
// uses for navigation, which the edit returns with the text.
#pragma once

#include <string>

#include "util/screen.h"

namespace zb {

enum class StartMode { Display, Insert, Overtype };

// What the caller fills before each edit.
struct EditableField {
    int row = 1;
    int column = 1;
    int width = 1;          // capacity in characters (text) or digits (number)
    int kind = 0;           // the kind code: which characters the field accepts
    std::string mask;       // text: the layout mask or empty; number: the format template
    std::string text;       // in: the initial value; out: the edited value
    StartMode startMode = StartMode::Overtype;
};

struct FieldEditorState {
    std::string bonepile;       // removed characters that can be put back
    bool lastTyped = false;     // a character was just typed on the field's last position
};

extern FieldEditorState fieldEditor;

// How an edit ended: the key that ended it, or no key (an empty text) when the edit
// returned at once (a display, a kind the editor does not accept, a number longer than
// the field), with the text unchanged.
struct FieldEdit {
    std::string padded;  // EditField: the result padded to the field's width
    Key ending;
    bool changed = false;  // EditField: the value is not the one the field started with
    bool EndedWithoutKey() const { return ending.text.empty(); }
};

// Trims the text, runs EditText (mode below 2) or EditNumber, and pads the result to
// the field's width.
FieldEdit EditField(EditableField& field, int mode);

// Called directly they neither trim nor pad nor set the changed flag; the caller reads
// field.text and the ending key.
Key EditText(EditableField& field);
Key EditNumber(EditableField& field);

// The acceptance rules of a text field's kind code.
struct KindRules {
    bool editable = false;
    bool letters = false;      // A-Z and a-z may be typed
    bool digits = false;       // 0-9 may be typed
    bool upperCase = false;    // letters are stored in upper case
    bool punctuation = false;  // "," "-" "." may be typed
    bool symbols = false;      // "#" "$" "%" may be typed
    bool others = false;       // any other character above the blank may be typed
};
KindRules RulesOfKind(int kind);

// tabStep: the whole square root of the width, plus one.
int TabStep(int width);

}  // namespace zb
