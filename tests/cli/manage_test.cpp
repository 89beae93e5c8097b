// copy, delete and rename on a data directory made from the templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_support.h"
#include "platform/system/files.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Outcome;

std::string Column(const std::string& csv, size_t column, const std::string& name) {
    size_t at = csv.find("\r\n" + name + ",");
    if (at == std::string::npos) return "(no " + name + ")";
    std::string line = csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
    for (size_t i = 0; i < column; ++i) line = line.substr(line.find(',') + 1);
    return line.substr(0, line.find(','));
}

// Next year's budget from this one: the same items and owner, the new year and owner's
// name, filed with its backup and listed, and the source untouched.
TEST(Manage, CopyMakesNextYearsBudget) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const std::string items = f.Run({"export", "example"}).out;
    const auto sample = f.Bytes("data/BUDGETS/EXAMPLE.BGT");
    const Outcome copied = f.Run({"copy", "example", "jks2028a", "--year", "2028", "--owner", "Jo Ann Sample"});
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_EQ(copied.out, "Copied EXAMPLE to the new budget JKS2028A (2028, 52 weeks): 30 items.\n");
    EXPECT_EQ(f.Run({"export", "jks2028a"}).out, items);
    EXPECT_EQ(f.Bytes("data/BUDGETS/EXAMPLE.BGT"), sample);
    EXPECT_EQ(f.Bytes("data/BACKUP/JKS2028A.BAK"), f.Bytes("data/BUDGETS/JKS2028A.BGT"));
    const std::string list = f.Run({"list", "--format", "csv"}).out;
    EXPECT_EQ(Column(list, 1, "JKS2028A"), "2028");
    EXPECT_EQ(Column(list, 2, "JKS2028A"), "Jo Ann K. Sample");
    // The file names itself, as the program's files do.
    EXPECT_EQ(f.Text("data/BUDGETS/JKS2028A.BGT").substr(0, 12), "JKS2028A.BGT");
    EXPECT_NE(f.Run({"show", "jks2028a", "--week", "1"}).out.find("A CROSS-SECTION OF WEEK 1, JAN 2,"), std::string::npos);

    struct Case {
        std::vector<std::string> words;
        int status;
        std::string message;
    } cases[] = {
        {{"copy", "example"}, 2, "give the budget to copy and the new name"},
        {{"copy", "example", "jks2028a"}, 1, "a budget named JKS2028A exists"},
        {{"copy", "example", "my/name"}, 2, "one to eight letters and digits"},
        {{"copy", "example", "sample2"}, 1, "the sample's"},
        {{"copy", "nosuch", "new"}, 1, "no budget named nosuch"},
        {{"copy", "example", "new", "--year", "99"}, 2, "--year is a year"},
        {{"copy", "example", "new", "--owner", "Cher"}, 2, "--owner is the owner's first and last names"},
    };
    const auto before = f.Snapshot();
    for (const Case& c : cases) {
        const Outcome outcome = f.Run(c.words);
        EXPECT_EQ(outcome.status, c.status) << c.message << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(f.Snapshot(), before);
}

