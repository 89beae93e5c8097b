#include <gtest/gtest.h>

#include "edit/edit_support.h"
#include "util/config.h"
#include "util/text.h"

namespace zb {
namespace {

using test::DriveEdit;
using test::Field;
using test::Headless;

constexpr int kCol = 10;  // the column every test field starts at

// Keys typed into a field; what the field holds, how many keys were refused and where the
// cursor stood before the last key.
struct KeyCase {
    const char* what;
    EditableField field;
    const char* keys;
    std::string text;
    int chirps;
    int lastCursor;  // screen column before the final key, 0 when not checked
};

void RunCases(const std::vector<KeyCase>& cases) {
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, c.keys);
        EXPECT_EQ(out.end, test::RunEnd::Returned) << c.what;
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(out.chirps, c.chirps) << c.what;
        if (c.lastCursor != 0) {
            ASSERT_FALSE(out.cursorColumns.empty()) << c.what;
            EXPECT_EQ(out.cursorColumns.back(), c.lastCursor) << c.what;
        }
    }
}

TEST(TextEditor, TypingRules) {
    RunCases({
        {"name field refuses digits, keeps case, takes an apostrophe", Field(12, 2), "o ' N e i 7 l Enter",
         "o'Neil", 1, kCol + 6},
        {"13 typed fill the purpose; a 14th is refused", Field(13, 25),
         "A B C D E F G H I J K L M N Enter", "ABCDEFGHIJKLM", 1, kCol + 12},
        {"Left then a character replaces the 12th", Field(13, 25),
         "A B C D E F G H I J K L M Left x Enter", "ABCDEFGHIJKxM", 0, kCol + 12},
        {"after replacing the 12th, the last position takes one more", Field(13, 25, "", "ABCDEFGHIJKLM"),
         "End Left x y z Enter", "ABCDEFGHIJKxy", 1, kCol + 12},
        {"one-letter field: one letter over it, then refused until Del", Field(1, 2, "", "A"),
         "B C Del D Enter", "D", 1, kCol},
        {"Esc also frees a full one-letter field", Field(1, 2, "", "A"), "B C Esc D E Enter", "D", 2, kCol},
        {"insert into a full field: refused before the last column", Field(5, 1, "", "ABCDE", StartMode::Insert),
         "x End y Enter", "ABCDy", 1, kCol + 4},
        {"insert moves the rest right", Field(6, 1, "", "ABCD", StartMode::Insert), "Right x Enter", "AxBCD", 0,
         kCol + 2},
        {"overtype replaces anywhere", Field(5, 1, "", "ABCDE"), "Right x Enter", "AxCDE", 0, kCol + 2},
        {"F10 switches overtype to insert", Field(6, 1, "", "ABCD"), "F10 x F10 y Enter", "xyBCD", 0, kCol + 2},
        {"Backspace removes before the cursor and is refused at the start", Field(6, 1, "", "ABCD"),
         "Backspace Right Right Backspace Enter", "ACD", 1, kCol + 1},
        {"Backspace on the last position removes the one before it", Field(3, 1, "", "AB"), "End c Backspace Enter",
         "Ac", 0, kCol + 1},
        {"appending moves right until the last column", Field(4, 1, "", "AB"), "End c d Enter", "ABcd", 0,
         kCol + 3},
    });
}

// A paste reaches the field whole, and a chirp for a refused key does not lose the keys
// typed before it; a key pressed during the chirp is dropped.
TEST(TextEditor, PastedTextArrivesWholeAndOnlyKeysDuringAChirpAreDropped) {
    {
        Headless h;
        EditableField field = Field(16, 1);
        h.Burst("Pasted text here");
        EXPECT_EQ(DriveEdit(h, field, "Enter").text, "Pasted text here");
    }
    {
        Headless h;
        EditableField field = Field(13, 2);  // a name field refuses digits
        h.Burst("Pas7te");
        h.TypedAhead("q");
        h.Burst("d!");
        auto out = DriveEdit(h, field, "Enter");
        EXPECT_EQ(out.text, "Pasted!");
        EXPECT_EQ(out.chirps, 1);
    }
}

