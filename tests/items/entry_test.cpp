#include "items/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/basis.h"
#include "model/model.h"
#include "platform/platform.h"
#include "support/budget_fixture.h"
#include "support/headless.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using test::TestItem;

// A budget of the year holding the items (a new budget when there are none).
void OpenBudget(int year, const std::vector<TestItem>& items) {
    test::OpenTestBudget(year, items);
    budget.computedFor = "TEST.BGT";
}

std::vector<TestItem> Numbered(int count) {
    std::vector<TestItem> items;
    for (int i = 1; i <= count; ++i) {
        items.push_back({RECUR, "Item " + std::string(i < 10 ? "0" : "") + std::to_string(i), 1, 1, 0, 100.0f});
    }
    return items;
}

TEST(ItemEntry, EmptyListOpensTheNewItemFormAndF5LeavesTheList) {
    Headless h;
    OpenBudget(2025, {});  // 53 weeks
    h.Press("F5");
    ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 1u);
    test::ExpectPageMatchesGolden(h.pagesAtWaits[0], "entry_term_new_53.txt");
    EXPECT_EQ(budget.state, kStateNew);
    EXPECT_FALSE(budget.itemsChanged);
    EXPECT_FALSE(budget.formDrawn[TERM]);
}

TEST(ItemEntry, FormLinesUseCharacter255BetweenWords) {
    Headless h;
    OpenBudget(2027, {});
    std::vector<int> gaps, blanks;
    h.atKeyWait = [&] {
        gaps = {ScreenCharAt(5, 16, CellPart::Character), ScreenCharAt(5, 19, CellPart::Character),
                ScreenCharAt(6, 7, CellPart::Character)};
        blanks = {ScreenCharAt(4, 16, CellPart::Character), ScreenCharAt(5, 27, CellPart::Character),
                  ScreenCharAt(7, 19, CellPart::Character)};
    };
    h.Press("F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(gaps, (std::vector<int>{255, 255, 255}));  // QUANTITY/YEAR (1 to, WEEK of
    EXPECT_EQ(blanks, (std::vector<int>{32, 32, 32}));   // before each field
}

TEST(ItemEntry, OriginatesItemsOneAfterAnotherAndMarksTheBudgetChanged) {
    Headless h;
    OpenBudget(2027, {});
    h.Type("Rent");
    h.Press("Enter 1 2 Enter 3 Enter 1 0 0 0 0 F2");
    h.Type("Car");
    h.Press("Enter 2 Enter 1 Enter 2 5 0 0 0 F2 F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(LiveCount(RECUR), 2);
    EXPECT_EQ(SlotsUsed(RECUR), 2);
    EXPECT_EQ(budget.itemCount, 2);
    EXPECT_EQ(budget.state, kStateNew + kStateChanged);
    EXPECT_TRUE(budget.itemsChanged);
    EXPECT_EQ(budget.computedFor, "");
    const ExpenseItem& first = ItemAt(RECUR, 1);
    const ExpenseItem& second = ItemAt(RECUR, 2);
    EXPECT_EQ(first.purpose, "Car          ");
    EXPECT_EQ(first.quantity, 2);
    EXPECT_EQ(first.amount, 25000.0f);
    EXPECT_EQ(second.purpose, "Rent         ");
    EXPECT_EQ(second.sortKey, "RENT         ");
    EXPECT_EQ(second.quantity, 12);
    EXPECT_EQ(second.firstWeek, 3);
    EXPECT_EQ(second.amount, 10000.0f);
    // The list at the last key wait: both items in name order, the cursor on the first.
    const std::string& list = h.pagesAtWaits.back();
    EXPECT_NE(list.find("  1  Car             2    1     250.00"), std::string::npos);
    EXPECT_NE(list.find("  2  Rent           12    3     100.00"), std::string::npos);
    EXPECT_NE(list.find("Item 2 of 2 recurring items."), std::string::npos);
}

TEST(ItemEntry, TermItemsAreCheckedOnAccept) {
    struct Case {
        const char* keys;  // quantity, begins, ends, amount
        const char* message;
    };
    const std::vector<Case> cases = {
        {"4 Enter 1 0 Enter 1 2 Enter 1 0 0", "   TOO MANY PAYMENTS"},
        {"1 Enter 1 0 Enter 2 0 Enter 1 0 0", "MINIMUM IS TWO PAYMENTS"},
        {"2 Enter 2 0 Enter 1 0 Enter 1 0 0", "WEEKS ARE OUT OF ORDER:"},
        {"2 Enter 1 0 Enter 1 0 Enter 1 0 0", "BEGIN & END ON SAME WK !"},
        {"2 Enter Enter Enter 1 0 0", "  DATA IS INCOMPLETE:"},
        {"2 Enter 1 0 Enter 2 0 Enter", "  DATA IS INCOMPLETE:"},
    };
    for (const Case& c : cases) {
        Headless h;
        OpenBudget(2027, {});
        h.Type("Loan");
        h.Press("Enter");
        h.Press(c.keys);
        h.Press("F2 x F5");
        std::vector<std::string> messages;
        h.atKeyWait = [&] { messages.push_back(h.Text(11, 5, 24)); };
        ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned) << c.message;
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(TrimRight(messages[messages.size() - 2]), TrimRight(c.message));
        EXPECT_EQ(messages.back(), "2: ACCEPT THIS ITEM     ") << "the box is gone after a key";
        EXPECT_EQ(LiveCount(TERM), 0) << c.message;
        EXPECT_EQ(budget.state, kStateNew);
    }
}

// A purpose of punctuation only would be dropped when the saved budget is loaded again.
TEST(ItemEntry, PurposeWithoutALetterOrDigitIsIncomplete) {
    Headless h;
    OpenBudget(2027, {});
    h.Type("---");
    h.Press("Enter 2 Enter 1 0 Enter 2 0 Enter 1 0 0 F2 x F5");
    std::vector<std::string> messages;
    h.atKeyWait = [&] { messages.push_back(h.Text(11, 5, 24)); };
    ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(TrimRight(messages[messages.size() - 2]), "  DATA IS INCOMPLETE:");
    EXPECT_EQ(LiveCount(TERM), 0);
}

TEST(NumberValue, ReadsTheDigitsAndStopsAtTheLargestInt) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"", 0},         {"  7", 7},           {"$1,250.00", 125000},
                 {"2147483647", 2147483647}, {"2147483648", 2147483647},
                 {"9999999999999", 2147483647}, {"1234567890123", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
}

