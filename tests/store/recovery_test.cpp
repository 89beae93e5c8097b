#include "store/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filing/kept_changes.h"
#include "model/model.h"
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using Bytes = std::vector<uint8_t>;

// A budget file with one recurring item of the given amount.
Bytes BudgetWithRent(const std::string& fileName, float amount) {
    BudgetFileImage image;
    image.header.fileName = fileName;
    image.header.state = kStateSavedWithItems;
    image.header.year = 2027;
    image.identification.fill(' ');
    image.items.push_back({"Rent", 12, 1, 0, amount, 'R'});
    return BudgetFileBytes(image);
}

struct RecoveryTest : ::testing::Test {
    Headless h;
    ~RecoveryTest() override { unsetenv("ZBUDGET_MACHINE"); }
    RecoveryTest() {
        setenv("ZBUDGET_MACHINE", "laptop-a", 1);
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        h.WriteBytes("BUDGETS/ABC2027D.BGT", BudgetWithRent("ABC2027D.BGT", 100000.0f));
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"EXAMPLE", "ABC2027D"}));
    }
    // Opens the budget and changes the rent, as the item form would.
    void OpenAndChange(const std::string& fileName = "ABC2027D.BGT") {
        h.Run([&] { LoadBudget(fileName); });
        budget.fileName = fileName;
        ItemAt(RECUR, 1).amount = 150000.0f;
        MarkBudgetChanged();
    }
};

TEST_F(RecoveryTest, ChangesAreKeptInTheBudgetFileLayoutBesideTheBudget) {
    OpenAndChange();
    ASSERT_TRUE(KeepUnsavedChanges());
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetWithRent("ABC2027D.BGT", 100000.0f))
        << "the budget file is not touched";
    const KeptChanges kept = ReadKeptChanges(h.ReadBytes("BUDGETS/ABC2027D.REC"));
    EXPECT_EQ(kept.budgetBytes, BudgetWithRent("ABC2027D.BGT", 150000.0f)) << "the file a save would have written";
    EXPECT_TRUE(kept.marked);
    EXPECT_EQ(kept.machine, "laptop-a") << "the machine that kept them";
    EXPECT_TRUE(SameContents(kept.madeFrom, SignatureOfBytes(BudgetWithRent("ABC2027D.BGT", 100000.0f), 0)))
        << "and what the budget file held when the changes began";
    EXPECT_EQ(KeptChangesBytes(kept), h.ReadBytes("BUDGETS/ABC2027D.REC"));
}

TEST_F(RecoveryTest, NothingIsKeptWithoutChangesOfABudgetOnFile) {
    struct Case {
        const char* what;
        int16_t state;
        std::string fileName;
    } cases[] = {
        {"no change since the last save", kStateSavedWithItems, "ABC2027D.BGT"},
        {"a new budget whose file was never written", kStateNew + kStateChanged, "ABC2027D.BGT"},
        {"the sample, put back at every end", kStateSavedWithItems + kStateChanged, "EXAMPLE.BGT"},
        {"no budget open", kStateNone, ""},
    };
    h.WriteBytes("BUDGETS/EXAMPLE.BGT", BudgetWithRent("EXAMPLE.BGT", 100000.0f));
    for (const Case& c : cases) {
        if (!c.fileName.empty()) OpenAndChange(c.fileName);
        budget.state = c.state;
        EXPECT_FALSE(KeepUnsavedChanges()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/ABC2027D.REC"))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/EXAMPLE.REC"))) << c.what;
        test::ResetModuleStates();
        run.budgetDirectory = "BUDGETS/";
    }
}

