#include "budgets/new_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "budgets/select_budget.h"
#include "dates/system_date.h"
#include "edit/editor.h"
#include "filing/screen_answers.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "user/identification.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

struct NewBudgetTest : ::testing::Test {
    Headless h;
    std::vector<std::string> rows10, rows12, bottom;
    NewBudgetTest() {
        systemDateState.dateConfirmed = true;
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
        std::filesystem::create_directories(h.File("BUDGETS"));
        std::filesystem::create_directories(h.File("BACKUP"));
        h.atKeyWait = [this] {
            rows10.push_back(TrimRight(h.Row(10)));
            rows12.push_back(TrimRight(h.Row(12)));
            bottom.push_back(TrimRight(h.Row(25)));
        };
    }
    void Install(const std::vector<std::string>& names) {
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes(names));
        ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    }
    NewBudgetResult Run() {
        NewBudgetResult result = NewBudgetResult::Opened;
        EXPECT_EQ(h.Run([&] { result = NewBudget(); }), RunEnd::Returned);
        return result;
    }
    std::vector<std::string> Names() {
        ReadRegistryHeader(OnScreen());
        return ReadRegistryEntries(OnScreen());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(h.File(name)); }
    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(NewBudgetTest, RefusesIncompleteAndDuplicateNamesThenFilesTheNewBudget) {
    Install({"ZZZ1990Z", "ABC2027D"});  // ABC2027D has no file: still a duplicate
    budget.isSample = true;         // the sample was open before
    h.Type("2027");
    h.Press("Enter");
    h.Type("abc1");  // the digit is refused by the letter mask
    h.Press("Enter x End");
    h.Type("d");
    h.Press("Enter n Enter y x End");  // N edits again; then the duplicate notice
    h.Type("e");
    h.Press("Enter y");
    h.Type("Smith");
    h.Press("Enter");
    h.Type("Ann");
    h.Press("F5");
    EXPECT_EQ(Run(), NewBudgetResult::Opened);

    EXPECT_TRUE(Contains(rows12, "Filename \"ABC2027 .BGT\" is incomplete: please try again."));
    EXPECT_TRUE(Contains(rows10, "Press any key to continue."));
    EXPECT_TRUE(Contains(rows12, "\"ABC2027D.BGT\" is a duplicate filename: please try another name."));
    EXPECT_TRUE(Contains(rows10, "Is this OK? (Y/N):"));

    EXPECT_EQ(budget.fileName, "ABC2027E.BGT");
    EXPECT_FALSE(budget.isSample);
    EXPECT_EQ(budget.state, kStateSavedEmpty);
    EXPECT_EQ(budget.year, 2027);
    EXPECT_EQ(budget.weeks, 52);
    const auto bytes = h.ReadBytes("BUDGETS/ABC2027E.BGT");
    ASSERT_EQ(bytes.size(), 120u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "ABC2027E.BGT");
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 24), "VELv3.03");
    EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 36), "Smith       ");
    EXPECT_EQ(h.ReadBytes("BACKUP/ABC2027E.BAK"), bytes);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ZZZ1990Z", "ABC2027D", "ABC2027E"}));
    EXPECT_EQ(h.ReadBytes("BACKUP/REGISTRY.BAK"), h.ReadBytes("REGISTRY.BGT"));
}

