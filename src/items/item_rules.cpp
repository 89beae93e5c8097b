#include "items/item_rules.h"

#include "util/text.h"

namespace zb {

bool NumberFieldFits(int value, int weeks) { return value >= 0 && value <= weeks; }

std::string IncompleteField(int kind, const ItemValues& item) {
    // A purpose without a letter, digit, "#" or "," has an empty sort key, and a budget
    // file's item of that kind is passed over when the budget is next loaded: taking it
    // would lose it at the next selection.
    if (TrimRight(ItemSortKey(item.purpose)).empty()) return "the purpose";
    if (item.quantity == 0) return "the quantity";
    if (item.firstWeek == 0 && kind == RECUR) return "the first week";
    if (item.firstWeek == 0 && item.lastWeek == 0) return "the first and last weeks";
    if (item.amount == 0) return "the amount";
    return {};
}

std::string ItemProblem(int kind, const ItemValues& item) {
    if (!IncompleteField(kind, item).empty()) return "  DATA IS INCOMPLETE:";
    if (kind == TERM && item.firstWeek > 0 && item.lastWeek > 0) {
        if (item.lastWeek < item.firstWeek) return "WEEKS ARE OUT OF ORDER:";
        if (item.lastWeek == item.firstWeek) return "BEGIN & END ON SAME WK !";
        if (item.lastWeek - item.firstWeek + 1 < item.quantity) return "   TOO MANY PAYMENTS";
        if (item.quantity < 2) return "MINIMUM IS TWO PAYMENTS";
    }
    return {};
}

}  // namespace zb
