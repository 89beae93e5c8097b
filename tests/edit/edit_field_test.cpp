#include <gtest/gtest.h>

#include "edit/edit_support.h"

namespace zb {
namespace {

using test::Field;
using test::Headless;

struct FieldCase {
    const char* what;
    FieldSpec field;
    int mode;
    const char* keys;
    bool editedBefore;
    std::string text;
    std::string result;
    bool changed;
    bool edited;
};

TEST(EditField, TrimsPadsAndReportsChanges) {
    const std::vector<FieldCase> cases = {
        {"unchanged value leaves the shared flag clear", Field(6, 2, "", "Ann"), 0, "Enter", false, "Ann", "Ann   ",
         false, false},
        {"unchanged value leaves the shared flag set", Field(6, 2, "", "Ann"), 0, "Down", true, "Ann", "Ann   ",
         false, true},
        {"surrounding blanks are not a change", Field(6, 2, "", "  Ann "), 0, "Enter", false, "Ann", "Ann   ", false,
         false},
        {"a trailing blank counts as a change", Field(6, 2, "", "Ann"), 0, "End Space Enter", false, "Ann ",
         "Ann   ", true, true},
        {"leading blanks typed are removed", Field(6, 2, "", "Ann"), 0, "Space Space Enter", false, "n", "n     ",
         true, true},
        {"a new value", Field(6, 2, "", "Ann"), 1, "B o b Del Enter", false, "Bob", "Bob   ", true, true},
        {"modes from 2 run the number editor", Field(2, 3, "##", "12"), 2, "Backspace 5 Enter", false, "15", "15",
         true, true},
        {"an amount field", Field(7, 3, "$#####,.##", " 1250 "), 5, "Backspace Enter", false, "125", "125    ",
         true, true},
        {"a display leaves everything as it was", Field(3, 2, "", "Elizabeth", StartMode::Display), 0, "", false,
         "Elizabeth", "Eli", false, false},
    };
    for (const auto& c : cases) {
        Headless h;
        FieldSpec field = c.field;
        fieldEditor.fieldsEdited = c.editedBefore;
        fieldEditor.fieldChanged = true;
        h.Press(c.keys);
        std::string result;
        EXPECT_EQ(h.Run([&] { result = EditField(field, c.mode); }), test::RunEnd::Returned) << c.what;
        EXPECT_EQ(field.text, c.text) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(fieldEditor.fieldChanged, c.changed) << c.what;
        EXPECT_EQ(fieldEditor.fieldsEdited, c.edited) << c.what;
    }
}

}  // namespace
}  // namespace zb
