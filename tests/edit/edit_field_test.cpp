#include <gtest/gtest.h>

#include "edit/edit_support.h"

namespace zb {
namespace {

using test::Field;
using test::Headless;

struct FieldCase {
    const char* what;
    EditableField field;
    int mode;
    const char* keys;
    std::string text;
    std::string result;
    bool changed;
    int ending;  // the code of the key that ended the edit; 0 for none
};

TEST(EditField, TrimsPadsAndReportsChanges) {
    const std::vector<FieldCase> cases = {
        {"an unchanged value", Field(6, 2, "", "Ann"), 0, "Enter", "Ann", "Ann   ", false, key::kEnter},
        {"surrounding blanks are not a change", Field(6, 2, "", "  Ann "), 0, "Down", "Ann", "Ann   ", false,
         scan::kDown},
        {"a trailing blank counts as a change", Field(6, 2, "", "Ann"), 0, "End Space Enter", "Ann ", "Ann   ", true,
         key::kEnter},
        {"leading blanks typed are removed", Field(6, 2, "", "Ann"), 0, "Space Space Enter", "n", "n     ", true,
         key::kEnter},
        {"a new value", Field(6, 2, "", "Ann"), 1, "B o b Del F2", "Bob", "Bob   ", true, scan::kF2},
        {"modes from 2 run the number editor", Field(2, 3, "##", "12"), 2, "Backspace 5 Enter", "15", "15", true,
         key::kEnter},
        {"an amount field", Field(7, 3, "$#####,.##", " 1250 "), 5, "Backspace PgUp", "125", "125    ", true,
         scan::kPgUp},
        {"a display ends on no key", Field(3, 2, "", "Elizabeth", StartMode::Display), 0, "", "Elizabeth", "Eli",
         false, 0},
        {"a number longer than the field ends on no key", Field(2, 3, "##", "-123"), 2, "", "-123", "-1", false, 0},
    };
    for (const auto& c : cases) {
        Headless h;
        EditableField field = c.field;
        h.Press(c.keys);
        FieldEdit edit;
        EXPECT_EQ(h.Run([&] { edit = EditField(field, c.mode); }), test::RunEnd::Returned) << c.what;
        EXPECT_EQ(field.text, c.text) << c.what;
        EXPECT_EQ(edit.padded, c.result) << c.what;
        EXPECT_EQ(edit.changed, c.changed) << c.what;
        EXPECT_EQ(edit.ending.code, c.ending) << c.what;
        EXPECT_EQ(edit.EndedWithoutKey(), c.ending == 0) << c.what;
    }
}

}  // namespace
}  // namespace zb