// A restore that cannot be written asks again; given up, the kept changes wait for the
// next start, and the budget file is as it was. Unasked, the restore says so as a value.
TEST_F(RecoveryTest, ARestoreThatCannotBeWrittenAsksOrWaitsForTheNextStart) {
    const Bytes before = h.ReadBytes("BUDGETS/ABC2027D.BGT");
    const Bytes kept = BudgetWithRent("ABC2027D.BGT", 150000.0f);
    struct Case {
        const char* keys;
        int failures;  // writes of the budget file that fail (-1: all)
        bool restored;
    } cases[] = {{"y r", 1, true}, {"y i", -1, false}};
    for (const Case& c : cases) {
        h.WriteBytes("BUDGETS/ABC2027D.BGT", before);
        h.WriteBytes("BUDGETS/ABC2027D.REC", kept);
        fileFaults = {};
        fileFaults.failWrites = c.failures;
        fileFaults.pathContains = "ABC2027D.BGT";
        h.Press(c.keys);
        std::vector<std::string> bottom;
        h.atKeyWait = [&] { bottom.push_back(TrimRight(h.Row(25))); };
        ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned) << c.keys;
        ASSERT_EQ(bottom.size(), 2u) << c.keys;
        EXPECT_EQ(bottom[1], "Unable to restore BUDGETS/ABC2027D.BGT.  <R> Retry   <I> Ignore   <Q> Quit") << c.keys;
        EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), c.restored ? kept : before) << c.keys;
        EXPECT_EQ(std::filesystem::exists(h.File("BUDGETS/ABC2027D.REC")), !c.restored) << c.keys;
    }
    fileFaults = {};
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "ABC2027D.BGT";
    const std::optional<KeptFile> file = ExamineKeptFile("ABC2027D.REC", {"EXAMPLE", "ABC2027D"});
    ASSERT_TRUE(file.has_value());
    int waits = 0;
    h.atKeyWait = [&] { ++waits; };
    ASSERT_EQ(h.Run([&] { EXPECT_FALSE(RestoreKeptFile(*file, NoOneAsked())); }), RunEnd::Returned);
    EXPECT_EQ(waits, 0);
    fileFaults = {};
    EXPECT_TRUE(std::filesystem::exists(h.File("BUDGETS/ABC2027D.REC")));
}

TEST(KeptChangesQuestion, NamesTheBudgetAndWhenItsChangesWereKept) {
    EXPECT_EQ(KeptChangesQuestion("ABC2027D", {2026, 12, 4, 9, 5}),
              "Unsaved changes to ABC2027D from 12-04-2026 09:05 were kept. Restore them? (Y/N)");
}

// Yes puts the kept changes in place of the budget file; No renames them out of the way
// for one more run.
TEST_F(RecoveryTest, StartUpOffersTheKeptChangesBack) {
    setenv("TZ", "UTC", 1);
    tzset();
    const Bytes kept = BudgetWithRent("ABC2027D.BGT", 150000.0f);
    for (const char* answer : {"y", "n"}) {
        h.WriteBytes("BUDGETS/ABC2027D.REC", kept);
        const timespec times[2] = {{1798074000, 0}, {1798074000, 0}};  // 12-24-2026 01:00 UTC
        ASSERT_EQ(utimensat(AT_FDCWD, "BUDGETS/ABC2027D.REC", times, 0), 0);
        h.Press(answer);
        std::string told, asked;
        h.atKeyWait = [&] {
            told = h.Row(11);
            asked = h.Row(12);
        };
        ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned) << answer;
        EXPECT_EQ(told, "          Unsaved changes to ABC2027D from 12-24-2026 01:00 were kept.          ");
        EXPECT_EQ(asked.substr(0, 50), "                              Restore them? (Y/N) ");
        EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/ABC2027D.REC")));
        EXPECT_EQ(h.Row(11), std::string(80, ' ')) << "the question is taken away";
    }
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), kept) << "Y restored";
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.DECLINED"), kept) << "N kept them out of the way";

    // The next start asks nothing and keeps the declined file: it is the user's until the
    // user removes it, and one declined later is set aside beside it.
    h.atKeyWait = nullptr;
    h.pagesAtWaits.clear();
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_TRUE(h.pagesAtWaits.empty());
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.DECLINED"), kept);
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), kept);
    const Bytes later = BudgetWithRent("ABC2027D.BGT", 170000.0f);
    h.WriteBytes("BUDGETS/ABC2027D.REC", later);
    h.Press("n");
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.DECLINED"), kept);
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.2.DECLINED"), later);
}