// A paste longer than the field fills it and chirps once, not once for every character
// past its end; the rest of the paste is dropped, and a key after it still counts.
TEST(TextEditor, APasteThatOverflowsChirpsOnce) {
    for (StartMode mode : {StartMode::Overtype, StartMode::Insert}) {
        Headless h;
        EditableField field = Field(5, 1, "", "", mode);
        h.Burst("Pasted text far too long");
        h.Keys({"x"});
        auto out = DriveEdit(h, field, "Enter");
        EXPECT_EQ(out.text, "Paste");
        EXPECT_EQ(out.chirps, 2) << "one for the paste, one for x typed after it";
    }
}

TEST(TextEditor, ControlCharacterIsRefused) {
    Headless h;
    EditableField field = Field(4, 1);
    h.Keys({"a", "\x01", "\x7f", "b"});
    auto out = DriveEdit(h, field, "Enter");
    // 127 is not a letter, digit or listed sign: any other character, taken by kind 1.
    EXPECT_EQ(out.text, "a\x7f" "b");
    EXPECT_EQ(out.chirps, 1);
}

TEST(TextEditor, KindCodesDecideWhatIsTyped) {
    struct Case {
        int kind;
        std::string accepted;
    };
    const std::string typed = "aZ5,-.#$%'@\x82 ";
    const std::vector<Case> cases = {
        {1, "aZ5'@\x82 "},      {2, "aZ'@\x82 "},           {-2, "aZ "},
        {3, "5 "},              {-3, "5 "},                 {5, "AZ5'@\x82 "},
        {6, "AZ'@\x82 "},       {-6, "AZ "},                {9, "aZ5,-.'@\x82 "},
        {11, "5,-. "},          {13, "AZ5,-.'@\x82 "},      {14, "AZ,-.'@\x82 "},
        {19, "5,-.#$% "},       {22, "AZ,-.#$%'@\x82 "},    {25, "aZ5,-.#$%'@\x82 "},
        {-25, "aZ5,-.#$% "},    {30, "AZ,-.#$%'@\x82 "},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = Field(20, c.kind);
        for (char k : typed) h.Keys({std::string(1, k)});
        auto out = DriveEdit(h, field, "Enter");
        EXPECT_EQ(out.text, c.accepted) << "kind " << c.kind;
        EXPECT_EQ(out.chirps, static_cast<int>(typed.size() - c.accepted.size())) << "kind " << c.kind;
    }
}

TEST(TextEditor, KindsThatCannotBeEditedReturnAtOnce) {
    for (int kind : {0, 4, 7, 8, 15, 23, 31, 33, -7, -32}) {
        Headless h;
        EditableField field = Field(5, kind, "", "AB");
        auto out = DriveEdit(h, field, "x Enter");
        EXPECT_EQ(out.end, test::RunEnd::Returned) << kind;
        EXPECT_TRUE(out.cursorColumns.empty()) << "kind " << kind << " waited for a key";
        EXPECT_EQ(out.text, "AB") << kind;
        EXPECT_EQ(h.Text(5, kCol, 5), "     ") << "kind " << kind << " drew the field";
    }
}

TEST(TextEditor, TabStepsAreTheSquareRootOfTheWidth) {
    EXPECT_EQ(TabStep(1), 2);
    EXPECT_EQ(TabStep(2), 2);
    EXPECT_EQ(TabStep(4), 3);
    EXPECT_EQ(TabStep(12), 4);
    EXPECT_EQ(TabStep(13), 4);
    EXPECT_EQ(TabStep(22), 5);
    EXPECT_EQ(TabStep(25), 6);
}