// From a 53-week year to a 52-week one, week 53 becomes week 52 with a note; an item
// the shorter year cannot hold is named and nothing is written.
TEST(Manage, CopyIntoAShorterYear) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("y92.csv", "kind,purpose,quantity,first_week,last_week,amount\n"
                       "RECUR,Paper,53,1,,2.00\nRECUR,Gift,1,53,,40\nTERM,Loan,4,20,53,100\n");
    ASSERT_EQ(f.Run({"import", "abc1992", "y92.csv", "--year", "1992", "--owner", "Al Bo"}).status, 0);
    const Outcome copied = f.Run({"copy", "abc1992", "abc1993", "--year", "1993"});
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_NE(copied.out.find("(1993, 52 weeks): 3 items"), std::string::npos) << copied.out;
    EXPECT_NE(copied.err.find("recurring item Paper: the number of payments 53 is now 52"), std::string::npos) << copied.err;
    EXPECT_NE(copied.err.find("recurring item Gift: the week of the first payment 53 is now 52"), std::string::npos);
    EXPECT_NE(copied.err.find("term item Loan: the last week 53 is now 52"), std::string::npos);
    EXPECT_EQ(f.Run({"export", "abc1993"}).out,
              "kind,purpose,quantity,first_week,last_week,amount\r\nRECUR,Gift,1,52,,40.00\r\n"
              "RECUR,Paper,52,1,,2.00\r\nTERM,Loan,4,20,52,100.00\r\n");

    f.Write("tight.csv", "kind,purpose,quantity,first_week,last_week,amount\nTERM,Weekly,14,40,53,5\n");
    ASSERT_EQ(f.Run({"import", "tight92", "tight.csv", "--year", "1992", "--owner", "Al Bo"}).status, 0);
    const auto before = f.Snapshot();
    const Outcome refused = f.Run({"copy", "tight92", "tight93", "--year", "1993"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("term item Weekly:"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing was written"), std::string::npos) << refused.err;
    EXPECT_EQ(f.Snapshot(), before);
}

TEST(Manage, RenameAndDelete) {
    CliFixture f;
    REQUIRE_BINARY(f);
    ASSERT_EQ(f.Run({"copy", "example", "first"}).status, 0);
    ASSERT_EQ(f.Run({"copy", "example", "second"}).status, 0);
    const std::string items = f.Run({"export", "first"}).out;
    const Outcome renamed = f.Run({"rename", "First", "middle"});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(renamed.out, "Renamed the budget FIRST to MIDDLE.\n");
    // In its place in the registry, with its file and backup under the new name only.
    EXPECT_EQ(f.Run({"list", "--names"}).out, "EXAMPLE\nMIDDLE\nSECOND\n");
    EXPECT_EQ(f.Run({"export", "middle"}).out, items);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/FIRST.BGT"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BACKUP/FIRST.BAK"));
    EXPECT_TRUE(std::filesystem::exists(f.h.dir / "data/BACKUP/MIDDLE.BAK"));
    EXPECT_EQ(f.Text("data/BUDGETS/MIDDLE.BGT").substr(0, 12), "MIDDLE.BGT  ");
    EXPECT_EQ(f.Bytes("data/REGISTRY.BGT"), f.Bytes("data/BACKUP/REGISTRY.BAK"));

    const Outcome deleted = f.Run({"delete", "middle", "--yes"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(f.Run({"list", "--names"}).out, "EXAMPLE\nSECOND\n");
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/MIDDLE.BGT"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BACKUP/MIDDLE.BAK"));
    EXPECT_EQ(f.Bytes("data/REGISTRY.BGT"), f.Bytes("data/BACKUP/REGISTRY.BAK"));

    struct Case {
        std::vector<std::string> words;
        int status;
        std::string message;
    } cases[] = {
        {{"delete", "second"}, 2, "give --yes"},
        {{"delete", "example", "--yes"}, 1, "the sample budget is never deleted"},
        {{"delete", "nosuch", "--yes"}, 1, "no budget named NOSUCH"},
        {{"rename", "example", "other"}, 1, "the sample budget keeps its name"},
        {{"rename", "second", "example2"}, 1, "the sample's"},
        {{"rename", "second", "second"}, 2, "the new name is the budget's name"},
        {{"rename", "second"}, 2, "give the budget's name and its new name"},
    };
    f.Write("data/BUDGETS/STRAY.BGT", "not listed");
    const auto before = f.Snapshot();
    for (const Case& c : cases) {
        const Outcome outcome = f.Run(c.words);
        EXPECT_EQ(outcome.status, c.status) << c.message << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    const Outcome stray = f.Run({"rename", "second", "stray"});
    EXPECT_EQ(stray.status, 1);
    EXPECT_NE(stray.err.find("exists but is not in the registry"), std::string::npos) << stray.err;
    EXPECT_EQ(f.Snapshot(), before);

    // Changes kept from an interrupted run are settled before the budget changes.
    f.Write("data/BUDGETS/SECOND.REC", "kept");
    EXPECT_NE(f.Run({"delete", "second", "--yes"}).err.find("kept from an interrupted run"), std::string::npos);
    EXPECT_NE(f.Run({"rename", "second", "third"}).err.find("kept from an interrupted run"), std::string::npos);
    std::filesystem::remove(f.h.dir / "data/BUDGETS/SECOND.REC");
    // So are those kept under a name a new budget would take.
    f.Write("data/BUDGETS/THIRD.REC", "kept");
    f.Write("items.csv", f.Run({"export", "second"}).out);
    const auto waiting = f.Snapshot();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"copy", "second", "third"}, {"rename", "second", "third"},
          {"import", "third", "items.csv", "--year", "2027", "--owner", "A B"}}) {
        const Outcome refused = f.Run(words);
        EXPECT_EQ(refused.status, 1) << words[0];
        EXPECT_NE(refused.err.find("unsaved changes to THIRD kept from an interrupted run wait in BUDGETS/THIRD.REC"),
                  std::string::npos)
            << words[0] << ": " << refused.err;
    }
    EXPECT_EQ(f.Snapshot(), waiting);
    std::filesystem::remove(f.h.dir / "data/BUDGETS/THIRD.REC");

    // Nothing changes while the program holds the data directory's lock.
    const auto held = f.Snapshot();
    ASSERT_EQ(LockForRun((f.h.dir / "data/REGISTRY.LCK").string()), kFileOk);
    for (const std::vector<std::string>& words : {std::vector<std::string>{"delete", "second", "--yes"},
                                                  {"rename", "second", "third"}, {"copy", "second", "third"}}) {
        const Outcome refused = f.Run(words);
        EXPECT_EQ(refused.status, 1) << words[0];
        EXPECT_NE(refused.err.find("another copy of zbudget is working on these files"), std::string::npos);
    }
    EXPECT_EQ(f.Snapshot(), held);
}

