#include "items/sort.h"

#include <algorithm>

#include "util/screen.h"
#include "util/colours.h"

namespace zb {

namespace {

// The diminishing-gap exchange sort on positions 1..n. Gaps are 2^m - 1 below the
// smallest power of two above n; each gap sweeps again over the stretch where the last
// sweep exchanged, until a sweep ends settled. Equal keys are never exchanged.
// Access: Key(i) gives the key text of position i; Swap(i, j) exchanges two positions;
// Equal(i, j) is told of every equal pair met (the marking hook).
template <typename KeyOf, typename SwapAt, typename EqualAt>
void GapSort(int n, KeyOf Key, SwapAt Swap, EqualAt Equal) {
    if (n < 2) return;  // a single entry has nothing to compare with (and must not meet itself)
    int gap = 1;
    while (gap <= n) gap *= 2;
    int end = 0;
    do {
        bool full = true;
        gap = (gap - 1) / 2;
        int lastSwap = 0;
        int hi = n - gap;
        bool settled;
        do {
            settled = true;
            const int lo = lastSwap > 0 ? lastSwap : 1;
            lastSwap = 0;
            if (hi > 0) end = hi;
            if (end - lo < gap) full = false;
            for (int i = lo; i <= end; ++i) {
                const int j = i + gap;
                const int order = Key(j).compare(Key(i));
                if (order < 0) {
                    Swap(i, j);
                    if (full) settled = false;
                    hi = i - gap;
                    if (lastSwap < 1) lastSwap = hi > 0 ? hi : 1;
                } else if (order == 0) {
                    Equal(i, j);
                }
            }
        } while (!settled);
    } while (gap > 1);
}

}  // namespace

void GapSortOrder(ItemOrder& order, int n, int kind, bool marking, int16_t* pairCount) {
    n = std::clamp(n, 0, kItemSlots);
    const ItemSlots& slots = budget.items[kind];
    auto key = [&](int position) -> const std::string& { return slots[order[position].slot].sortKey; };
    auto swap = [&](int i, int j) { std::swap(order[i], order[j]); };
    auto equal = [&](int i, int j) {
        if (!marking || order[i].duplicateMark != 0) return;
        if (static_cast<unsigned char>(key(i)[0]) >= static_cast<unsigned char>(kDeletedKeyChar)) return;
        const int16_t pair = static_cast<int16_t>(++*pairCount);
        order[i].duplicateMark = pair;
        order[j].duplicateMark = pair;
    };
    GapSort(n, key, swap, equal);
}

void GapSortPositions(int n, const std::function<const std::string&(int)>& key,
                      const std::function<void(int, int)>& swap) {
    GapSort(n, key, swap, [](int, int) {});
}

void SortItems(bool showProgress) {
    const int kind = budget.currentKind;
    if (kind != RECUR && kind != TERM) return;
    if (budget.sorted[kind]) return;
    budget.sorted[kind] = true;
    if (showProgress) {
        UseColours(Role::Progress);
        WriteAt(8, 47, "    SORTING DATA    ");
    }
    ItemOrder& order = budget.itemOrder[kind];
    const int n = std::clamp(SlotsUsed(kind), 0, kItemSlots);
    for (int i = 1; i <= n; ++i) order[i].duplicateMark = 0;
    budget.pairCount = 0;
    GapSortOrder(order, n, kind, true, &budget.pairCount);
    if (showProgress) {
        UseColours(Role::ProgressBlank);
        WriteAt(8, 47, std::string(20, ' '));
    }
}

}  // namespace zb