// A kept file is offered only when it is a plain file of a listed budget that reads as
// a save writes it; any other is set aside with a notice and the budget file stays.
TEST_F(RecoveryTest, KeptFilesThatCannotBeTrustedAreSetAsideUntouched) {
    const Bytes budgetFile = h.ReadBytes("BUDGETS/ABC2027D.BGT");
    const Bytes kept = BudgetWithRent("ABC2027D.BGT", 150000.0f);
    Bytes partial = kept;
    partial.push_back('x');
    Bytes wrongState = kept;
    wrongState[12] = 3;  // no items, says the header
    h.WriteBytes("elsewhere.bgt", kept);
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> make;
        std::string why;
    } cases[] = {
        {"a link", "ABC2027D",
         [&](const std::string& path) { std::filesystem::create_symlink(h.File("elsewhere.bgt"), h.File(path)); },
         "BUDGETS/ABC2027D.REC is a link."},
        {"an unlisted budget", "XYZ2027A", [&](const std::string& path) { h.WriteBytes(path, kept); },
         "XYZ2027A is not in the registry."},
        {"cut short", "ABC2027D",
         [&](const std::string& path) { h.WriteBytes(path, Bytes(kept.begin(), kept.begin() + 60)); },
         "BUDGETS/ABC2027D.REC is damaged."},
        {"a partial record", "ABC2027D", [&](const std::string& path) { h.WriteBytes(path, partial); },
         "BUDGETS/ABC2027D.REC is damaged."},
        {"a state its items deny", "ABC2027D", [&](const std::string& path) { h.WriteBytes(path, wrongState); },
         "BUDGETS/ABC2027D.REC is damaged."},
    };
    for (const Case& c : cases) {
        const std::string path = "BUDGETS/" + c.name + ".REC";
        c.make(path);
        h.Press("y");
        std::string told, next;
        h.atKeyWait = [&] {
            told = h.Row(11);
            next = h.Row(12);
        };
        ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned) << c.what;
        EXPECT_NE(told.find("Kept changes of " + c.name + " not offered: " + c.why), std::string::npos)
            << c.what << ": " << told;
        EXPECT_NE(next.find("They are set aside as BUDGETS/" + c.name + ".DECLINED. Press any key."), std::string::npos)
            << next;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(h.File(path)))) << c.what;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(h.File("BUDGETS/" + c.name + ".DECLINED"))))
            << c.what;
        EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), budgetFile) << c.what;
        EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/XYZ2027A.BGT"))) << c.what;
        EXPECT_EQ(h.ReadBytes("elsewhere.bgt"), kept) << c.what;
        // The next start keeps the set-aside file; the user removes it (here, for the next case).
        h.atKeyWait = nullptr;
        ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(h.File("BUDGETS/" + c.name + ".DECLINED"))));
        std::filesystem::remove(h.File("BUDGETS/" + c.name + ".DECLINED"));
    }
    // Without a registry nothing can be checked: the kept file waits for a start with one.
    std::filesystem::remove(h.File("REGISTRY.BGT"));
    h.WriteBytes("BUDGETS/ABC2027D.REC", kept);
    h.pagesAtWaits.clear();
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_TRUE(h.pagesAtWaits.empty());
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.REC"), kept);
}

TEST_F(RecoveryTest, OnlyRecoveryFilesOfSafeNamesAreOffered) {
    h.WriteBytes("BUDGETS/ABC2027D.REC.BAK", BudgetWithRent("ABC2027D.BGT", 1.0f));
    h.WriteBytes("BUDGETS/TOOLONGNAME.REC", BudgetWithRent("ABC2027D.BGT", 1.0f));
    h.WriteBytes("BUDGETS/.REC", BudgetWithRent("ABC2027D.BGT", 1.0f));
    std::filesystem::create_directories(h.File("BUDGETS/DIR.REC"));
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_TRUE(h.pagesAtWaits.empty());
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetWithRent("ABC2027D.BGT", 100000.0f));
}