TEST(TextEditor, CursorMovement) {
    struct Case {
        const char* what;
        EditableField field;
        const char* keys;  // every key but the final Enter
        std::vector<int> columns;  // cursor column at each key wait, offsets from the field's column
        int chirps;
    };
    const std::vector<Case> cases = {
        {"Tab moves by 4, then to the end of the text, then is refused", Field(13, 25, "", "ABCDEFGH"),
         "Tab Tab Tab", {0, 4, 8, 8}, 1},
        {"Tab stops on the last column of a full field", Field(4, 1, "", "ABCD"), "Tab Tab", {0, 3, 3}, 1},
        {"Shift-Tab steps back by 4, then to the first column, then is refused",
         Field(13, 25, "", "ABCDEFGHIJKLM"), "End ShiftTab ShiftTab ShiftTab ShiftTab", {0, 12, 8, 4, 0, 0}, 1},
        {"Right stops after the text", Field(6, 1, "", "AB"), "Right Right Right", {0, 1, 2, 2}, 1},
        {"Right stops on the last column", Field(2, 1, "", "AB"), "Right Right", {0, 1, 1}, 1},
        {"Left and Home are refused at the first column", Field(6, 1, "", "AB"), "Left Home End Home",
         {0, 0, 0, 2, 0}, 2},
        {"End goes after a short text, to the last column of a full one", Field(3, 1, "", "ABC"), "End End",
         {0, 2, 2}, 1},
        {"End on an empty field is refused", Field(3, 1), "End", {0, 0}, 1},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, std::string(c.keys) + " Enter");
        std::vector<int> offsets;
        for (int column : out.cursorColumns) offsets.push_back(column - kCol);
        EXPECT_EQ(offsets, c.columns) << c.what;
        EXPECT_EQ(out.chirps, c.chirps) << c.what;
        EXPECT_EQ(out.text, c.field.text) << c.what;
    }
}

TEST(TextEditor, MasksPlaceTextInSlots) {
    struct Case {
        const char* what;
        EditableField field;
        const char* keys;
        std::string text;
        std::string shown;  // the field's span as UTF-8
        int chirps;
        int lastCursor;  // offset of the cursor from the field's column before the last key
    };
    const std::string hard4(4, '\xFF');
    const std::vector<Case> cases = {
        {"file name: capitals in the slots, digit refused", Field(4, -6, "   1990 .BGT"), "a b c 1 d Enter", "ABCD",
         "ABC1990D.BGT", 1, 7},
        {"phone number: seven digits around the dash", Field(7, 3, "   -" + hard4), "5 5 5 - x 1 2 3 4 Enter",
         "5551234", "555-1234", 2, 7},
        {"phone number part typed: slots keep their look", Field(7, 3, "   -" + hard4), "5 5 5 1 Enter", "5551",
         "555-1\u00A0\u00A0\u00A0", 0, 5},
        {"date: the cursor jumps the dashes", Field(8, 3, "  -  -    "), "1 2 2 Enter", "122", "12-2 -    ", 0, 4},
        {"area code between brackets", Field(3, 3, "(   )", "41"), "End 5 Enter", "415", "(415)", 0, 3},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        auto out = DriveEdit(h, field, c.keys);
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(h.Text(5, kCol, static_cast<int>(c.field.mask.size())), c.shown) << c.what;
        EXPECT_EQ(out.chirps, c.chirps) << c.what;
        EXPECT_EQ(out.cursorColumns.back() - kCol, c.lastCursor) << c.what;
    }
}

TEST(TextEditor, EscCutsToTheBonepile) {
    Headless h;
    EditableField field = Field(8, 1, "", "ABCDEF");
    h.Press("Right Right Right Esc");
    std::string afterFirst, afterSecond;
    int waits = 0;
    h.atKeyWait = [&] {
        ++waits;
        if (waits == 5) afterFirst = fieldEditor.bonepile + "|" + field.text;
        if (waits == 6) afterSecond = fieldEditor.bonepile + "|" + field.text;
    };
    h.Press("Esc Esc Enter");
    int tunes = platform.tuneCount;
    h.Run([&] { EditText(field); });
    EXPECT_EQ(afterFirst, "DEF|ABC");
    EXPECT_EQ(afterSecond, "|ABC");
    EXPECT_EQ(platform.tuneCount - tunes, 1);  // the third Esc
    EXPECT_EQ(field.text, "ABC");
}