// The purpose field's text is read as a number like every other field's.
TEST(ItemEntry, PurposeOfThirteenDigitsIsAccepted) {
    Headless h;
    OpenBudget(2027, {});
    h.Type("1234567890123");
    h.Press("Enter 1 2 Enter 3 Enter 1 0 0 F2 F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    ASSERT_EQ(LiveCount(RECUR), 1);
    EXPECT_EQ(ItemAt(RECUR, 1).purpose, "1234567890123");
    EXPECT_EQ(ItemAt(RECUR, 1).quantity, 12);
}

TEST(ItemEntry, TermItemWithValidWeeksIsAccepted) {
    Headless h;
    OpenBudget(2027, {});
    h.Type("Loan");
    h.Press("Enter 4 Enter 1 0 Enter 4 0 Enter 3 0 0 0 0 F2 F5 F5");
    ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned);
    ASSERT_EQ(LiveCount(TERM), 1);
    const ExpenseItem& loan = ItemAt(TERM, 1);
    EXPECT_EQ(loan.firstWeek, 10);
    EXPECT_EQ(loan.lastWeek, 40);
    EXPECT_EQ(loan.amount, 30000.0f);
}

TEST(ItemEntry, LateFirstWeekAsksOnceForEachValue) {
    struct Case {
        const char* keys;  // after the quantity 12
        int asked;
        int storedWeek;
    };
    const std::vector<Case> cases = {
        {"4 Enter", 0, 4},                             // 4 = 52 div 12: no question
        {"5 Enter y Up Enter", 1, 5},                  // yes keeps 5; unchanged later, no question
        {"5 Enter n Backspace 4 Enter", 1, 4},         // no edits the week again
        // A new quantity (52 div 13 = 4) asks again about the same week.
        {"5 Enter y PgUp Down Backspace Backspace 1 3 Enter Enter y", 2, 5},
    };
    for (const Case& c : cases) {
        Headless h;
        OpenBudget(2027, {});
        int asked = 0;
        h.atKeyWait = [&] {
            if (h.Text(9, 3, 21) == "Are you sure? (Y/N): ") ++asked;
        };
        h.Type("Rent");
        h.Press("Enter 1 2 Enter");
        h.Press(c.keys);
        h.Press("1 0 0 F2 F5 F5");
        ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned) << c.keys;
        EXPECT_EQ(asked, c.asked) << c.keys;
        ASSERT_EQ(LiveCount(RECUR), 1) << c.keys;
        EXPECT_EQ(ItemAt(RECUR, 1).firstWeek, c.storedWeek) << c.keys;
    }
}

