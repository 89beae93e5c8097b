#include "store/registry_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filing/registry_screens.h"
#include "filing/screen_answers.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::Headless;
using test::RunEnd;
using Bytes = std::vector<uint8_t>;

Bytes BudgetNamed(const std::string& headerName) {
    BudgetFileImage image;
    image.header.fileName = headerName;
    image.header.year = 2027;
    return BudgetFileBytes(image);
}

// A data directory whose registry and backup are both gone, with two budgets of the
// program's and files that are no budgets of its own beside them.
struct LostRegistry : ::testing::Test {
    Headless h;
    LostRegistry() {
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
        fs::create_directories("BACKUP");
        h.WriteBytes("BUDGETS/ABC2027D.BGT", BudgetNamed("ABC2027D.BGT"));
        const std::string paydays = "monthly:5\n";
        h.WriteBytes("BUDGETS/ABC2027D.PAY", Bytes(paydays.begin(), paydays.end()));
        h.WriteBytes("BUDGETS/EXAMPLE.BGT", BudgetNamed("EXAMPLE.BGT"));
        h.WriteBytes("BUDGETS/COPY2027.BGT", BudgetNamed("ABC2027D.BGT"));  // names another file
        h.WriteBytes("BUDGETS/NOTAG.BGT", Bytes(120, ' '));
        h.WriteBytes("BUDGETS/ABC2026A.BAK", BudgetNamed("ABC2026A.BGT"));
        h.WriteBytes("BUDGETS/TOOLONGNM.BGT", BudgetNamed("TOOLONGNM.BGT"));
        // Its backup would be the registry's own backup.
        h.WriteBytes("BUDGETS/REGISTRY.BGT", BudgetNamed("REGISTRY.BGT"));
        // Copies of a budget set aside when it was changed elsewhere, and the conflict
        // copies sync tools make beside a file: each names the budget it was copied from.
        for (const char* copy : {"ABC2027D.CONFLICT", "ABC2027D.CONFLICT2", "ABC2027D (conflicted copy 2026-12-25).BGT",
                                 "ABC2027D.sync-conflict-20261225-120000-ABCDEFG.BGT", "ABC(1).BGT", "ABC2027D~1.BGT"}) {
            h.WriteBytes(std::string("BUDGETS/") + copy, BudgetNamed("ABC2027D.BGT"));
        }
        fs::create_directories("BUDGETS/DIR.BGT");
        fs::create_symlink(fs::absolute("BUDGETS/ABC2027D.BGT"), "BUDGETS/LINK.BGT");
    }
};

TEST_F(LostRegistry, OnlyFilesThatNameThemselvesAreBudgets) {
    EXPECT_EQ(BudgetNamesOnDisk("BUDGETS/"), (std::vector<std::string>{"ABC2027D", "EXAMPLE"}));
    EXPECT_TRUE(HoldsUsersBudget({"EXAMPLE", "ABC2027D"}));
    EXPECT_FALSE(HoldsUsersBudget({"EXAMPLE"}));
    EXPECT_FALSE(HoldsUsersBudget({}));
}

TEST_F(LostRegistry, RecoveryRebuildsTheListAndSaysHowMany) {
    const auto before = h.ReadBytes("BUDGETS/ABC2027D.BGT");
    h.Press("Enter");
    std::string page;
    h.atKeyWait = [&] { page = h.Page(); };
    bool restored = false;
    EXPECT_EQ(h.Run([&] { restored = RecoverRegistry(); }), RunEnd::Returned);
    EXPECT_TRUE(restored);
    EXPECT_FALSE(run.quitRequested);
    EXPECT_NE(page.find("The registry is rebuilt: 2 budgets recovered."), std::string::npos)
        << page;

    registry.fileCount = 0;
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_EQ(registry.fileCount, 2);
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), (std::vector<std::string>{"ABC2027D", "EXAMPLE "}));
    EXPECT_LT(registry.header[kSettingsByteOffset], 128) << "read as the default settings";
    EXPECT_EQ(h.ReadBytes("BACKUP/REGISTRY.BAK"), h.ReadBytes("REGISTRY.BGT"));
    // Nothing else was touched.
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), before);
    for (const char* kept : {"BUDGETS/ABC2027D.PAY", "BUDGETS/COPY2027.BGT", "BUDGETS/NOTAG.BGT", "BUDGETS/ABC2026A.BAK",
                             "BUDGETS/TOOLONGNM.BGT", "BUDGETS/DIR.BGT", "BUDGETS/LINK.BGT"}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }
}

TEST_F(LostRegistry, ARegistryThatCannotBeReadIsNotCalledMissingNorRebuiltOver) {
    fs::create_directory("REGISTRY.BGT");
    h.Press("Enter");
    EXPECT_EQ(h.Run(RecoverRegistry), RunEnd::Returned);
    EXPECT_EQ(TrimRight(h.Text(2, 49, 32)), ":- Cannot read it!");
    EXPECT_TRUE(run.quitRequested);
    EXPECT_TRUE(fs::is_directory("REGISTRY.BGT"));
    EXPECT_FALSE(fs::exists("BACKUP/REGISTRY.BAK"));
    EXPECT_NE(h.Page().find("Move away the REGISTRY.BGT that cannot be read"), std::string::npos) << h.Page();
}

}  // namespace
}  // namespace zb
