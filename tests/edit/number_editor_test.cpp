#include <gtest/gtest.h>

#include "edit/edit_support.h"
#include "util/config.h"

namespace zb {
namespace {

using test::DriveEdit;
using test::Editor;
using test::Field;
using test::Headless;

constexpr int kCol = 10;
const std::string kAmount = "$#####,.##";

struct NumberCase {
    const char* what;
    EditableField field;
    const char* keys;
    std::string text;
    std::string shown;  // the field as drawn at the end
    int chirps;
    int beeps;
};

TEST(NumberEditor, DigitsEnterAtTheRight) {
    const std::vector<NumberCase> cases = {
        {"amount in cents shown as dollars", Field(7, 3, kAmount), "1 2 5 0 Enter", "1250", "$    12.50", 0, 0},
        {"an eighth digit is refused", Field(7, 3, kAmount), "1 2 5 0 1 2 3 4 Enter", "1250123", "$12,501.23", 1,
         0},
        {"a leading zero beeps and leaves the field empty", Field(7, 3, kAmount), "0 Enter", "", "$     0.00", 0, 1},
        {"zeros after the first digit are digits", Field(7, 3, kAmount), "0 5 0 0 Enter", "500", "$     5.00", 0, 1},
        {"kind 7 takes a leading zero", Field(2, 7, "##"), "0 5 Enter", "05", " 5", 0, 0},
        {"a width of one replaces its digit", Field(1, 3, "#", "7"), "3 0 Enter", "0", "0", 0, 0},
        {"a full field refuses until Backspace", Field(7, 3, kAmount, "1234567"),
         "Backspace Backspace 8 9 1 Enter", "1234589", "$12,345.89", 1, 0},
        {"Backspace on an empty field is refused", Field(2, 3, "##"), "Backspace 4 Enter", "4", " 4", 1, 0},
        {"an empty whole-number field shows blanks", Field(4, 3, "####", "1990"),
         "Backspace Backspace Backspace Backspace Enter", "", "    ", 0, 0},
        {"letters, signs and the editor's other keys are refused", Field(4, 3, "####"),
         "1 a - Space Tab ShiftTab F10 F6 2 Enter", "12", "  12", 7, 0},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, c.keys, Editor::Number);
        EXPECT_EQ(out.end, test::RunEnd::Returned) << c.what;
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(h.Text(5, kCol, static_cast<int>(c.field.mask.size())), c.shown) << c.what;
        EXPECT_EQ(out.chirps, c.chirps) << c.what;
        EXPECT_EQ(out.beeps, c.beeps) << c.what;
    }
}

TEST(NumberEditor, BonepileKeepsTheOrderOfDeletedDigits) {
    const std::vector<NumberCase> cases = {
        {"Del twice then Ins twice", Field(5, 3, "#####", "1234"), "Del Del Ins Ins Enter", "1234", " 1234", 0, 0},
        {"Del then digits then Ins", Field(5, 3, "#####", "1234"), "Del Del 9 Ins Enter", "1293", " 1293", 0, 0},
        {"Esc takes all, Esc empties the bonepile, then refused", Field(5, 3, "#####", "1234"),
         "Esc Esc Esc Ins Enter", "", "     ", 2, 0},
        {"Esc then Ins puts digits back from the front", Field(5, 3, "#####", "1234"), "Esc Ins Ins Enter", "12",
         "   12", 0, 0},
        {"Ins refused in a full field", Field(2, 3, "##", "12"), "Del 3 Ins Enter", "13", "13", 1, 0},
        {"Del on an empty field is refused", Field(2, 3, "##"), "Del Enter", "", "  ", 1, 0},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, c.keys, Editor::Number);
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(h.Text(5, kCol, static_cast<int>(c.field.mask.size())), c.shown) << c.what;
        EXPECT_EQ(out.chirps, c.chirps) << c.what;
    }
}

// Pasted digits past the field's end: one chirp, not one a digit.
TEST(NumberEditor, APasteThatOverflowsChirpsOnce) {
    Headless h;
    EditableField field = Field(5, 3, "#####");
    h.Burst("123456789012");
    auto out = DriveEdit(h, field, "Enter", Editor::Number);
    EXPECT_EQ(out.text, "12345");
    EXPECT_EQ(out.chirps, 1);
}

