#include "model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb {
namespace {

std::string Key(const std::string& text) {
    std::string key = text;
    key.resize(kSortKeyLength, ' ');
    return key;
}

TEST(ItemSortKey, KeepsOnlyNameCharactersInUpperCase) {
    // Repeated and alternating inputs: the remembered last result must never leak into
    // the next one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Car loan     ", "CARLOAN"},  {"CAR-LOAN", "CARLOAN"},   {"Car loan     ", "CARLOAN"},
        {"---          ", ""},         {"Rent #2, flat", "RENT#2,FLAT"}, {"rent", "RENT"},
        {"Rent #2, flat", "RENT#2,FLAT"}, {"a.b/c(d)e_f", "ABCDEF"}, {"Caf\x82 & bar", "CAFBAR"},
        {"", ""},                      {"zz 99 yy 88 xx 77", "ZZ99YY88XX77"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"},
    };
    for (const auto& [purpose, key] : cases) EXPECT_EQ(ItemSortKey(purpose), Key(key)) << purpose;
}

TEST(BudgetModel, LoadNumbersSlotsAndSetsCounts) {
    budget = Budget{};
    budget.state = kStateSavedWithItems;
    BeginItemLoad();
    const std::vector<std::pair<int, std::string>> read = {
        {RECUR, "Rent"}, {TERM, "Car-loan"}, {RECUR, "Food"}, {RECUR, "Gas"}};
    for (const auto& [kind, purpose] : read) {
        ExpenseItem item;
        item.purpose = purpose;
        item.quantity = 12;
        item.firstWeek = 1;
        item.amount = 100.0f;
        ASSERT_TRUE(LoadItem(kind, item));
    }
    EndItemLoad();
    EXPECT_EQ(LiveCount(RECUR), 3);
    EXPECT_EQ(LiveCount(TERM), 1);
    EXPECT_EQ(SlotsUsed(RECUR), 3);
    EXPECT_EQ(SlotsUsed(TERM), 1);
    EXPECT_EQ(LargerSlotsUsed(), 3);
    EXPECT_EQ(budget.itemCount, 4);
    EXPECT_EQ(budget.state, kStateSavedWithItems);
    EXPECT_EQ(ItemAt(RECUR, 3).purpose, "Gas          ");
    EXPECT_EQ(ItemAt(TERM, 1).sortKey, Key("CARLOAN"));
    for (int i = 1; i <= kItemSlots; ++i) ASSERT_EQ(SlotAt(TERM, i), i);
    EXPECT_FALSE(budget.sorted[RECUR] || budget.sorted[TERM]);

    // A second load starts from empty slots.
    BeginItemLoad();
    EndItemLoad();
    EXPECT_EQ(budget.items[RECUR][1].purpose, std::string(kPurposeLength, ' '));
    EXPECT_EQ(budget.itemCount, 0);
    EXPECT_EQ(budget.state, kStateSavedEmpty);  // said it held items, yielded none
}

TEST(BudgetModel, FullKindStopsNewItemsOfBothKinds) {
    budget = Budget{};
    BeginItemLoad();
    ExpenseItem item;
    for (int i = 0; i < kItemSlots; ++i) ASSERT_TRUE(LoadItem(TERM, item));
    EXPECT_FALSE(LoadItem(TERM, item));
    EXPECT_FALSE(LoadItem(2, item));
    EndItemLoad();
    EXPECT_EQ(SlotsUsed(TERM), kItemSlots);
    EXPECT_EQ(SlotsUsed(RECUR), 0);
    EXPECT_FALSE(CanOriginateItem());

    BeginItemLoad();
    for (int i = 0; i < kItemSlots - 1; ++i) LoadItem(RECUR, item);
    EndItemLoad();
    EXPECT_TRUE(CanOriginateItem());
}

TEST(BudgetModel, DeletedSlotsAndTheChangeMark) {
    budget = Budget{};
    ExpenseItem item;
    StorePurpose(item, "Insurance");
    item.quantity = 2;
    item.amount = 5.0f;
    MarkItemDeleted(item);
    EXPECT_EQ(item.purpose, std::string(kPurposeLength, ' '));
    EXPECT_EQ(item.quantity, 0);
    EXPECT_EQ(item.amount, 0.0f);
    EXPECT_TRUE(IsDeletedKey(item.sortKey));
    EXPECT_GT(item.sortKey, Key("ZZZZZZZZZZZZZ"));  // after every live key

    struct Case {
        int16_t before, after;
    };
    for (const Case& c : std::vector<Case>{{3, 11}, {7, 15}, {15, 15}, {23, 23}, {1, 9}}) {
        budget.state = c.before;
        budget.computedFor = "HOME.BGT";
        budget.itemsChanged = false;
        MarkBudgetChanged();
        EXPECT_EQ(budget.state, c.after);
        EXPECT_TRUE(budget.computedFor.empty());
        EXPECT_TRUE(budget.itemsChanged);
    }
}

TEST(BudgetModel, CloseLeavesNoBudget) {
    budget = Budget{};
    BeginItemLoad();
    LoadItem(RECUR, ExpenseItem{});
    EndItemLoad();
    budget.state = kStateSavedWithItems + kStateChanged;
    budget.itemsChanged = true;
    budget.sorted = {true, true};
    budget.formDrawn = {true, false};
    budget.computedFor = "HOME.BGT";
    budget.itemsLoadedFor = "HOME";
    CloseBudget();
    EXPECT_EQ(budget.state, kStateNone);
    EXPECT_FALSE(budget.itemsChanged);
    EXPECT_FALSE(budget.sorted[RECUR] || budget.sorted[TERM] || budget.formDrawn[RECUR]);
    for (const ItemOrder& order : budget.itemOrder) {
        for (const OrderEntry& cell : order) {
            ASSERT_EQ(cell.slot, 0);
            ASSERT_EQ(cell.duplicateMark, 0);
        }
    }
    EXPECT_TRUE(budget.computedFor.empty());
    EXPECT_TRUE(budget.itemsLoadedFor.empty());
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// Every byte a budget's state can hold (a stage, the changed mark, the save request) reads
// through the predicates as the program has always read it from the byte.
TEST(BudgetState, PredicatesReadTheByteAsItWasRead) {
    for (int16_t s = 0; s < 32; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(StateIsNew(s), s % 8 == 1);
        EXPECT_EQ(StateFiledWithItems(s), s % 8 == 7);
        EXPECT_EQ(StateChangedSinceFiled(s), s % 16 >= 11);
        EXPECT_EQ(StateSaveRequested(s), s >= 16);
        EXPECT_EQ(StateMarked(s), s > 7);
        EXPECT_EQ(StateUnderWay(s), s > 1);
        EXPECT_EQ(StateNeedsSaveOnLeaving(s), s > 8);
        EXPECT_EQ(StateFiledWithItems(s) || StateMarked(s), s >= 7) << "printable";
        EXPECT_EQ(WithChangedMark(s), s < 8 ? s + 8 : s);
        EXPECT_EQ(WithSaveRequest(s), s | 16);
        EXPECT_EQ(WithoutSaveRequest(s), s >= 16 ? s - 16 : s);
        if (s % 8 == 7) {
            EXPECT_EQ(WithStage(s, kStateSavedEmpty), s - 4);
        }
    }
    // A header as stored may hold anything: it is active above a filed empty budget.
    for (int16_t s : {int16_t{-1}, int16_t{3}, int16_t{4}, int16_t{300}}) EXPECT_EQ(StoredStateActive(s), s > 3);
}

}  // namespace
}  // namespace zb
