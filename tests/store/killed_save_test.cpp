// Saves killed at random moments: a child process saves a budget and appends and
// removes a registry name (each with its backup) over and over, and is killed with
// SIGKILL at a random moment. After every kill the budget file, the registry and its
// backup are each whole and hold either the old or the new content. ZB_KILLS sets the
// number of kills (a few hundred by default; the long fuzzing run asks for thousands).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "dates/system_date.h"
#include "filing/registry_screens.h"
#include "filing/screen_answers.h"
#include "model/model.h"
#include "platform/platform.h"
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/budget_fixture.h"
#include "support/headless.h"

namespace zb {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Headless;
using test::TestItem;

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The budgets the child saves in turn: none, one and many items, so that consecutive
// saves differ in length as well as in content.
const std::vector<std::vector<TestItem>>& Variants() {
    static const std::vector<std::vector<TestItem>> variants = [] {
        std::vector<TestItem> many;
        for (int i = 1; i <= 40; ++i) {
            many.push_back({i % 2 ? RECUR : TERM, "Item " + std::to_string(i), 4, i % 2 ? 1 : 10, i % 2 ? 0 : 50,
                            100.0f * static_cast<float>(i)});
        }
        return std::vector<std::vector<TestItem>>{{}, {{RECUR, "Rent", 12, 1, 0, 125000.0f}}, many};
    }();
    return variants;
}

void SaveVariant(size_t index) {
    test::OpenTestBudget(2027, Variants()[index]);
    budget.fileName = "KILL.BGT";
    budgetFile.loadedFileName = "KILL.BGT";
    budget.state = static_cast<int16_t>((Variants()[index].empty() ? kStateSavedEmpty : kStateSavedWithItems) +
                                        kStateChanged + kStateSaveWithoutAsking);
    budget.itemsChanged = true;
    SaveBudget();
}

// Appends the test's name to the registry, or removes it when an earlier child was
// killed with it listed: the registry only ever holds the list with or without it.
void ToggleRegistryName() {
    ReadRegistryHeader(OnScreen());
    const auto names = ReadRegistryEntries(OnScreen());
    if (std::find(names.begin(), names.end(), "KILLTEST") == names.end()) {
        AppendRegistryEntry("KILLTEST", OnScreen());
    } else {
        RemoveFromRegistry("KILLTEST");
    }
}

struct Progress {
    std::atomic<long> cycles;
};

// The child's work until it is killed: every save and registry change of one cycle.
[[noreturn]] void SaveForever(Progress* progress) {
    try {
        for (;;) {
            for (size_t v = 0; v < Variants().size(); ++v) SaveVariant(v);
            ToggleRegistryName();
            ToggleRegistryName();
            progress->cycles.fetch_add(1);
        }
    } catch (...) {
        _exit(3);  // a prompt waited for a key: a write failed
    }
}

// Hundreds of kills of work that flushes every file: kept in memory where there is a
// memory file system, so the test takes a second or two and not a minute.
std::string MemoryDirectory() {
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "";
}

TEST(KilledSave, LeavesEveryFileWholeAndOldOrNew) {
    const char* previous = std::getenv("TMPDIR");
    const std::string previousTmp = previous ? previous : "";
    if (!MemoryDirectory().empty()) setenv("TMPDIR", MemoryDirectory().c_str(), 1);
    Headless h;
    previous ? setenv("TMPDIR", previousTmp.c_str(), 1) : unsetenv("TMPDIR");
    platform.onKeyWait = nullptr;
    systemDateState.dateConfirmed = true;
    const Bytes registryBefore = NewRegistryBytes({"EXAMPLE", "KILL"});
    h.WriteBytes("REGISTRY.BGT", registryBefore);
    h.WriteBytes("REGISTRY.BAK", registryBefore);

    // Every content each file may hold, from one cycle of the same work here.
    std::set<Bytes> budgetContents;
    const auto cycleStart = std::chrono::steady_clock::now();
    for (size_t v = 0; v < Variants().size(); ++v) {
        h.WriteBytes("KILL.BGT", Bytes(120, ' '));
        ASSERT_EQ(h.Run([v] { SaveVariant(v); }), test::RunEnd::Returned);
        budgetContents.insert(h.ReadBytes("KILL.BGT"));
    }
    ASSERT_EQ(budgetContents.size(), Variants().size());
    h.Run([] { AppendRegistryEntry("KILLTEST", OnScreen()); });
    const std::set<Bytes> registryContents = {registryBefore, h.ReadBytes("REGISTRY.BGT")};
    h.Run([] { RemoveFromRegistry("KILLTEST"); });
    ASSERT_EQ(h.ReadBytes("REGISTRY.BGT"), registryBefore);
    ASSERT_EQ(registryContents.size(), 2u);
    const auto cycle = std::chrono::steady_clock::now() - cycleStart;
    const long longestWaitMicros =
        std::max<long>(200, 2 * std::chrono::duration_cast<std::chrono::microseconds>(cycle).count());

    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    new (progress) Progress{};

    const int kills = Setting("ZB_KILLS", 300);
    std::mt19937 random(static_cast<unsigned>(Setting("ZB_KILL_SEED", 20261224)));
    std::uniform_int_distribution<long> wait(0, longestWaitMicros);
    std::set<Bytes> budgetsSeen;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(progress);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

        const Bytes saved = h.ReadBytes("KILL.BGT");
        ASSERT_TRUE(saved.size() >= 120 && (saved.size() - 120) % 24 == 0)
            << "kill " << k << ": the budget file is " << saved.size() << " bytes";
        const ParsedBudgetFile parsed = ParseBudgetFile(saved);
        ASSERT_EQ(parsed.skipped, 0) << "kill " << k;
        ASSERT_EQ(budgetContents.count(saved), 1u) << "kill " << k << ": the budget file is neither old nor new";
        ASSERT_EQ(registryContents.count(h.ReadBytes("REGISTRY.BGT")), 1u) << "kill " << k << ": the registry";
        ASSERT_EQ(registryContents.count(h.ReadBytes("REGISTRY.BAK")), 1u) << "kill " << k << ": its backup, " << h.ReadBytes("REGISTRY.BAK").size() << " bytes";
        budgetsSeen.insert(saved);
    }
    EXPECT_GT(progress->cycles.load(), 0) << "no child finished a single cycle before its kill";
    EXPECT_GT(budgetsSeen.size(), 1u) << "every kill found the same budget: the kills did not land mid-work";
    munmap(progress, sizeof(Progress));
}

}  // namespace
}  // namespace zb