TEST(TextEditor, DeletedCharactersComeBackInTheirOrder) {
    RunCases({
        {"Del twice, Ins twice at the end", Field(6, 1, "", "ABCDEF"), "Del Del End Ins Ins Enter", "CDEFAB", 0, 0},
        {"a Del after a put-back starts a new bonepile", Field(6, 1, "", "ABCD"), "Del Del Ins Del End Ins Ins Enter",
         "ADC", 1, 0},
        {"Ins refused in a full field and with an empty bonepile", Field(3, 1, "", "ABC"), "Ins Del Ins Ins Enter",
         "ABC", 2, 0},
        {"Del refused after the text", Field(4, 1, "", "AB"), "End Del Enter", "AB", 1, 0},
        {"Esc replaces the bonepile, Ins takes from its front", Field(6, 1, "", "ABCD"),
         "Del Right Esc Home Ins Ins Enter", "CDB", 0, 0},
    });
}

TEST(TextEditor, BonepileDisplay) {
    Headless h;
    configuration.fieldBackground = 3;
    EditableField field = Field(12, 1, "", "ABCDEFGHIJKL");
    std::string longPile, shortPile, cleared;
    int waits = 0;
    int pileAttribute = 0, labelAttribute = 0, untouched = 0;
    h.atKeyWait = [&] {
        ++waits;
        if (waits == 1) WriteAt(25, 56, "#");  // the bonepile display must leave it alone
        if (waits == 2) {
            longPile = h.Text(25, 45, 22);
            labelAttribute = h.Attribute(25, 45);
            pileAttribute = h.Attribute(25, 57);
            untouched = ScreenCharAt(25, 56, CellPart::Character);
        }
        if (waits == 4) shortPile = h.Text(25, 45, 22);
        if (waits == 5) cleared = h.Text(25, 45, 22);
    };
    h.Press("Esc Ins Ins Esc Enter");
    h.Run([&] { EditText(field); });
    EXPECT_EQ(longPile, " Bonepile:-#ABCDE∙∙JKL");
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(labelAttribute, 0x70);
    EXPECT_EQ(pileAttribute, 0x31);
    EXPECT_EQ(shortPile, " Bonepile:-#CDEFGHIJKL");
    EXPECT_EQ(cleared, std::string(22, ' '));
    EXPECT_EQ(h.Attribute(25, 45), 0x07);
}

TEST(TextEditor, LooksOfFieldCursorAndModeIndicator) {
    Headless h;
    configuration.fieldBackground = 2;
    configuration.cursorStartLine = 7;
    WriteAt(25, 1, std::string(79, 'x'));
    EditableField field = Field(6, 1, "", "ABC");
    std::vector<std::string> indicators;
    std::vector<int> cursorAttributes, otherAttributes;
    h.atKeyWait = [&] {
        indicators.push_back(h.Text(25, 69, 11));
        cursorAttributes.push_back(h.Attribute(5, platform.column));
        otherAttributes.push_back(h.Attribute(5, kCol + 5));
        EXPECT_TRUE(platform.cursorVisible);
        EXPECT_EQ(platform.cursorStartLine, 7);
        EXPECT_EQ(platform.row, 5);
    };
    h.Press("Right F10 Enter");
    h.Run([&] { EditText(field); });
    EXPECT_EQ(h.Text(25, 1, 68), std::string(68, ' '));  // the bottom line was cleared first
    EXPECT_EQ(indicators, (std::vector<std::string>{"F10:OT/ins ", "F10:OT/ins ", "F10:ot/INS "}));
    EXPECT_EQ(h.Attribute(25, 69), 0x70);
    EXPECT_EQ(cursorAttributes, (std::vector<int>{0x29, 0x29, 0x29}));
    EXPECT_EQ(otherAttributes, (std::vector<int>{0x21, 0x21, 0x21}));
    EXPECT_EQ(h.Text(5, kCol, 6), "ABC   ");
    EXPECT_EQ(h.Attribute(5, kCol + 1), 0x21);  // the cursor cell is plain again
    EXPECT_FALSE(platform.cursorVisible);
}

