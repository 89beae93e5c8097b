// Two machines sharing one data directory through a sync tool, played without one: two
// data directories, and between them the file operations a sync tool performs (a file
// changed on one side replaces the other side's, a deletion is carried over, a change
// beats a deletion, and of two different changes the newer wins while the other is kept
// beside it as NAME.sync-conflict-YYYYMMDD-HHMMSS-ID.EXT).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "cli/cli_support.h"
#include "platform/system/files.h"
#include "store/recovery.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::CliFixture;
using test::Outcome;
using Bytes = std::vector<uint8_t>;

struct FileState {
    Bytes bytes;
    fs::file_time_type modified;
};
using Tree = std::map<std::string, FileState>;  // path under data/ -> file

Tree Files(const CliFixture& machine) {
    Tree tree;
    const fs::path data = machine.h.dir / "data";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        // The lock file holds nothing and is never written: it syncs harmlessly.
        if (!entry.is_regular_file() || entry.path().filename() == "REGISTRY.LCK") continue;
        const std::string name = fs::relative(entry.path(), data).string();
        tree[name] = {machine.Bytes("data/" + name), fs::last_write_time(entry.path())};
    }
    return tree;
}

std::string ConflictName(const std::string& path) {
    const size_t dot = path.rfind('.');
    return path.substr(0, dot) + ".sync-conflict-20270102-101010-MACHINE" + path.substr(dot);
}

struct TwoMachines : ::testing::Test {
    CliFixture a, b;
    Tree synced;  // both sides as the last sync left them

    TwoMachines() {
        if (a.Ready()) Sync();
    }
    ~TwoMachines() override { unsetenv("ZBUDGET_MACHINE"); }

    Outcome On(CliFixture& machine, const std::vector<std::string>& words, const std::string& input = "") {
        setenv("ZBUDGET_MACHINE", &machine == &a ? "laptop-a" : "laptop-b", 1);
        return machine.Run(words, input);
    }

    void Put(CliFixture& machine, const std::string& path, const FileState& file) {
        const fs::path where = machine.h.dir / "data" / path;
        fs::create_directories(where.parent_path());
        machine.h.WriteBytes("data/" + path, file.bytes);
        fs::last_write_time(where, file.modified);
    }
    void Remove(CliFixture& machine, const std::string& path) { fs::remove(machine.h.dir / "data" / path); }

    // One round of a sync tool between the two sides.
    void Sync() {
        const Tree onA = Files(a), onB = Files(b);
        std::map<std::string, bool> paths;
        for (const Tree* tree : {static_cast<const Tree*>(&synced), &onA, &onB}) {
            for (const auto& [path, file] : *tree) paths[path] = true;
        }
        auto at = [](const Tree& tree, const std::string& path) -> std::optional<FileState> {
            const auto found = tree.find(path);
            return found == tree.end() ? std::nullopt : std::optional<FileState>(found->second);
        };
        auto same = [](const std::optional<FileState>& x, const std::optional<FileState>& y) {
            return x.has_value() == y.has_value() && (!x || x->bytes == y->bytes);
        };
        for (const auto& [path, unused] : paths) {
            const auto before = at(synced, path), fileA = at(onA, path), fileB = at(onB, path);
            const bool changedA = !same(before, fileA), changedB = !same(before, fileB);
            std::optional<FileState> result;
            if (same(fileA, fileB)) {
                continue;
            } else if (changedA && !changedB) {
                result = fileA;
            } else if (changedB && !changedA) {
                result = fileB;
            } else if (!fileA || !fileB) {
                result = fileA ? fileA : fileB;  // a change wins over a deletion
            } else {
                // Two changes: the newer stays, the other is kept beside it on both sides.
                const bool aIsNewer = fileA->modified > fileB->modified;
                result = aIsNewer ? fileA : fileB;
                Put(a, ConflictName(path), aIsNewer ? *fileB : *fileA);
                Put(b, ConflictName(path), aIsNewer ? *fileB : *fileA);
            }
            for (CliFixture* machine : {&a, &b}) {
                if (result) Put(*machine, path, *result);
                else Remove(*machine, path);
            }
        }
        synced = Files(a);
        ASSERT_EQ(Files(b).size(), synced.size());
    }

