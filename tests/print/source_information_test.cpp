#include <gtest/gtest.h>

#include "model/model.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"

namespace zb {
namespace {

using test::Headless;
using test::TestItem;

std::vector<TestItem> Items(int recurring, int term) {
    std::vector<TestItem> items;
    for (int i = 0; i < recurring; ++i) items.push_back({RECUR, "Rec " + std::to_string(100 + i), 12, 1, 0, 500.0f});
    for (int i = 0; i < term; ++i) items.push_back({TERM, "Term " + std::to_string(100 + i), 4, 2, 20, 700.0f});
    return items;
}

// Item lines of a page per kind: recurring lines have their number in columns 19 to 22.
std::pair<int, int> ItemLines(const test::PrintedPage& page) {
    int recurring = 0, term = 0;
    for (const std::string& line : page) {
        recurring += line.find("   Rec ") == 22;
        term += line.find("   Term ") == 18;
    }
    return {recurring, term};
}

TEST(SourceInformation, Pagination) {
    struct Case {
        int recurring, term;
        std::vector<std::pair<int, int>> pages;  // item lines of each kind per page
    };
    const std::vector<Case> cases = {
        {43, 0, {{43, 0}}},
        {44, 0, {{22, 0}, {22, 0}}},
        {89, 0, {{30, 0}, {30, 0}, {29, 0}}},
        {134, 0, {{33, 0}, {33, 0}, {33, 0}, {33, 0}, {2, 0}}},
        {10, 30, {{10, 0}, {0, 30}}},  // 11 + 31 > 40: the term items start a new page
        {10, 29, {{10, 0}, {0, 29}}},  // 11 + 30 > 40
        {9, 29, {{9, 29}}},            // 10 + 30 = 40: one page
        {0, 5, {{0, 5}}},              // term items only start with the page header
        {5, 44, {{5, 0}, {0, 22}, {0, 22}}},
    };
    for (const Case& c : cases) {
        Headless h;
        test::OpenTestBudget(2027, Items(c.recurring, c.term));
        test::PrepareTestJob(h);
        printJob.pageNumber = 3;
        h.Run([] { PrintSourceInformation(); });
        const auto pages = test::PrintedPages(test::Lpt1());
        ASSERT_EQ(pages.size(), c.pages.size()) << c.recurring << "+" << c.term;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(ItemLines(pages[p]), c.pages[p]) << c.recurring << "+" << c.term << " page " << p + 1;
            EXPECT_NE(pages[p][1].find("Page " + std::to_string(4 + p)), std::string::npos);
            EXPECT_NE(pages[p][4].find("2027 BUDGET SOURCE INFORMATION for "), std::string::npos)
                << pages[p][4];
            EXPECT_LE(pages[p].size(), 66u);
        }
        EXPECT_EQ(printJob.pageNumber, 3 + static_cast<int>(c.pages.size()));
    }
}

TEST(SourceInformation, ItemLinesAndSortedOrder) {
    Headless h;
    test::OpenTestBudget(2027, {{RECUR, "Water", 4, 6, 0, 18500.0f},
                                {RECUR, "  Bread", 52, 1, 0, 350.0f},
                                {TERM, "Loan", 12, 0, 30, 38950.0f},
                                {TERM, "Camp", 2, 22, 0, 35000.0f}});
    test::PrepareTestJob(h, 2);  // DRAFT: no emphasis sequences in the lines
    h.Run([] { PrintSourceInformation(); });
    const auto pages = test::PrintedPages(test::Lpt1());
    ASSERT_EQ(pages.size(), 1u);
    const test::PrintedPage& page = pages[0];
    EXPECT_EQ(page[6], std::string(30, ' ') + "RECURRING EXPENSE ITEMS:" + std::string(11, ' '));
    EXPECT_EQ(page[7], std::string(18, ' ') + " ITEM  PURPOSE       PMTS/YR  1stWK     AMOUNT");
    EXPECT_EQ(page[8], std::string(18, ' ') + "   1   Bread            52      1         3.50");
    EXPECT_EQ(page[9], std::string(18, ' ') + "   2   Water             4      6       185.00");
    EXPECT_EQ(page[12], std::string(14, ' ') + " ITEM  PURPOSE       PMTS/YR  1stWK  LastWK    AMOUNT");
    EXPECT_EQ(page[13], std::string(14, ' ') + "   1   Camp              2     22              350.00");
    EXPECT_EQ(page[14], std::string(14, ' ') + "   2   Loan             12            30       389.50");
}

}  // namespace
}  // namespace zb