TEST(NumberEditor, BonepileIsShownOnTheBottomLine) {
    Headless h;
    EditableField field = Field(5, 3, "#####", "1234");
    std::vector<std::string> piles;
    h.atKeyWait = [&] { piles.push_back(h.Text(25, 45, 22)); };
    h.Press("Del Del Ins Esc Esc Enter");
    h.Run([&] { EditNumber(field); });
    const std::string none(22, ' ');
    EXPECT_EQ(piles, (std::vector<std::string>{none, " Bonepile:- 4         ", " Bonepile:- 34        ",
                                               " Bonepile:- 4         ", " Bonepile:- 123       ", none}));
}

TEST(NumberEditor, CursorStaysOnTheTemplatesLastCell) {
    Headless h;
    configuration.fieldBackground = 4;
    EditableField field = Field(7, 3, kAmount, "5");
    std::vector<int> columns, attributes;
    h.atKeyWait = [&] {
        columns.push_back(platform.cursorVisible ? platform.column : 0);
        attributes.push_back(h.Attribute(5, kCol + 9));
        EXPECT_EQ(h.Attribute(5, kCol + 8), 0x41);
    };
    h.Press("1 Backspace Enter");
    h.Run([&] { EditNumber(field); });
    EXPECT_EQ(columns, (std::vector<int>{kCol + 9, kCol + 9, kCol + 9}));
    EXPECT_EQ(attributes, (std::vector<int>{0x49, 0x49, 0x49}));
    EXPECT_EQ(h.Attribute(5, kCol + 9), 0x41);
    EXPECT_FALSE(platform.cursorVisible);
}

TEST(NumberEditor, EndingKeys) {
    for (const char* key : {"Enter", "F1", "F2", "F3", "F4", "F5", "Home", "Up", "PgUp", "Left", "Right", "End",
                            "Down", "PgDn"}) {
        Headless h;
        EditableField field = Field(2, 3, "##", "4");
        auto out = DriveEdit(h, field, key, Editor::Number);
        EXPECT_EQ(out.end, test::RunEnd::Returned) << key;
        EXPECT_EQ(out.chirps, 0) << key;
        EXPECT_EQ(out.text, "4") << key;
    }
}

TEST(NumberEditor, FieldsItCannotEditReturnAtOnce) {
    struct Case {
        const char* what;
        EditableField field;
    };
    const std::vector<Case> cases = {
        {"kind 2", Field(4, 2, "####", "12")},
        {"kind -3", Field(4, -3, "####", "12")},
        {"more digits than the width", Field(2, 3, "##", "123")},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, "5 Enter", Editor::Number);
        EXPECT_TRUE(out.cursorColumns.empty()) << c.what;
        EXPECT_EQ(out.text, c.field.text) << c.what;
        EXPECT_EQ(h.Text(5, kCol, 4), "    ") << c.what;
    }
}

TEST(NumberEditor, DisplayDrawsWithoutTheCursor) {
    Headless h;
    EditableField amount = Field(7, 3, kAmount, "", StartMode::Display);
    EditableField year = Field(4, 3, "####", "1990", StartMode::Display);
    year.row = 6;
    DriveEdit(h, amount, "", Editor::Number);
    DriveEdit(h, year, "", Editor::Number);
    EXPECT_EQ(h.Text(5, kCol, 10), "$     0.00");
    EXPECT_EQ(h.Text(6, kCol, 4), "1990");
    EXPECT_EQ(h.Attribute(5, kCol + 9), 0x11);
    EXPECT_EQ(h.Attribute(6, kCol + 3), 0x11);
    EXPECT_FALSE(platform.cursorVisible);
}

TEST(NumberEditor, LastTypedFollowsAFullField) {
    Headless h;
    EditableField field = Field(2, 3, "##", "1");
    DriveEdit(h, field, "2 Enter", Editor::Number);
    EXPECT_TRUE(fieldEditor.lastTyped);
    DriveEdit(h, field, "Backspace Enter", Editor::Number);
    EXPECT_FALSE(fieldEditor.lastTyped);
}

}  // namespace
}  // namespace zb