    std::string Names(CliFixture& machine) { return On(machine, {"list", "--names"}).out; }
    std::string Items(CliFixture& machine, const std::string& name) { return On(machine, {"export", name}).out; }
    void WriteCsv(const std::string& name, const std::string& purpose, const std::string& amount) {
        for (CliFixture* machine : {&a, &b}) {
            machine->Write(name, "kind,purpose,quantity,first_week,last_week,amount\nRECUR,Rent,12,1,," + amount +
                                     "\nRECUR," + purpose + ",4,2,,10.00\n");
        }
    }
    bool InData(CliFixture& machine, const std::string& path) { return fs::exists(machine.h.dir / "data" / path); }
};

// Two new budgets at once: the sync tool keeps one registry and sets the other aside;
// both budgets end listed on both machines, told once.
TEST_F(TwoMachines, TwoNewBudgetsAtOnceAreBothListed) {
    REQUIRE_BINARY(a);
    WriteCsv("k.csv", "Books", "700.00");
    ASSERT_EQ(On(a, {"import", "K1", "k.csv", "--year", "2027", "--owner", "Ann Lee"}, "").status, 0);
    ASSERT_EQ(On(b, {"import", "K2", "k.csv", "--year", "2027", "--owner", "Bo Lee"}, "").status, 0);
    Sync();
    ASSERT_TRUE(InData(a, "REGISTRY.sync-conflict-20270102-101010-MACHINE.BGT"));

    const Outcome listed = On(a, {"list", "--names"});
    EXPECT_EQ(listed.out, "EXAMPLE\nK2\nK1\n");
    EXPECT_NE(listed.err.find("K1 is listed again: two machines changed the list of budgets at once."), std::string::npos) << listed.err;
    EXPECT_FALSE(InData(a, "REGISTRY.sync-conflict-20270102-101010-MACHINE.BGT")) << "set aside";
    EXPECT_TRUE(InData(a, "BACKUP/REGISTRY.sync-conflict-20270102-101010-MACHINE.BGT"));
    EXPECT_EQ(On(a, {"list", "--names"}).err, "") << "told once";
    Sync();
    EXPECT_EQ(Names(b), "EXAMPLE\nK2\nK1\n");
    EXPECT_NE(On(b, {"import", "K1", "k.csv", "--year", "2027", "--owner", "Bo Lee"}).err.find("a budget named K1 exists"),
              std::string::npos);
}

