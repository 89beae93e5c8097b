#include "user/identification_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/editor.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "user/identification.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

// What the form looked like at one key wait.
struct Wait {
    int field;
    bool fileIt;    // " F5:FILE IT   " on row 13
    bool withdraw;  // " F3:WITHDRAW  " on row 12
    bool notice;    // "NOTICE !" on row 11
    int beeps;
    int tunes;
};

// The field the form asks for: the one whose "ENTER label" stands beside its row.
int FieldAsked(const Headless& h) {
    for (int n = 1; n <= kIdentificationFields; ++n) {
        const IdentificationFieldLayout& layout = identificationFields[static_cast<size_t>(n)];
        const std::string asked = std::string("ENTER ") + layout.label;
        if (h.Text(layout.row, 44, static_cast<int>(asked.size())) == asked) return n;
    }
    return 0;
}

struct FormTest : ::testing::Test {
    Headless h;
    std::vector<Wait> waits;
    FormTest() {
        budget.year = 2027;
        h.atKeyWait = [this] {
            waits.push_back({FieldAsked(h), h.Text(13, 14, 14) == " F5:FILE IT   ",
                             h.Text(12, 14, 14) == " F3:WITHDRAW  ", h.Text(11, 55, 8) == "NOTICE !",
                             platform.beepCount, platform.tuneCount});
        };
    }
    IdentificationEnd end = IdentificationEnd::Accepted;
    RunEnd Form() {
        return h.Run([this] {
            ScreenStack(Stack::Put);
            end = IdentificationForm();
        });
    }
    static std::string Enters(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += "Enter ";
        return keys;
    }
};

TEST_F(FormTest, ANewBudgetNeedsBothNamesBeforeItCanBeFiled) {
    budget.state = kStateNew;
    // Twelve Enters without names: back to field 1 with a beep and the notice.
    h.Press(Enters(12) + "F5");
    h.Type("Smith");
    h.Press(Enters(11));  // to field 12 with the last name only
    h.Press("Enter");     // jumps to field 2, the missing first name
    h.Type("Ann");
    h.Press("Enter F5");
    ASSERT_EQ(Form(), RunEnd::Returned);

    ASSERT_GE(waits.size(), 27u);
    EXPECT_EQ(waits[0].field, 1);
    EXPECT_TRUE(waits[0].withdraw);
    EXPECT_FALSE(waits[0].fileIt);
    EXPECT_FALSE(waits[0].notice);
    EXPECT_EQ(waits[11].field, 12);
    EXPECT_FALSE(waits[11].notice);
    EXPECT_EQ(waits[12].field, 1) << "Enter on field 12 without names";
    EXPECT_TRUE(waits[12].notice);
    EXPECT_EQ(waits[12].beeps, waits[11].beeps + 1);
    EXPECT_EQ(waits[13].field, 1) << "F5 while only F3 is offered stays";
    EXPECT_GT(waits[13].tunes, waits[12].tunes);
    const size_t atTwelve = 13 + 5 + 11;
    EXPECT_EQ(waits[atTwelve].field, 12);
    EXPECT_EQ(waits[atTwelve + 1].field, 2) << "the missing first name";
    EXPECT_TRUE(waits.back().fileIt);
    EXPECT_FALSE(waits.back().withdraw);

    EXPECT_EQ(end, IdentificationEnd::Filed);
    EXPECT_EQ(budget.state, kStateNew + kStateChanged);
    Identification stored = StoredIdentification();
    EXPECT_EQ(stored.lastName, "Smith       ");
    EXPECT_EQ(stored.firstName, "Ann         ");
    EXPECT_EQ(stored.marker, std::string(kIdentificationMarker));
    EXPECT_NE(h.pagesAtWaits.at(0).find("Year 2027 budget for:-"), std::string::npos);
}

