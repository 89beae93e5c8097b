// A budget to test the item screens and the result views with, set up as if it had
// just been loaded from its file.
#pragma once

#include <string>
#include <vector>

namespace zb::test {

struct TestItem {
    int kind;  // RECUR or TERM
    std::string purpose;
    int quantity;
    int firstWeek;
    int lastWeek;
    float amount;  // cents
};

// Opens "TEST.BGT" for the year: the basis shown and worked out, the items in their
// slots, state 7 (1 when there are no items), nothing computed yet; then clears the
// screen in 7 on 0.
void OpenTestBudget(int year, const std::vector<TestItem>& items);

}  // namespace zb::test