// A registry that cannot be backed up stops a delete before anything is removed, and a
// rename (which backs the registry up after changing it) goes through with a warning:
// each says so in its own words and never waits for a key.
TEST(Manage, AnUnwritableRegistryBackup) {
    CliFixture f;
    REQUIRE_BINARY(f);
    ASSERT_EQ(f.Run({"copy", "example", "mine"}).status, 0);
    std::filesystem::remove(f.h.dir / "data/BACKUP/REGISTRY.BAK");
    std::filesystem::create_directory(f.h.dir / "data/BACKUP/REGISTRY.BAK");
    const auto before = f.Snapshot();
    const Outcome deleted = f.Run({"delete", "mine", "--yes"}, test::kClosedInput);
    EXPECT_EQ(deleted.status, 1);
    EXPECT_EQ(deleted.err, "zbudget delete: cannot take MINE out of the registry; nothing was deleted\n");
    EXPECT_EQ(deleted.out, "");
    EXPECT_EQ(f.Snapshot(), before);

    const Outcome renamed = f.Run({"rename", "mine", "yours"}, test::kClosedInput);
    EXPECT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(renamed.out, "Renamed the budget MINE to YOURS.\n");
    EXPECT_EQ(renamed.err, "zbudget rename: warning: cannot refresh the registry's backup BACKUP/REGISTRY.BAK; it "
                           "lists the budgets as before\n");
    EXPECT_EQ(f.Run({"list", "--names"}).out, "EXAMPLE\nYOURS\n");
    EXPECT_TRUE(std::filesystem::exists(f.h.dir / "data/BUDGETS/YOURS.BGT"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/MINE.BGT"));
}

// A delete says what it found, and never removes the last copy of a budget unseen: with
// its file gone, the backup becomes the budget file again and nothing is deleted.
TEST(Manage, DeleteSaysWhatWasThere) {
    namespace fs = std::filesystem;
    struct Case {
        std::string name;
        bool file, backup;  // what is left of the budget when it is deleted
        int status;
        std::string said;
        bool listedAfter;
    } cases[] = {
        {"BOTH", true, true, 0, "Deleted the budget BOTH: its registry entry, BUDGETS/BOTH.BGT and its backup.\n",
         false},
        {"FILE", true, false, 0, "Deleted the budget FILE: its registry entry and BUDGETS/FILE.BGT (it had no backup).\n",
         false},
        {"NONE", false, false, 0,
         "Deleted the budget NONE: its registry entry (BUDGETS/NONE.BGT and its backup were gone already).\n", false},
        {"BACKUP", false, true, 1,
         "BUDGETS/BACKUP.BGT was missing: its backup BACKUP/BACKUP.BAK, the only copy left, is BUDGETS/BACKUP.BGT "
         "again and nothing was deleted (delete BACKUP again to delete it)",
         true},
    };
    CliFixture f;
    REQUIRE_BINARY(f);
    const fs::path data = f.h.dir / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(f.Run({"copy", "example", c.name}).status, 0);
        const fs::path file = data / "BUDGETS" / (c.name + ".BGT"), backup = data / "BACKUP" / (c.name + ".BAK");
        if (!fs::exists(backup)) fs::copy_file(file, backup);
        const std::vector<uint8_t> kept = f.Bytes("data/BACKUP/" + c.name + ".BAK");
        if (!c.file) fs::remove(file);
        if (!c.backup) fs::remove(backup);
        const Outcome deleted = f.Run({"delete", c.name, "--yes"});
        EXPECT_EQ(deleted.status, c.status) << deleted.err;
        EXPECT_NE((c.status == 0 ? deleted.out : deleted.err).find(c.said), std::string::npos)
            << deleted.out << deleted.err;
        EXPECT_EQ(f.Run({"list", "--names"}).out.find(c.name + "\n") != std::string::npos, c.listedAfter);
        if (c.listedAfter) {
            EXPECT_EQ(f.Bytes("data/BUDGETS/" + c.name + ".BGT"), kept);
            EXPECT_EQ(f.Bytes("data/BACKUP/" + c.name + ".BAK"), kept);
            EXPECT_EQ(f.Run({"delete", c.name, "--yes"}).status, 0);
        }
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(backup));
    }
}