TEST_F(FormTest, ErasingANameTakesBackFileItAndF3AlwaysWithdraws) {
    budget.state = kStateNew;
    h.Type("Smith");
    h.Press("Enter");
    h.Type("Ann");
    h.Press("Enter PgUp");   // F5 offered now; PgUp goes to field 1
    h.Press("Esc Enter");    // the last name cut away
    h.Press("F3");
    ASSERT_EQ(Form(), RunEnd::Returned);
    // Wait i comes before key i: 10 on field 3 with both names, 11 on field 1 (PgUp),
    // 12 before Enter with the name cut away, 13 after it.
    EXPECT_EQ(waits[10].field, 3);
    EXPECT_TRUE(waits[10].fileIt);
    EXPECT_FALSE(waits[10].withdraw);
    EXPECT_EQ(waits[13].field, 1);
    EXPECT_FALSE(waits[13].fileIt);
    EXPECT_TRUE(waits[13].withdraw);
    EXPECT_TRUE(waits[13].notice);
    EXPECT_EQ(waits[13].beeps, waits[12].beeps + 1);
    EXPECT_EQ(end, IdentificationEnd::Withdrawn);
    EXPECT_EQ(budget.state, kStateNone);
    EXPECT_EQ(StoredIdentification().lastName, std::string(12, ' ')) << "nothing filed";

    // F3 while only F5 is offered withdraws too: the edit is not filed, and a filed
    // budget keeps its state, so item changes made before are still saved later.
    Identification named;
    named.lastName = "Smith       ";
    named.firstName = "Ann         ";
    StoreIdentification(named);
    for (int16_t state : {int16_t{3}, int16_t{15}}) {
        SCOPED_TRACE(state);
        budget.state = state;
        waits.clear();
        h.Press("n");
        h.Type("Jones");
        h.Press("F3");
        ASSERT_EQ(Form(), RunEnd::Returned);
        EXPECT_TRUE(waits[1].fileIt);
        EXPECT_EQ(end, IdentificationEnd::Withdrawn);
        EXPECT_EQ(budget.state, state);
        EXPECT_EQ(StoredIdentification().lastName, "Smith       ");
    }
}

TEST_F(FormTest, AFiledBudgetIsShownFirstAndNumbersShowZeroPadded) {
    Identification id;
    id.lastName = "Smith       ";
    id.firstName = "Ann         ";
    id.zipBase = 501;
    id.dayAreaCode = 217;
    id.dayPhone = 5551234;
    id.otherAreaCode = 0;
    StoreIdentification(id);
    budget.state = 7;
    h.Press("y");
    ASSERT_EQ(Form(), RunEnd::Returned);
    EXPECT_EQ(h.Text(12, 12, 19), "IS THIS OK (Y/N) ? ");
    EXPECT_EQ(h.Text(8, 11, 10), "00501-    ");
    EXPECT_EQ(h.Text(9, 11, 24), "(217) 555-1234 (daytime)");
    EXPECT_EQ(h.Text(10, 11, 5), "(   )");
    EXPECT_EQ(h.Text(4, 3, 8), "Name\u00A0∙∙ ");
    EXPECT_EQ(h.Text(4, 11, 26), "Smith       , Ann         ");
    EXPECT_EQ(end, IdentificationEnd::Accepted);
    EXPECT_EQ(budget.state, 7) << "accepted as shown";

    // N edits with only F5 offered and the notice; F5 at once leaves the mark as it was.
    waits.clear();
    h.Press("n F5");
    ASSERT_EQ(Form(), RunEnd::Returned);
    EXPECT_TRUE(waits[1].fileIt);
    EXPECT_FALSE(waits[1].withdraw);
    EXPECT_EQ(budget.state, 7);

    // A change filed with F5 marks the budget changed.
    h.Press("n PgDn Backspace Backspace Backspace Backspace Backspace Backspace Backspace");
    h.Type("5550000");
    h.Press("F5");
    ASSERT_EQ(Form(), RunEnd::Returned);
    EXPECT_EQ(budget.state, 15);
    EXPECT_EQ(StoredIdentification().otherPhone, 5550000);
}

TEST_F(FormTest, RefusedKeysKeepTheField) {
    budget.state = kStateNew;
    h.Press("Down F1 F2 F4");
    h.Type("1");  // a digit in the first-name field is refused
    h.Press("Up Up");
    ASSERT_EQ(Form(), RunEnd::ScriptEnded);
    ASSERT_GE(waits.size(), 8u);
    for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(waits[i].field, 2) << i;
    for (size_t i = 2; i <= 5; ++i) EXPECT_GT(waits[i].tunes, waits[i - 1].tunes) << i;
    EXPECT_EQ(waits[6].field, 1);
    EXPECT_EQ(waits[7].field, 12) << "Up from field 1 wraps";
    EXPECT_EQ(h.Text(10, 43, 25), Utf8FromCp437(Cp437("←")) + "ENTER Other Phone Number");
    EXPECT_EQ(h.Text(9, 44, 10), "Optional:-");
}

}  // namespace
}  // namespace zb
