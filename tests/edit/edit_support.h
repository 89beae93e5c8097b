// Drives one field edit through the headless driver and collects what the user saw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edit/editor.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/screen.h"

namespace zb::test {

struct EditOutcome {
    RunEnd end = RunEnd::Returned;
    std::string text;
    int chirps = 0;
    int beeps = 0;
    int endCode = 0;
    std::vector<int> cursorColumns;  // the screen column of the cursor at every key wait
};

enum class Editor { Text, Number };

inline EditOutcome DriveEdit(Headless& h, EditableField& field, std::string_view keys,
                             Editor editor = Editor::Text) {
    EditOutcome out;
    h.Press(keys);
    h.atKeyWait = [&out] {
        out.cursorColumns.push_back(platform.cursorVisible ? platform.column : 0);
    };
    int tunes = platform.tuneCount;
    int beeps = platform.beepCount;
    zb::Key ending;
    out.end = h.Run([&] { ending = editor == Editor::Text ? EditText(field) : EditNumber(field); });
    h.atKeyWait = nullptr;
    out.text = field.text;
    out.chirps = platform.tuneCount - tunes;
    out.beeps = platform.beepCount - beeps;
    out.endCode = ending.code;
    return out;
}

inline EditableField Field(int width, int kind, std::string mask = "", std::string text = "",
                       StartMode mode = StartMode::Overtype) {
    EditableField field;
    field.row = 5;
    field.column = 10;
    field.width = width;
    field.kind = kind;
    field.mask = std::move(mask);
    field.text = std::move(text);
    field.startMode = mode;
    return field;
}

}  // namespace zb::test
