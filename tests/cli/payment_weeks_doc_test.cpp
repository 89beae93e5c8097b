// What the help, the manual and the README say of how payment weeks fall is what the
// computation does: the examples they give are worked out here and looked for in them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "model/model.h"

namespace zb {
namespace {

// The file with every run of blanks, line ends and roff's "\-" made one blank or "-".
std::string Flattened(const std::string& relative) {
    std::ifstream in(std::string(ZB_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    std::string flat;
    for (char c : text.str()) {
        if (c == '\\') continue;
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (flat.empty() || flat.back() == ' ')) continue;
        flat += blank ? ' ' : c;
    }
    return flat;
}

std::string Weeks(int kind, int quantity, int first, int last, const std::string& between) {
    ExpenseItem item;
    item.quantity = static_cast<int16_t>(quantity);
    item.firstWeek = static_cast<int16_t>(first);
    item.lastWeek = static_cast<int16_t>(last);
    item.amount = 1000;
    std::vector<int> rows;
    EXPECT_TRUE(ItemPaymentWeeks(kind, item, 52, rows));
    std::string text;
    for (int row : rows) text += (text.empty() ? "" : between) + std::to_string(row);
    return text;
}

TEST(PaymentWeeksDocs, TheExamplesAreTheComputations) {
    const std::string term = Weeks(TERM, 7, 2, 30, " ");
    EXPECT_EQ(term, "2 6 11 15 20 25 29");  // the last a week before the end week
    const std::string recurring = Weeks(RECUR, 12, 1, 0, ", ");

    EXPECT_NE(Flattened("data/help/term.txt").find("7 from week 2 to 30 fall in " + term), std::string::npos);
    EXPECT_NE(Flattened("data/help/recur.txt").find("pays in weeks " + recurring.substr(0, 11)), std::string::npos)
        << recurring;
    EXPECT_NE(Flattened("data/help/in.txt").find("7 payments from week 2 to week 30 fall in weeks " + term.substr(0, 7)),
              std::string::npos);
    const std::string commas = Weeks(TERM, 7, 2, 30, ", ");
    EXPECT_NE(Flattened("doc/zbudget.1").find("from week 2 to week 30 pays in weeks 2, 6, 11, 15, 20, 25 and 29"),
              std::string::npos);
    const std::string readme = Flattened("README.md");
    EXPECT_NE(readme.find("12 payments from week 1 of a 52-week year fall in weeks " + recurring), std::string::npos)
        << recurring;
    EXPECT_NE(readme.find("7 payments from week 2 to week 30 in weeks " + commas), std::string::npos) << commas;
}

}  // namespace
}  // namespace zb
