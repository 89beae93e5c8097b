// Confirming or setting the system date through the date field.
#include <string>

#include "dates/calendar.h"
#include "dates/system_date.h"
#include "edit/editor.h"
#include "platform/platform.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/colours.h"

namespace zb {

namespace {

// The date field holds digits and blanks only; a part with no digits reads as 0.
int PartValue(const std::string& digits, size_t at, size_t length) {
    return static_cast<int>(NumericValue(digits.substr(at, length)));
}

std::string DateDigits() {
    const std::string date = SystemDateText();  // mm-dd-yyyy
    return date.substr(0, 2) + date.substr(3, 2) + date.substr(6);
}

}  // namespace

void CheckSystemDate(bool force) {
    if (systemDateState.dateConfirmed && !force) return;
    systemDateState.dateConfirmed = true;
    ScreenStack(Stack::Put);
    UseColours(Role::Text);
    ClearScreen();

    UseColours(Role::Message);
    Chirp();
    WriteAt(12, 21, "Is " + SystemDateText() + " the correct date? (Y/N) ");
    if (AskYesNo()) {
        ScreenStack(Stack::Get);
        return;
    }

    UseColours(Role::Message);
    WriteAt(12, 14, "Please enter the correct date (mm-dd-yyyy):- ");
    EditableField field;
    field.row = 12;
    field.column = CursorColumn();
    field.width = 8;
    field.kind = 3;
    field.mask = "  -  -    ";
    field.text = DateDigits();
    for (;;) {
        UseColours(Role::Hint);
        WriteAt(14, 19, std::string(8, ' ') + "Limits:- year 1980 to 2099." + std::string(8, ' '));
        field.startMode = StartMode::Overtype;
        EditField(field, 0);
        std::string digits = field.text;
        if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
        const int month = PartValue(digits, 0, 2);
        const int day = PartValue(digits, 2, 2);
        const int year = PartValue(digits, 4, 4);
        if (digits.size() == 8 && SettableDate(month, day, year)) {
            SetSystemDate({year, month, day});
            break;
        }
        UseColours(Role::Prompt);
        Chirp();
        WriteAt(14, 19, "Invalid date!  Press any key to try again.");
        WaitKey();
    }
    ScreenStack(Stack::Get);
}

}  // namespace zb