// Kept changes restored over a budget file that changed since they began (a sync tool
// brought the other machine's version): that version is kept as NAME.CONFLICT first,
// and the offer says so.
TEST_F(RecoveryTest, ARestoreOverABudgetChangedElsewhereKeepsThatVersion) {
    OpenAndChange();
    ASSERT_TRUE(KeepUnsavedChanges());
    const Bytes theirs = BudgetWithRent("ABC2027D.BGT", 120000.0f);
    h.WriteBytes("BUDGETS/ABC2027D.BGT", theirs);
    h.Press("y");
    std::string middle;
    h.atKeyWait = [&] { middle = h.Row(12); };
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_NE(middle.find("ABC2027D changed since: restoring keeps that one as BUDGETS/ABC2027D.CONFLICT."),
              std::string::npos)
        << middle;
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetWithRent("ABC2027D.BGT", 150000.0f));
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.CONFLICT"), theirs);
    EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/ABC2027D.REC")));

    // Over the budget as it was, the offer is the plain one and nothing is set aside.
    std::filesystem::remove(h.File("BUDGETS/ABC2027D.CONFLICT"));
    SetLoadedFileName("");
    OpenAndChange();
    ASSERT_TRUE(KeepUnsavedChanges());
    h.Press("y");
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_EQ(middle.substr(0, 50), "                              Restore them? (Y/N) ");
    EXPECT_FALSE(std::filesystem::exists(h.File("BUDGETS/ABC2027D.CONFLICT")));
}

// Kept changes belong to the machine that kept them: another machine sharing the data
// directory neither offers them nor is stopped by them, and leaves them where they are.
TEST_F(RecoveryTest, AnotherMachinesKeptChangesAreLeftForIt) {
    OpenAndChange();
    ASSERT_TRUE(KeepUnsavedChanges());
    const Bytes kept = h.ReadBytes("BUDGETS/ABC2027D.REC");
    EXPECT_TRUE(KeptChangesWaitHere("ABC2027D.BGT"));
    setenv("ZBUDGET_MACHINE", "laptop-b", 1);
    EXPECT_FALSE(KeptChangesWaitHere("ABC2027D.BGT"));
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    EXPECT_TRUE(h.pagesAtWaits.empty()) << "nothing asked";
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.REC"), kept);
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetWithRent("ABC2027D.BGT", 100000.0f));
    // A kept file without a machine (an older one) is this machine's.
    h.WriteBytes("BUDGETS/ABC2027D.REC", ReadKeptChanges(kept).budgetBytes);
    EXPECT_TRUE(KeptChangesWaitHere("ABC2027D.BGT"));
}

// Both machines kept changes of one budget and the sync tool kept one under the name and
// the other beside it: each machine is offered its own, wherever it is.
TEST_F(RecoveryTest, OwnKeptChangesAreOfferedFromTheSyncToolsCopyToo) {
    OpenAndChange();
    ASSERT_TRUE(KeepUnsavedChanges());
    const std::string copy = "BUDGETS/ABC2027D.sync-conflict-20270102-101010-MACHINE.REC";
    std::filesystem::rename(h.File("BUDGETS/ABC2027D.REC"), h.File(copy));
    KeptChanges theirs = ReadKeptChanges(h.ReadBytes(copy));
    theirs.machine = "laptop-b";
    theirs.budgetBytes = BudgetWithRent("ABC2027D.BGT", 170000.0f);
    h.WriteBytes("BUDGETS/ABC2027D.REC", KeptChangesBytes(theirs));
    EXPECT_TRUE(KeptChangesWaitHere("ABC2027D.BGT")) << "this machine's copy waits";
    h.Press("y");
    ASSERT_EQ(h.Run(OfferKeptChanges), RunEnd::Returned);
    size_t offers = 0;
    for (const std::string& page : h.pagesAtWaits) offers += page.find("Restore them? (Y/N)") != std::string::npos;
    EXPECT_EQ(offers, 1u) << "asked once, for this machine's";
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetWithRent("ABC2027D.BGT", 150000.0f));
    EXPECT_FALSE(std::filesystem::exists(h.File(copy)));
    EXPECT_EQ(h.ReadBytes("BUDGETS/ABC2027D.REC"), KeptChangesBytes(theirs)) << "the other machine's, left for it";
    EXPECT_FALSE(KeptChangesWaitHere("ABC2027D.BGT"));
}

}  // namespace
}  // namespace zb
