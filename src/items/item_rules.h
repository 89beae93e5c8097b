// The rules an expense item must meet before it is taken into a budget: the check the
// entry form makes when the user offers an item, shared with every other way items come
// in (the import of items from a file), so that no item enters a budget the form would
// have refused.
#pragma once

#include <string>

#include "model/model.h"

namespace zb {

// The values of an item as the form edits them: a week or quantity of 0 is an empty
// field; the amount is cents.
struct ItemValues {
    std::string purpose = std::string(kPurposeLength, ' ');
    int quantity = 0;
    int firstWeek = 0;
    int lastWeek = 0;
    float amount = 0.0f;
};

// A quantity or week as the form's two-digit fields take it: 0 (an empty field) up to
// the weeks of the year; a larger value is refused at the field.
bool NumberFieldFits(int value, int weeks);

// The form's message for an item of the kind that cannot be accepted, or empty:
// "  DATA IS INCOMPLETE:" for a missing purpose, quantity, amount or week, then for a
// term item with both weeks the order, same-week, too-many and minimum checks.
std::string ItemProblem(int kind, const ItemValues& item);

// The field that makes an item incomplete, as the form's labels name it ("the amount"),
// for a message that cannot point at the field; empty when none is missing.
std::string IncompleteField(int kind, const ItemValues& item);

}  // namespace zb
