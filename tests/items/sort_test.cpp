#include "items/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/screen.h"

namespace zb {
namespace {

const std::string kDel = std::string(1, kDeletedKeyChar);

// Loads one kind with items whose sort keys are the given texts ("■" as kDel), slot i
// holding the i-th key.
void LoadKeys(int kind, const std::vector<std::string>& keys) {
    BeginItemLoad();
    for (const std::string& key : keys) {
        ExpenseItem item;
        item.quantity = 1;
        item.firstWeek = 1;
        item.amount = 100.0f;
        LoadItem(kind, item);
        ExpenseItem& stored = budget.items[kind][SlotsUsed(kind)];
        stored.sortKey = key;
        stored.sortKey.resize(kSortKeyLength, ' ');
    }
    EndItemLoad();
    budget.currentKind = kind;
}

std::vector<std::string> SortedKeys(int kind) {
    std::vector<std::string> keys;
    for (int p = 1; p <= SlotsUsed(kind); ++p) {
        std::string key = ItemAt(kind, p).sortKey;
        key.erase(key.find_last_not_of(' ') + 1);
        keys.push_back(key);
    }
    return keys;
}

std::vector<int> Marks(int kind) {
    std::vector<int> marks;
    for (int p = 1; p <= SlotsUsed(kind); ++p) marks.push_back(budget.itemOrder[kind][p].duplicateMark);
    return marks;
}

// The marks depend on every comparison the sort makes, so they pin down the gap sequence
// and the sweep ranges as well as the order.
TEST(SortItems, OrdersKeysAndMarksDuplicatePairs) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> sorted;
        std::vector<int> marks;
        int pairs;
    };
    const std::vector<Case> cases = {
        {{"B", "A", "A", "A", "C", "A"}, {"A", "A", "A", "A", "B", "C"}, {2, 2, 1, 1, 0, 0}, 2},
        {{"X", "X", "X"}, {"X", "X", "X"}, {1, 1, 0}, 1},
        {{"X", "X", kDel, "X"}, {"X", "X", "X", kDel}, {1, 2, 2, 0}, 2},
        {{"B", "A"}, {"A", "B"}, {0, 0}, 0},
        {{"A"}, {"A"}, {0}, 0},  // a lone item is compared with nothing, not with itself
        {{kDel, kDel, "A"}, {"A", kDel, kDel}, {0, 0, 0}, 0},
        {{"", "", "CAR"}, {"", "", "CAR"}, {1, 1, 0}, 1},  // purposes of punctuation only
    };
    for (const Case& c : cases) {
        LoadKeys(TERM, c.keys);
        SortItems(false);
        EXPECT_EQ(SortedKeys(TERM), c.sorted);
        EXPECT_EQ(Marks(TERM), c.marks) << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
        EXPECT_EQ(budget.pairCount, c.pairs);
        EXPECT_TRUE(budget.sorted[TERM]);
    }
}

TEST(SortItems, AgreesWithAPlainSortOnRandomLists) {
    std::mt19937 random(20240611);
    // Few distinct keys (many duplicates), many distinct keys, and descending lists.
    for (int n = 2; n <= 300; ++n) {
        for (int shape = 0; shape < 3; ++shape) {
            std::vector<std::string> keys;
            for (int i = 0; i < n; ++i) {
                if (shape == 0) keys.push_back(std::string(1, static_cast<char>('A' + random() % 4)));
                if (shape == 1) {
                    std::string key;
                    for (int k = 0; k < 3; ++k) key.push_back(static_cast<char>('0' + random() % 43));
                    keys.push_back(random() % 10 == 0 ? kDel : key);
                }
                if (shape == 2) keys.push_back(std::to_string(1000 - i));
            }
            LoadKeys(RECUR, keys);
            SortItems(false);
            std::vector<std::string> expected = keys;
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(SortedKeys(RECUR), expected) << n << " keys, shape " << shape;
            std::vector<int> slots;
            for (int p = 1; p <= n; ++p) slots.push_back(SlotAt(RECUR, p));
            std::sort(slots.begin(), slots.end());
            for (int p = 1; p <= n; ++p) ASSERT_EQ(slots[p - 1], p) << "not a permutation, n " << n;
            for (int p = 1; p <= n; ++p) {
                if (IsDeletedKey(ItemAt(RECUR, p).sortKey)) {
                    ASSERT_EQ(Marks(RECUR)[p - 1], 0);
                }
            }
        }
    }
}

TEST(SortItems, ShowsProgressAndDoesNothingOnceSorted) {
    test::Headless headless;
    LoadKeys(RECUR, {"B", "A"});
    headless.Run([&] {
        SortItems(true);
        EXPECT_EQ(SortedKeys(RECUR), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(headless.Text(8, 47, 20), std::string(20, ' '));
        EXPECT_EQ(headless.Attribute(8, 47), configuration.fieldBackground == 0 ? 0x00 : 0x11);
        EXPECT_EQ(headless.Attribute(8, 66), headless.Attribute(8, 47));
        // Sorted already: the order stays as it is even when it is not sorted any more.
        std::swap(budget.itemOrder[RECUR][1], budget.itemOrder[RECUR][2]);
        WriteAt(8, 47, "untouched");
        SortItems(true);
    });
    EXPECT_EQ(SortedKeys(RECUR), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(headless.Text(8, 47, 9), "untouched");
}

TEST(GapSortPositions, OrdersEntriesOfBothKindsWithoutMarks) {
    BeginItemLoad();
    const std::vector<std::pair<int, std::string>> items = {
        {RECUR, "RENT"}, {TERM, "CAR LOAN"}, {RECUR, "BOOKS"}, {TERM, "RENT"}, {RECUR, "Zoo"}};
    std::vector<std::pair<int, int>> entries;  // kind and slot
    for (const auto& [kind, purpose] : items) {
        ExpenseItem item;
        item.purpose = purpose;
        LoadItem(kind, item);
        entries.emplace_back(kind, SlotsUsed(kind));
    }
    EndItemLoad();
    auto keyOf = [&](int i) -> const std::string& {
        const auto& [kind, slot] = entries[static_cast<size_t>(i - 1)];
        return budget.items[kind][slot].sortKey;
    };
    GapSortPositions(static_cast<int>(entries.size()), keyOf,
                     [&](int i, int j) { std::swap(entries[static_cast<size_t>(i - 1)], entries[static_cast<size_t>(j - 1)]); });
    std::vector<std::string> keys;
    for (size_t i = 1; i <= entries.size(); ++i) {
        const std::string& key = keyOf(static_cast<int>(i));
        keys.push_back(key.substr(0, key.find(' ')));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"BOOKS", "CARLOAN", "RENT", "RENT", "ZOO"}));
    for (const ItemOrder& order : budget.itemOrder) {
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(order[p].duplicateMark, 0);
    }
}

}  // namespace
}  // namespace zb
