#include "user/identification_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "edit/editor.h"
#include "model/model.h"
#include "platform/platform.h"
#include "user/identification.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"
#include "util/rounding.h"

namespace zb {

const std::array<IdentificationFieldLayout, kIdentificationFields + 1> identificationFields = {{
    {"", 0, 0, 0, 0, "", false},
    {"Last Name", 12, 4, 11, 2, "", false},
    {"First Name", 12, 4, 25, 2, "", false},
    {"Middle Initial", 1, 4, 38, 6, "", false},
    {"Street Address", 22, 5, 11, 25, "", false},
    {"City", 18, 6, 11, 9, "", false},
    {"State", 2, 7, 11, 6, "", false},
    {"Zip Code Base-number", 5, 8, 11, 3, "", true},
    {"Zipcode Dash-number", 4, 8, 17, 3, "", true},
    {"Daytime Phone: Area Code", 3, 9, 11, 3, "(   )", true},
    {"Daytime Phone Number", 7, 9, 17, 3, "   -\u00A0\u00A0\u00A0\u00A0", true},
    {"Other Phone: Area Code", 3, 10, 11, 3, "(   )", true},
    {"Other Phone Number", 7, 10, 17, 3, "   -\u00A0\u00A0\u00A0\u00A0", true},
}};

namespace {

// Where the editing of the form stands.
struct FormState {
    int field = 1;
    bool fileItShown = false;   // " F5:FILE IT   " is offered
    bool withdrawShown = false; // " F3:WITHDRAW  " is shown
    bool noticeShown = false;   // the notice on required names has been triggered
    bool edited = false;        // a value was changed since the form opened (or the names were found missing)
};

// The form lines of rows 3 to 10, written at column 3.
const std::array<const char*, 8> kFormLines = {
    "                  budget for:-",
    "Name\u00A0∙∙ ____________, ____________ _.",
    "Street  ______________________",
    "City\u00A0∙∙ __________________",
    "State\u00A0∙ __",
    "Zip\u00A0∙∙∙ _____-____",
    "Phone\u00A0∙ (___) ___-____ (daytime)",
    "Phone\u00A0∙ (___) ___-____ (other)",
};

std::string FormLine(int row) { return Cp437(kFormLines[static_cast<size_t>(row - 3)]); }

// The caption of a field row: its form line up to and including the first true blank.
std::string Caption(int row) {
    std::string line = FormLine(row);
    size_t blank = line.find(' ');
    return blank == std::string::npos ? line : line.substr(0, blank + 1);
}

std::string* TextField(Identification& id, int n) {
    switch (n) {
        case 1: return &id.lastName;
        case 2: return &id.firstName;
        case 3: return &id.middleInitial;
        case 4: return &id.streetAddress;
        case 5: return &id.city;
        case 6: return &id.stateCode;
        default: return nullptr;
    }
}

int32_t NumberField(const Identification& id, int n) {
    switch (n) {
        case 7: return id.zipBase;
        case 8: return id.zipDash;
        case 9: return id.dayAreaCode;
        case 10: return id.dayPhone;
        case 11: return id.otherAreaCode;
        case 12: return id.otherPhone;
        default: return 0;
    }
}

void SetNumberField(Identification& id, int n, int32_t value) {
    switch (n) {
        case 7: id.zipBase = value; break;
        case 8: id.zipDash = static_cast<int16_t>(value); break;
        case 9: id.dayAreaCode = static_cast<int16_t>(value); break;
        case 10: id.dayPhone = value; break;
        case 11: id.otherAreaCode = static_cast<int16_t>(value); break;
        case 12: id.otherPhone = value; break;
        default: break;
    }
}

// The number the digits of a field make; blanks are ignored and no digits give 0.
int32_t DigitsValue(const std::string& text) {
    double value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    }
    return static_cast<int32_t>(NearbyInt(std::min(value, 2147483647.0)));
}

bool NamePresent(const std::string& name) { return !name.empty() && static_cast<uint8_t>(name[0]) > ' '; }

void ShowStatusArea(const FormState& form) {
    UseColours(Role::Text);
    WriteAt(11, 55, std::string(8, ' '));
    WriteAt(12, 1, std::string(80, ' '));
    WriteAt(13, 1, std::string(80, ' '));
    if (form.fileItShown) {
        UseColours(Role::Label);
        WriteAt(13, 14, " F5:FILE IT   ");
    }
    if (form.withdrawShown) {
        UseColours(Role::Label);
        WriteAt(12, 14, " F3:WITHDRAW  ");
        if (StateUnderWay(budget.state) || form.noticeShown) {
            UseColours(Role::FormNotice);
            WriteAt(11, 55, "NOTICE !");
            UseColours(Role::Warning);
            WriteAt(12, 45, "Both first and last names are");
            WriteAt(13, 45, "required for a valid budget. ");
        }
    }
}

void FileTheForm() {
    Identification filed = identification.working;
    filed.marker = std::string(kIdentificationMarker);
    StoreIdentification(filed);
}

IdentificationEnd EditIdentification(FormState& form) {
    Chirp();
    form = FormState{};
    if (StateUnderWay(budget.state)) {
        form.fileItShown = true;
    } else {
        form.withdrawShown = true;
    }
    bool ended = false;
    IdentificationEnd end = IdentificationEnd::Withdrawn;
    while (!ended) {
        ShowStatusArea(form);
        const int n = form.field;
        const IdentificationFieldLayout& layout = identificationFields[static_cast<size_t>(n)];
        const std::string label = layout.label;
        UseColours(Role::Message);
        WriteAt(layout.row, 43, Cp437("←") + "ENTER " + label);
        WriteAt(layout.row, 3, Caption(layout.row));
        if (n <= 2) {
            UseColours(Role::Prompt);
            WriteAt(layout.row - 1, 44, "Required:-");
        } else {
            UseColours(Role::Text);
            WriteAt(layout.row - 1, 44, "Optional:-");
        }

        bool again = true;
        while (again) {
            again = false;
            const FieldEdit edit = EditIdentificationField(n, false);
            if (edit.changed) form.edited = true;
            int code = edit.ending.code;
            const bool extended = edit.ending.Extended();
            constexpr int kMissingName = -1;
            const Identification& id = identification.working;
            const bool bothNames = NamePresent(id.lastName) && NamePresent(id.firstName);
            if (bothNames) {
                form.fileItShown = true;
                form.withdrawShown = false;
            } else if (form.fileItShown) {
                form.fileItShown = false;
                form.noticeShown = true;
                form.withdrawShown = true;
                form.edited = false;
                Beep();
                code = kMissingName;
            } else if (n == kIdentificationFields) {
                form.noticeShown = true;
                Beep();
                code = kMissingName;
            }

            if (code == kMissingName) {
                form.field = NamePresent(id.lastName) ? 2 : 1;
            } else if (!extended && code == key::kEnter) {
                form.field = n % kIdentificationFields + 1;
            } else if (!extended) {
                Chirp();
                again = true;
            } else if (code == scan::kDown) {
                form.field = n % kIdentificationFields + 1;
            } else if (code == scan::kUp) {
                form.field = n == 1 ? kIdentificationFields : n - 1;
            } else if (code == scan::kPgUp) {
                form.field = n == 1 ? kIdentificationFields : 1;
            } else if (code == scan::kPgDn) {
                form.field = n == kIdentificationFields ? 1 : kIdentificationFields;
            } else if (code == scan::kF5) {
                if (form.fileItShown) {
                    FileTheForm();
                    end = IdentificationEnd::Filed;
                    ended = true;
                } else {
                    Chirp();
                }
            } else if (code == scan::kF3) {
                // Withdrawn: nothing is filed. A new budget is not created; a filed
                // budget keeps its state, so changes made to its items before the
                // form was opened are still offered for saving.
                form.edited = false;
                if (StateIsNew(budget.state)) budget.state = kStateNone;
                end = IdentificationEnd::Withdrawn;
                ended = true;
            } else {
                Chirp();  // F1, F2, F4: the same field again
                again = true;
            }
        }

        UseColours(Role::Text);
        WriteAt(layout.row, 3, Caption(layout.row));
        WriteAt(layout.row - 1, 44, std::string(10, ' '));
        WriteAt(layout.row, 43, std::string(label.size() + 7, ' '));
    }
    ScreenStack(Stack::Get);
    return end;
}

}  // namespace