// A change made after a deletion on the other machine is the newer work: the budget
// comes back on both, with what the change holds.
TEST_F(TwoMachines, ABudgetChangedAfterItsDeletionElsewhereComesBack) {
    REQUIRE_BINARY(a);
    WriteCsv("t1.csv", "Books", "700.00");
    WriteCsv("t1b.csv", "Games", "800.00");
    ASSERT_EQ(On(a, {"import", "T1", "t1.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    Sync();
    ASSERT_EQ(On(a, {"delete", "T1", "--yes"}).status, 0);
    ASSERT_EQ(On(b, {"import", "T1", "t1b.csv", "--replace"}).status, 0);
    const std::string changed = Items(b, "T1");
    Sync();
    const Outcome listed = On(a, {"list", "--names"});
    EXPECT_EQ(listed.out, "EXAMPLE\nT1\n");
    EXPECT_NE(listed.err.find("T1 is listed again: it was changed elsewhere after it was deleted."), std::string::npos)
        << listed.err;
    EXPECT_EQ(Items(a, "T1"), changed);
    Sync();
    EXPECT_EQ(Names(b), "EXAMPLE\nT1\n");
    EXPECT_EQ(Items(b, "T1"), changed);
}

// Both machines replace a budget at once: the version the sync tool set aside becomes a
// budget of its own on both machines, and no third copy is made.
TEST_F(TwoMachines, BothVersionsOfABudgetChangedOnBothMachinesAreListed) {
    REQUIRE_BINARY(a);
    WriteCsv("t1.csv", "Books", "700.00");
    WriteCsv("ta.csv", "Boat", "710.00");
    WriteCsv("tb.csv", "Bike", "720.00");
    ASSERT_EQ(On(a, {"import", "T1", "t1.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    Sync();
    ASSERT_EQ(On(a, {"import", "T1", "ta.csv", "--replace"}).status, 0);
    const std::string versionA = Items(a, "T1");
    ASSERT_EQ(On(b, {"import", "T1", "tb.csv", "--replace"}).status, 0);
    const std::string versionB = Items(b, "T1");
    Sync();
    const Outcome listed = On(a, {"list", "--names"});
    EXPECT_EQ(Items(a, "T1"), versionB) << "the newer change wins";
    EXPECT_EQ(listed.out, "EXAMPLE\nT1\nT1C1\n");
    EXPECT_NE(listed.err.find("T1C1 is a second version of T1 made elsewhere, from "
                              "BUDGETS/T1.sync-conflict-20270102-101010-MACHINE.BGT."),
              std::string::npos)
        << listed.err;
    EXPECT_EQ(Items(a, "T1C1"), versionA);
    const std::string shown = On(a, {"list"}).out;
    EXPECT_NE(shown.find("T1C1      2027  Ann Lee"), std::string::npos) << "year and owner kept: " << shown;
    // The other machine settles the same copy before the first one's changes reach it.
    const Outcome alsoListed = On(b, {"list", "--names"});
    EXPECT_EQ(alsoListed.out, "EXAMPLE\nT1\nT1C1\n");
    EXPECT_NE(alsoListed.err.find("T1C1 is a second version of T1 made elsewhere"), std::string::npos) << alsoListed.err;
    Sync();
    EXPECT_EQ(Names(a), "EXAMPLE\nT1\nT1C1\n");
    EXPECT_EQ(Names(b), "EXAMPLE\nT1\nT1C1\n");
    EXPECT_EQ(Items(b, "T1C1"), versionA);
    EXPECT_FALSE(InData(b, "BUDGETS/T1.sync-conflict-20270102-101010-MACHINE.BGT"));
}

// A version one machine made into a budget reaches the other already listed: that
// machine is told of it too, once.
TEST_F(TwoMachines, AVersionListedOnOneMachineIsToldOnTheOther) {
    REQUIRE_BINARY(a);
    WriteCsv("t1.csv", "Books", "700.00");
    WriteCsv("ta.csv", "Boat", "710.00");
    ASSERT_EQ(On(a, {"import", "T1", "t1.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    Sync();
    // A save on A found the file changed underneath and kept that version beside it.
    const Bytes before = a.Bytes("data/BUDGETS/T1.BGT");
    ASSERT_EQ(On(a, {"import", "T1", "ta.csv", "--replace"}).status, 0);
    a.h.WriteBytes("data/BUDGETS/T1.CONFLICT", before);
    EXPECT_EQ(Names(a), "EXAMPLE\nT1\nT1C1\n");
    Sync();
    const Outcome told = On(b, {"list", "--names"});
    EXPECT_EQ(told.out, "EXAMPLE\nT1\nT1C1\n");
    EXPECT_NE(told.err.find("zbudget: note: T1C1 is a second version of T1, set aside on another machine."),
              std::string::npos)
        << told.err;
    EXPECT_EQ(On(b, {"list", "--names"}).err, "") << "once";
    Sync();
    EXPECT_EQ(On(a, {"list", "--names"}).err, "") << "the machine that made it was told when it did";
}

// The conflicting copies of the common sync tools, and the program's own NAME.CONFLICT,
// each become a budget; files that only look alike, and damaged copies, are left alone.
TEST_F(TwoMachines, EveryKnownConflictCopyBecomesABudget) {
    REQUIRE_BINARY(a);
    WriteCsv("t1.csv", "Books", "700.00");
    ASSERT_EQ(On(a, {"import", "T1", "t1.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    const Bytes original = a.Bytes("data/BUDGETS/T1.BGT");
    const char* copies[] = {
        "T1.CONFLICT",                                 // this program's, beside a save
        "T1.CONFLICT2",                                //
        "T1 (Bö's conflicted copy 2027-01-02).BGT",    // Dropbox, a name in any script
        "T1 (conflicted copy 2027-01-02 101010).BGT",  // Nextcloud
        "T1_conflict-20270102-101010.BGT",             // ownCloud
        "T1-LAPTOPB.BGT",                              // OneDrive
        "T1.Conflict.BGT",                             // Resilio
    };
    const char* lookalikes[] = {"T1 copy.BGT", "T1.BGT.old", "T1.sync-conflict-20270102-101010-MACHINE.BAK"};
    int amount = 1;
    auto version = [&](const std::string& purpose) {
        WriteCsv("v.csv", purpose, std::to_string(700 + amount++) + ".00");
        EXPECT_EQ(On(a, {"import", "T1", "v.csv", "--replace"}).status, 0);
        return a.Bytes("data/BUDGETS/T1.BGT");
    };
    // Every version is made first and the copies are put in place together, as each
    // command settles what it finds.
    std::vector<std::pair<std::string, Bytes>> made;
    std::multiset<std::string> expected;
    for (const char* copy : copies) {
        made.emplace_back(copy, version("Made"));
        expected.insert(Items(a, "T1"));
    }
    for (const char* lookalike : lookalikes) made.emplace_back(lookalike, version("Other"));
    Bytes damaged = version("Damaged");
    damaged.resize(damaged.size() - 3);
    made.emplace_back("T1.sync-conflict-20270102-101010-DAMAGED.BGT", damaged);
    a.h.WriteBytes("data/BUDGETS/T1.BGT", original);
    for (const auto& [name, bytes] : made) a.h.WriteBytes("data/BUDGETS/" + name, bytes);

    const Outcome listed = On(a, {"list", "--names"});
    EXPECT_EQ(listed.out, "EXAMPLE\nT1\nT1C1\nT1C2\nT1C3\nT1C4\nT1C5\nT1C6\nT1C7\n") << listed.err;
    EXPECT_NE(listed.err.find("from BUDGETS/T1 (B??'s conflicted copy 2027-01-02).BGT."), std::string::npos) << listed.err;
    std::multiset<std::string> listedVersions;
    for (int number = 1; number <= 7; ++number) listedVersions.insert(Items(a, "T1C" + std::to_string(number)));
    EXPECT_EQ(listedVersions, expected);
    for (const char* copy : copies) {
        EXPECT_FALSE(InData(a, "BUDGETS/" + std::string(copy))) << copy;
        EXPECT_TRUE(InData(a, "BACKUP/" + std::string(copy))) << copy;
    }
    for (const char* lookalike : lookalikes) EXPECT_TRUE(InData(a, "BUDGETS/" + std::string(lookalike))) << lookalike;
    EXPECT_TRUE(InData(a, "BUDGETS/T1.sync-conflict-20270102-101010-DAMAGED.BGT"));
}

// Kept changes belong to the machine that kept them: carried to the other machine they
// stop nothing there, while their own machine still waits for them to be settled.
TEST_F(TwoMachines, KeptChangesStayWithTheMachineThatKeptThem) {
    REQUIRE_BINARY(a);
    WriteCsv("t1.csv", "Books", "700.00");
    WriteCsv("tb.csv", "Bike", "720.00");
    ASSERT_EQ(On(a, {"import", "T1", "t1.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    KeptChanges kept;
    kept.budgetBytes = a.Bytes("data/BUDGETS/T1.BGT");
    kept.marked = true;
    kept.machine = "laptop-a";
    kept.madeFrom = SignatureOfBytes(kept.budgetBytes, 0);
    a.h.WriteBytes("data/BUDGETS/T1.REC", KeptChangesBytes(kept));
    Sync();
    ASSERT_TRUE(InData(b, "BUDGETS/T1.REC"));
    const Outcome replaced = On(b, {"import", "T1", "tb.csv", "--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    const Outcome refused = On(a, {"import", "T1", "tb.csv", "--replace"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("kept from an interrupted run wait in BUDGETS/T1.REC"), std::string::npos) << refused.err;
    Sync();
    EXPECT_EQ(a.Bytes("data/BUDGETS/T1.REC"), KeptChangesBytes(kept)) << "left for the machine that kept them";
}

}  // namespace
}  // namespace zb