// A copy, import or deletion killed between its registry change and its file change
// leaves a budget file that the registry does not list: the next command lists it
// again (a deletion is undone, a new budget is kept) and says so once.
TEST(Manage, ABudgetFileLeftUnlistedByAKilledCommandIsListedAgain) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const auto registry = f.Bytes("data/REGISTRY.BGT");
    ASSERT_EQ(f.Run({"copy", "example", "first"}).status, 0);
    ASSERT_EQ(f.Run({"paydays", "first", "monthly:5"}).status, 0);
    const std::string items = f.Run({"export", "first"}).out;
    f.h.WriteBytes("data/REGISTRY.BGT", registry);  // the copy killed before the registry took it

    const Outcome again = f.Run({"copy", "example", "first"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("zbudget: note: FIRST was in BUDGETS/ but not in the registry: it is listed again."),
              std::string::npos)
        << again.err;
    EXPECT_NE(again.err.find("a budget named FIRST exists"), std::string::npos) << again.err;
    EXPECT_EQ(f.Run({"list", "--names"}).out, "EXAMPLE\nFIRST\n");
    EXPECT_EQ(f.Run({"export", "first"}).out, items);
    EXPECT_EQ(f.Run({"paydays", "first"}).out, "monthly:5\n") << "its paydays with it";
    EXPECT_EQ(f.Bytes("data/REGISTRY.BGT"), f.Bytes("data/BACKUP/REGISTRY.BAK"));
    EXPECT_EQ(f.Run({"delete", "first", "--yes"}).status, 0) << "the deletion knows it";
    EXPECT_EQ(f.Run({"list", "--names"}).err, "");
}