FieldEdit EditIdentificationField(int n, bool display) {
    const IdentificationFieldLayout& layout = identificationFields[static_cast<size_t>(n)];
    EditableField field;
    field.row = layout.row;
    field.column = layout.column;
    field.width = layout.width;
    field.kind = layout.kind;
    field.mask = TrimRight(Cp437(layout.mask));
    field.startMode = display ? StartMode::Display : StartMode::Overtype;
    Identification& id = identification.working;
    if (std::string* text = TextField(id, n)) {
        field.text = *text;
        FieldEdit edit = EditField(field, 0);
        *text = edit.padded;
        return edit;
    }
    field.text = ZeroPaddedText(layout.width, NumberField(id, n));
    FieldEdit edit = EditField(field, 0);
    SetNumberField(id, n, DigitsValue(field.text));
    return edit;
}

IdentificationEnd IdentificationForm() {
    FormState form;  // only this form's edits mark the budget changed
    UseColours(Role::Text);
    DrawFrame(2, 1, 11, 41);
    for (int row = 3; row <= 10; ++row) WriteAt(row, 3, FormLine(row));
    SetCursor(3, 11);
    WriteFormatted("Year ####", {static_cast<double>(budget.year)}, true);

    IdentificationEnd end = IdentificationEnd::Accepted;
    if (StateUnderWay(budget.state)) {
        identification.working = StoredIdentification();
        for (int n = 1; n <= kIdentificationFields; ++n) EditIdentificationField(n, true);
        UseColours(Role::Emphasis);
        WriteAt(12, 12, "IS THIS OK (Y/N) ? ");
        if (AskYesNo()) {
            // Accepted as shown: nothing edited, the screen is the caller's to restore.
        } else {
            UseColours(Role::Text);
            WriteAt(12, 12, std::string(20, ' '));
            end = EditIdentification(form);
        }
    } else {
        identification.working.marker = std::string(kIdentificationMarker);
        end = EditIdentification(form);
    }
    if (form.edited) {
        budget.state = WithChangedMark(budget.state);
    }
    return end;
}

}  // namespace zb