TEST(ItemEntry, NumbersAboveTheWeeksAreRefused) {
    struct Case {
        int year;
        bool refused;
    };
    for (const Case c : {Case{2027, true}, Case{2025, false}}) {
        Headless h;
        OpenBudget(c.year, {});
        std::vector<int> labelColour;
        h.atKeyWait = [&] { labelColour.push_back(h.Foreground(5, 3)); };
        h.Type("Rent");
        h.Press("Enter 5 3 Enter F5");
        ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
        EXPECT_EQ(platform.beepCount, c.refused ? 1 : 0) << c.year;
        // After Enter the quantity is still being edited when refused, else the week is.
        EXPECT_EQ(labelColour.back(), c.refused ? 11 : 7) << c.year;
    }
}

TEST(ItemEntry, SameNamesAreNoticedOnce) {
    Headless h;
    OpenBudget(2027, {{RECUR, "Rent", 12, 1, 0, 100.0f}, {RECUR, "Car", 1, 1, 0, 100.0f},
                      {RECUR, "RENT", 1, 1, 0, 100.0f}});
    std::vector<std::string> notices;
    h.atKeyWait = [&] { notices.push_back(h.Text(11, 2, 28) + "|" + h.Text(12, 2, 28)); };
    h.Press("x F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], " ITEMS 2 AND 3 ARE BOTH     | NAMED \"RENT\".              ");
    EXPECT_EQ(budget.pairCount, 0);
    EXPECT_EQ(budget.itemOrder[RECUR][2].duplicateMark, 0);
    EXPECT_EQ(budget.itemOrder[RECUR][3].duplicateMark, 0);
}