// A rename killed at any step leaves a state the next command undoes or finishes: the
// budget under one name, never both, its bytes, backup and paydays whole.
TEST(Manage, ARenameKilledOnTheWayIsUndoneOrFinished) {
    namespace fs = std::filesystem;
    CliFixture f;
    REQUIRE_BINARY(f);
    ASSERT_EQ(f.Run({"copy", "example", "first"}).status, 0);
    const auto file = f.Bytes("data/BUDGETS/FIRST.BGT"), backup = f.Bytes("data/BACKUP/FIRST.BAK");
    const auto registryBefore = f.Bytes("data/REGISTRY.BGT");
    ASSERT_EQ(f.Run({"rename", "first", "middle"}).status, 0);
    const auto renamed = f.Bytes("data/BUDGETS/MIDDLE.BGT"), renamedBackup = f.Bytes("data/BACKUP/MIDDLE.BAK");
    const auto registryAfter = f.Bytes("data/REGISTRY.BGT");
    const fs::path data = f.h.dir / "data";
    struct Case {
        const char* step;  // where the rename was killed
        bool registryChanged, oldFilesThere;
        int paydayFilesMoved;  // of the file and its backup
        std::string listed;
    } cases[] = {
        {"after the copies, before the registry", false, true, 0, "EXAMPLE\nFIRST\n"},
        {"after the registry, before the paydays moved", true, true, 0, "EXAMPLE\nMIDDLE\n"},
        {"while the paydays moved", true, true, 1, "EXAMPLE\nMIDDLE\n"},
        {"after the old files went, before the new ones were named", true, false, 2, "EXAMPLE\nMIDDLE\n"},
        {"by an older rename, which moved the paydays last", true, false, 0, "EXAMPLE\nMIDDLE\n"},
    };
    const char* paydayFiles[] = {"BUDGETS/", "BACKUP/"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        f.h.WriteBytes("data/REGISTRY.BGT", c.registryChanged ? registryAfter : registryBefore);
        f.h.WriteBytes("data/BUDGETS/MIDDLE.BGT", file);  // the copies name FIRST still
        f.h.WriteBytes("data/BACKUP/MIDDLE.BAK", backup);
        if (c.oldFilesThere) {
            f.h.WriteBytes("data/BUDGETS/FIRST.BGT", file);
            f.h.WriteBytes("data/BACKUP/FIRST.BAK", backup);
        }
        for (int i = 0; i < 2; ++i) {
            f.Write(std::string("data/") + paydayFiles[i] + (i < c.paydayFilesMoved ? "MIDDLE" : "FIRST") + ".PAY",
                    "biweekly:2027-01-08\n");
        }
        const Outcome listed = f.Run({"list", "--names"});
        EXPECT_EQ(listed.out, c.listed) << listed.err;
        const bool finished = c.registryChanged;
        EXPECT_EQ(fs::exists(data / "BUDGETS/FIRST.BGT"), !finished);
        EXPECT_EQ(fs::exists(data / "BACKUP/FIRST.BAK"), !finished);
        EXPECT_EQ(fs::exists(data / "BUDGETS/MIDDLE.BGT"), finished);
        EXPECT_EQ(fs::exists(data / "BACKUP/MIDDLE.BAK"), finished);
        if (finished) {
            EXPECT_EQ(f.Bytes("data/BUDGETS/MIDDLE.BGT"), renamed);
            EXPECT_EQ(f.Bytes("data/BACKUP/MIDDLE.BAK"), renamedBackup);
        } else {
            EXPECT_EQ(f.Bytes("data/BUDGETS/FIRST.BGT"), file);
            EXPECT_EQ(f.Bytes("data/BACKUP/FIRST.BAK"), backup);
        }
        for (const char* folder : paydayFiles) {
            const std::string kept = std::string("data/") + folder + (finished ? "MIDDLE" : "FIRST") + ".PAY";
            const std::string gone = std::string("data/") + folder + (finished ? "FIRST" : "MIDDLE") + ".PAY";
            EXPECT_EQ(f.Text(kept), "biweekly:2027-01-08\n") << kept;
            EXPECT_FALSE(fs::exists(f.h.dir / gone)) << gone;
        }
        EXPECT_EQ(f.Run({"paydays", finished ? "middle" : "first"}).out, "biweekly:2027-01-08\n");
        for (const char* left : {"BUDGETS/MIDDLE.BGT", "BACKUP/MIDDLE.BAK", "BUDGETS/MIDDLE.PAY", "BACKUP/MIDDLE.PAY"}) {
            fs::remove(data / left);
        }
    }
}

}  // namespace
}  // namespace zb