TEST_F(NewBudgetTest, AFileOnDiskMakesANameADuplicateListedOrNot) {
    struct Case {
        std::vector<std::string> listed;
        std::string planted;
    } cases[] = {
        {{"ZZZ1990Z"}, "BUDGETS/ABC2027D.BGT"},
        {{"ZZZ1990Z"}, "BACKUP/ABC2027D.BAK"},
        {{}, "BUDGETS/ABC2027D.BGT"},  // an empty registry checks the disk too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        Install(c.listed);
        h.WriteBytes(c.planted, {'m', 'i', 'n', 'e'});
        rows12.clear();
        h.Press("2 0 2 7 Enter a b c d Enter y x F5");
        EXPECT_EQ(Run(), NewBudgetResult::Withdrawn);
        EXPECT_TRUE(Contains(rows12, "\"ABC2027D.BGT\" is a duplicate filename: please try another name."));
        EXPECT_EQ(h.ReadBytes(c.planted), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
        EXPECT_EQ(Names(), c.listed);
        std::filesystem::remove(h.File(c.planted));
    }
}

TEST_F(NewBudgetTest, ABudgetTheRegistryCannotListIsNotKept) {
    Install({"ZZZ1990Z"});
    const auto registryBefore = h.ReadBytes("REGISTRY.BGT");
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "REGISTRY.BGT";
    h.Press("2 0 2 7 Enter a b c d Enter y S m i t h Enter A n n F5 i Enter");
    EXPECT_EQ(Run(), NewBudgetResult::Withdrawn);
    fileFaults = {};
    EXPECT_TRUE(Contains(bottom, "ABC2027D.BGT could not be listed in the registry: not kept. Press any key."));
    EXPECT_FALSE(Exists("BUDGETS/ABC2027D.BGT"));
    EXPECT_FALSE(Exists("BACKUP/ABC2027D.BAK"));
    EXPECT_TRUE(budget.fileName.empty());
    EXPECT_EQ(budget.state, kStateNone);
    EXPECT_EQ(h.ReadBytes("REGISTRY.BGT"), registryBefore);
}

TEST_F(NewBudgetTest, WithdrawingLeavesNothingBehind) {
    Install({"ZZZ1990Z"});
    struct Case {
        const char* name;
        const char* keys;
    } cases[] = {
        {"F5 at the year", "F5"},
        {"F5 at the name", "2 0 2 7 Enter F5"},
        {"F3 in the form", "2 0 2 7 Enter a b c d Enter y S m i t h F3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Press(c.keys);
        EXPECT_EQ(Run(), NewBudgetResult::Withdrawn);
        EXPECT_TRUE(budget.fileName.empty());
        EXPECT_TRUE(std::filesystem::is_empty(h.File("BUDGETS")));
        EXPECT_EQ(Names(), std::vector<std::string>{"ZZZ1990Z"});
    }
}

TEST_F(NewBudgetTest, AnEmptyRegistryTakesTheFirstBudget) {
    Install({});
    h.Press("1 9 9 0 Enter a b c d Enter y S m i t h Enter A n n F5");
    EXPECT_EQ(Run(), NewBudgetResult::Opened);
    EXPECT_EQ(Names(), std::vector<std::string>{"ABC1990D"});
    EXPECT_TRUE(Exists("BUDGETS/ABC1990D.BGT"));
}

TEST_F(NewBudgetTest, AMissingRegistryOffersRetryOrWithdraw) {
    Install({"ZZZ1990Z"});
    std::filesystem::remove(h.File("REGISTRY.BGT"));
    h.Press("2 0 2 7 Enter a b c d Enter y q w");
    EXPECT_EQ(Run(), NewBudgetResult::Withdrawn);
    EXPECT_TRUE(Contains(bottom, "Unable to access REGISTRY.BGT.   <R>:Retry    <W>:Withdraw"));
    EXPECT_FALSE(Exists("BUDGETS/ABC2027D.BGT"));
}

TEST_F(NewBudgetTest, AFailedFirstWriteCreatesNoRegistryEntry) {
    Install({"ZZZ1990Z"});
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "BUDGETS/";
    h.Press("2 0 2 7 Enter a b c d Enter y S m i t h Enter A n n F5 i");
    EXPECT_EQ(Run(), NewBudgetResult::Withdrawn);
    EXPECT_TRUE(Contains(bottom, "Unable to write BUDGETS/ABC2027D.BGT.  <R> Retry   <I> Ignore   <Q> Quit"));
    fileFaults = FileFaults{};
    EXPECT_EQ(Names(), std::vector<std::string>{"ZZZ1990Z"});
    EXPECT_TRUE(budget.fileName.empty());
}

}  // namespace
}  // namespace zb