TEST(ItemEntry, DeletingAnItemClosesUpTheListAndKeepsItsSlot) {
    Headless h;
    OpenBudget(2027, {{RECUR, "A", 1, 1, 0, 100.0f}, {RECUR, "B", 1, 1, 0, 100.0f},
                      {RECUR, "C", 1, 1, 0, 100.0f}});
    std::vector<std::string> rows;
    h.atKeyWait = [&] { rows.push_back(h.Text(4, 36, 8) + "|" + h.Text(5, 36, 8) + "|" + h.Text(6, 36, 8)); };
    // The cursor starts on the middle item; Enter, F4 and Y delete it.
    h.Press("Enter F4 y F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(rows.back(), "    1  A|    2  C|        ");
    EXPECT_EQ(LiveCount(RECUR), 2);
    EXPECT_EQ(SlotsUsed(RECUR), 3);
    EXPECT_EQ(budget.itemCount, 2);
    EXPECT_TRUE(IsDeletedKey(budget.items[RECUR][2].sortKey));
    EXPECT_EQ(budget.state, kStateSavedWithItems + kStateChanged);

    // The deleted slot is not offered again: a new item takes slot 4.
    h.Press("F4 D Enter 1 Enter 1 Enter 1 0 0 F2 F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(SlotsUsed(RECUR), 4);
    EXPECT_EQ(budget.items[RECUR][4].purpose, "D            ");
    EXPECT_EQ(SlotAt(RECUR, 3), 4);
}

TEST(ItemEntry, DeletingTheOnlyItemOpensANewItemForm) {
    Headless h;
    OpenBudget(2027, {{TERM, "Loan", 2, 10, 20, 100.0f}});
    int newItemForms = 0;
    h.atKeyWait = [&] {
        if (h.Text(1, 22, 10) != " NEW ITEM ") return;
        ++newItemForms;
        EXPECT_EQ(h.Text(4, 34, 46), std::string(46, ' ')) << "the deleted item's row is gone";
    };
    h.Press("Enter F4 y F5");  // the F5 that withdraws the new item also leaves the list
    ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned);
    EXPECT_EQ(newItemForms, 1);
    EXPECT_EQ(LiveCount(TERM), 0);
    EXPECT_EQ(budget.itemCount, 0);
}

// Every form shows its help key on the frame: a new item's, the next one after F2, and
// a selected item's after a form was withdrawn.
TEST(ItemEntry, EveryFormShowsItsHelpKey) {
    Headless h;
    OpenBudget(2027, {{RECUR, "Rent", 12, 3, 0, 10000.0f}});
    int formWaits = 0;
    h.atKeyWait = [&] {
        if (h.Text(3, 4, 23) != "ENTER A RECURRING EXPEN" || h.Text(11, 4, 3) != "F2:") return;
        ++formWaits;
        EXPECT_EQ(h.Text(8, 11, 9), " F1:Help ") << h.Page();
    };
    h.Press("F4");
    h.Type("Car");
    h.Press("Enter 2 Enter 1 Enter 2 5 0 0 0 F2");
    h.Type("Gas");
    h.Press("Enter 1 Enter 1 Enter 1 0 0 F2 F5 F5 Enter F5 Enter F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_GE(formWaits, 12);
}

TEST(ItemEntry, ProcessingShowsTheItemAndStoresTheChange) {
    Headless h;
    OpenBudget(2027, {{RECUR, "Rent", 12, 3, 0, 10000.0f}});
    std::vector<std::string> amounts;
    h.atKeyWait = [&] { amounts.push_back(h.Text(7, 20, 10)); };
    h.Press("Enter PgDn Esc 1 2 5 0 0 F2 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(amounts[1], "$   100.00");  // shown when the item is picked
    EXPECT_EQ(ItemAt(RECUR, 1).amount, 12500.0f);
    EXPECT_EQ(budget.state, kStateSavedWithItems + kStateChanged);
    EXPECT_EQ(budget.computedFor, "");
}

// The browse position and the list's first position at every key wait.
std::vector<std::string> BrowseTrail(Headless& h, int count, const char* keys) {
    OpenBudget(2027, Numbered(count));
    std::vector<std::string> trail;
    h.atKeyWait = [&] {
        const std::string item = h.Text(14, 38, 20);  // "Item 7 of 20 ..."
        trail.push_back(item.substr(5, item.find(' ', 5) - 5) + "/" + TrimLeft(h.Text(4, 38, 3)));
    };
    h.Press(keys);
    h.Press("F5");
    EXPECT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    return trail;
}

TEST(ItemEntry, BrowseKeysMoveTheCursorAndTheWindow) {
    struct Case {
        int count;
        const char* keys;
        std::vector<std::string> trail;  // "pos/top" before each key
    };
    const std::vector<Case> cases = {
        {20, "Down Down Down Down Down", {"5/1", "6/1", "7/1", "8/1", "9/1", "10/10"}},
        {20, "End Up PgUp Home", {"5/1", "20/12", "19/12", "10/3", "1/1"}},
        {20, "PgDn PgDn PgDn", {"5/1", "14/10", "16/12", "20/12"}},
        {20, "Home Up End Down", {"5/1", "1/1", "1/1", "20/12", "20/12"}},
        {20, "Down Down Down Down Down Up", {"5/1", "6/1", "7/1", "8/1", "9/1", "10/10", "9/1"}},
        {20, "End PgUp PgUp PgUp", {"5/1", "20/12", "11/3", "9/1", "1/1"}},
        {20, "PgDn End Down Down Up Up Up Up Up Up Up Up Up",
         {"5/1", "14/10", "20/12", "20/12", "20/12", "19/12", "18/12", "17/12", "16/12", "15/12", "14/12",
          "13/12", "12/12", "11/3"}},
        {14, "Down Down Down Down Down", {"5/1", "6/1", "7/1", "8/1", "9/1", "10/6"}},
        {8, "Down Down Down Down", {"5/1", "6/1", "7/1", "8/1", "8/1"}},
        {3, "Up Up", {"2/1", "1/1", "1/1"}},
    };
    for (const Case& c : cases) {
        Headless h;
        EXPECT_EQ(BrowseTrail(h, c.count, c.keys), c.trail) << c.count << ": " << c.keys;
        EXPECT_EQ(platform.tuneCount, 0) << c.keys;
    }
}

TEST(ItemEntry, NineItemsChirpWhereTheCursorCannotMove) {
    for (int count : {8, 9, 10}) {
        Headless h;
        BrowseTrail(h, count, "Home Up End Down x");
        EXPECT_EQ(platform.tuneCount, (count == 9 ? 2 : 0) + 1) << count;  // x always chirps
    }
}

TEST(ItemEntry, SeriesOfNewItemsReturnsTheCursorWhereItWas) {
    Headless h;
    OpenBudget(2027, Numbered(12));
    std::vector<std::string> positions;
    h.atKeyWait = [&] { positions.push_back(h.Text(14, 38, 12)); };
    h.Press("Down Down F4 Z Enter 1 Enter 1 Enter 1 F2 F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(positions.back(), "Item 7 of 13");
    EXPECT_EQ(LiveCount(RECUR), 13);
    EXPECT_EQ(ItemAt(RECUR, 13).purpose, "Z            ");
}

TEST(ItemEntry, FullSlotTableShowsNoRoom) {
    Headless h;
    OpenBudget(2027, Numbered(300));
    int noRoom = 0;
    h.atKeyWait = [&] {
        if (h.Text(1, 22, 10) == " NO ROOM! ") ++noRoom;
    };
    h.Press("F4 F5");  // back to browsing after the notice
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(noRoom, 1);
    EXPECT_EQ(platform.beepCount, 1);
    EXPECT_EQ(LiveCount(RECUR), 300);
}

TEST(ItemEntry, EmptyListOfAFullBudgetWaitsForKeys) {
    Headless h;
    OpenBudget(2027, Numbered(300));
    int noRoom = 0;
    h.atKeyWait = [&] {
        if (h.Text(1, 22, 10) == " NO ROOM! ") ++noRoom;
    };
    // The term list is empty but no item can be originated: the notice shows at once and
    // again on F4, and F5 leaves.
    h.Press("F4 F5");
    ASSERT_EQ(h.Run(TermExpenses), RunEnd::Returned);
    EXPECT_EQ(noRoom, 2);
    EXPECT_EQ(platform.beepCount, 2);
}

// A stored amount too long for its field (a negative one of seven digits) cannot be
// edited: the field ends on no key and the form goes on as the key that brought it there
// said (PgDn from the purpose: to the amount, and from there back to the purpose),
// without waiting for a key.
TEST(ItemEntry, AFieldThatCannotBeEditedIsPassedOver) {
    Headless h;
    OpenBudget(2027, {{RECUR, "Refund", 1, 1, 0, -1234567.0f}});
    std::vector<int> cursorRows;
    h.atKeyWait = [&] { cursorRows.push_back(platform.cursorVisible ? platform.row : 0); };
    h.Press("Enter PgDn F5 F5");
    ASSERT_EQ(h.Run(RecurrentExpenses), RunEnd::Returned);
    EXPECT_EQ(cursorRows, (std::vector<int>{0, 4, 4, 0})) << "both field waits on the purpose";
    EXPECT_EQ(budget.items[RECUR][1].amount, -1234567.0f);
    EXPECT_FALSE(budget.itemsChanged);
}

}  // namespace
}  // namespace zb