TEST(TextEditor, MonochromeFieldsAreUnderlinedOnBlack) {
    Headless h;
    configuration.fieldBackground = 0;
    ApplyDisplayMode();
    EditableField field = Field(4, 1, "", "AB");
    int cursorAttribute = 0;
    h.atKeyWait = [&] { cursorAttribute = h.Attribute(5, kCol); };
    h.Press("Enter");
    h.Run([&] { EditText(field); });
    EXPECT_EQ(cursorAttribute, 0x09);
    EXPECT_EQ(h.Attribute(5, kCol + 3), 0x01);
}

TEST(TextEditor, EndingKeys) {
    for (const char* key : {"Enter", "F1", "F2", "F3", "F4", "F5", "Up", "Down", "PgUp", "PgDn"}) {
        Headless h;
        EditableField field = Field(4, 1, "", "AB");
        auto out = DriveEdit(h, field, key);
        EXPECT_EQ(out.end, test::RunEnd::Returned) << key;
        EXPECT_EQ(out.chirps, 0) << key;
    }
    // Home, Left, Right and End move the cursor; other keys are refused; none ends the edit.
    Headless h;
    EditableField field = Field(4, 1, "", "AB");
    auto out = DriveEdit(h, field, "Right Left End Home F6 F9 Ins PgDn");
    EXPECT_EQ(out.end, test::RunEnd::Returned);
    EXPECT_EQ(out.endCode, scan::kPgDn);
    EXPECT_EQ(out.chirps, 3);
    EXPECT_EQ(out.cursorColumns.size(), 8u);
}

TEST(TextEditor, DisplayDrawsAndReturnsWithoutAKey) {
    Headless h;
    fieldEditor.bonepile = "old";
    EditableField date = Field(8, 3, "  -  -    ", "12251990", StartMode::Display);
    EditableField name = Field(6, 2, "", "Elizabeth", StartMode::Display);
    name.row = 6;
    auto out = DriveEdit(h, date, "");
    EXPECT_EQ(out.end, test::RunEnd::Returned);
    EXPECT_EQ(h.Text(5, kCol, 10), "12-25-1990");
    EXPECT_EQ(h.Attribute(5, kCol + 2), 0x11);
    EXPECT_TRUE(fieldEditor.bonepile.empty());
    DriveEdit(h, name, "");
    EXPECT_EQ(h.Text(6, kCol, 7), "Elizab ");
    EXPECT_EQ(name.text, "Elizabeth");
    EXPECT_FALSE(platform.cursorVisible);
}

TEST(TextEditor, EveryEditStartsWithTheLastPositionFree) {
    Headless h;
    EditableField first = Field(2, 1, "", "A");
    DriveEdit(h, first, "End b Enter");
    EXPECT_TRUE(fieldEditor.lastTyped);
    EditableField second = Field(1, 1, "", "x");
    auto out = DriveEdit(h, second, "y Enter");
    EXPECT_EQ(out.text, "y");
    EXPECT_EQ(out.chirps, 0);
}

TEST(TextEditor, TooLongInitialTextIsCutToTheField) {
    Headless h;
    EditableField field = Field(4, 1, "", "ABCDEFG");
    auto out = DriveEdit(h, field, "End x Enter");
    EXPECT_EQ(out.text, "ABCx");
    EXPECT_EQ(out.chirps, 0);
}

}  // namespace
}  // namespace zb
