#include "filing/delete_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filing/screen_answers.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/registry.h"
#include "support/headless.h"
#include "user/identification.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

struct DeleteTest : ::testing::Test {
    Headless h;
    std::vector<std::string> pages;
    DeleteTest() {
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"AAA1990A", "ABC2027A", "ZZZ1990Z"}));
        h.WriteBytes("BUDGETS/ABC2027A.BGT", {1, 2, 3});
        h.WriteBytes("BACKUP/ABC2027A.BAK", {1, 2, 3});
        h.WriteBytes("BUDGETS/ABC2027A.PAY", {'m', 'o', 'n', 't', 'h', 'l', 'y', ':', '1'});
        h.WriteBytes("BACKUP/ABC2027A.PAY", {'m', 'o', 'n', 't', 'h', 'l', 'y', ':', '1'});
        EXPECT_TRUE(ReadRegistryHeader(OnScreen()));
        budget.fileName = "ABC2027A.BGT";
        budget.yearText = " 2027";
        budget.state = 7;
        Identification id;
        id.firstName = "Ann         ";
        id.lastName = "Smith       ";
        StoreIdentification(id);
        h.atKeyWait = [this] { pages.push_back(h.Page()); };
    }
    bool Delete() {
        bool deleted = false;
        EXPECT_EQ(h.Run([&] { deleted = DeleteBudget(); }), RunEnd::Returned);
        return deleted;
    }
    std::vector<std::string> Names() {
        ReadRegistryHeader(OnScreen());
        return ReadRegistryEntries(OnScreen());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(h.File(name)); }
    static std::string RowOf(const std::string& page, int row) {
        size_t at = 0;
        for (int r = 1; r < row; ++r) at = page.find('\n', at) + 1;
        return TrimRight(page.substr(at, page.find('\n', at) - at));
    }
};

TEST_F(DeleteTest, TwoConfirmationsScrubTheRegistryAndDeleteBothFiles) {
    h.Press("y Down q d x");
    EXPECT_TRUE(Delete());
    // The question has 54 characters, so it starts at column 41 - 27 = 14.
    const std::string question = "Do you want to delete Ann Smith's 2027 budget? (Y/N): ";
    ASSERT_EQ(question.size(), 54u);
    EXPECT_EQ(RowOf(pages[0], 10), std::string(13, ' ') + TrimRight(question));
    EXPECT_EQ(RowOf(pages[0], 1), std::string(29, ' ') + " File ABC2027A.BGT");
    EXPECT_EQ(RowOf(pages[1], 12).substr(13), "PRESS <W> TO WITHDRAW or press <D> TO DELETE THIS FILE.");
    const std::string& done = pages.back();
    EXPECT_EQ(RowOf(done, 10).substr(13), question + "Y");
    EXPECT_EQ(RowOf(done, 14).substr(13), "Scrubbing registry of reference to the file.");
    EXPECT_EQ(RowOf(done, 15).substr(13), "Deleting file BUDGETS/ABC2027A.BGT");
    EXPECT_EQ(RowOf(done, 16).substr(13), "Deleting file BACKUP/ABC2027A.BAK");
    EXPECT_EQ(RowOf(done, 17).substr(13), "File ABC2027A.BGT has been deleted.");
    EXPECT_EQ(RowOf(done, 19).substr(13), "Press any key to continue.");

    EXPECT_EQ(Names(), (std::vector<std::string>{"AAA1990A", "ZZZ1990Z"}));
    EXPECT_FALSE(Exists("BUDGETS/ABC2027A.BGT"));
    EXPECT_FALSE(Exists("BACKUP/ABC2027A.BAK"));
    EXPECT_FALSE(Exists("BUDGETS/ABC2027A.PAY")) << "the pay schedule goes with the budget";
    EXPECT_FALSE(Exists("BACKUP/ABC2027A.PAY"));
    EXPECT_TRUE(budget.fileName.empty());
    EXPECT_EQ(registry.fileCount, 2);
    EXPECT_EQ(budget.state, 7) << "the items stay in memory";
}

TEST_F(DeleteTest, NoOrWithdrawKeepsEverything) {
    for (const char* keys : {"n", "y w"}) {
        SCOPED_TRACE(keys);
        h.Press(keys);
        EXPECT_FALSE(Delete());
        EXPECT_EQ(Names().size(), 3u);
        EXPECT_TRUE(Exists("BUDGETS/ABC2027A.BGT"));
        EXPECT_TRUE(Exists("BUDGETS/ABC2027A.PAY"));
        EXPECT_EQ(budget.fileName, "ABC2027A.BGT");
    }
}

TEST_F(DeleteTest, AFileAlreadyGoneKeepsTheRegistryEntry) {
    std::filesystem::remove(h.File("BUDGETS/ABC2027A.BGT"));
    h.Press("y d x");
    EXPECT_FALSE(Delete());
    EXPECT_EQ(RowOf(pages.back(), 9).substr(13), "Unable to find file ABC2027A.BGT. Press any key to abandon.");
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_EQ(budget.fileName, "ABC2027A.BGT");
}

TEST_F(DeleteTest, TheQuestionCentresOnRowTen) {
    Identification id;
    id.firstName = "Al          ";
    id.lastName = "Bo          ";
    StoreIdentification(id);
    // A selected budget's year text begins with a blank; a budget opened new in this
    // run holds the digits as typed. Both ask the same question.
    for (const char* yearText : {" 2027", "2027"}) {
        SCOPED_TRACE(yearText);
        budget.yearText = yearText;
        pages.clear();
        h.Press("n");
        Delete();
        // 50 characters start at column 16.
        EXPECT_EQ(RowOf(pages[0], 10), std::string(15, ' ') + "Do you want to delete Al Bo's 2027 budget? (Y/N):");
    }
}

}  // namespace
}  // namespace zb
