// The key monkey: the whole program, headless, on a fresh data directory made from the
// installed templates, given random keys from a seed. Each seed runs in a child process
// with a hang alarm; a crash, a sanitizer report or a hang fails with the seed and the
// index of the key the program was waiting for. ZB_MONKEY_SEEDS, ZB_MONKEY_KEYS and
// ZB_MONKEY_FIRST_SEED set how many seeds, how many keys each and where to begin;
// ZB_MONKEY_SHOW prints the number of program runs and the last screen of each seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "main/program.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/monkey_keys.h"

namespace zb {
namespace {

long Setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

struct KeysTaken {
    std::atomic<long> count;
};

// The child: the program and its restarts (after a quit) until the keys run out.
[[noreturn]] void TypeAtRandom(unsigned seed, long keys, KeysTaken* taken) {
    try {
        test::Headless h;
        std::filesystem::copy(ZB_TEMPLATE_DIR, h.dir, std::filesystem::copy_options::recursive |
                                                          std::filesystem::copy_options::overwrite_existing);
        platform.onKeyWait = [taken] { taken->count.fetch_add(1); };
        std::mt19937 random(seed);
        for (long k = 0; k < keys; ++k) h.Keys({test::MonkeyKeyOf(static_cast<uint8_t>(random()))});
        const std::string end(1, kFieldEnd);
        const std::string tail = end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
        int runs = 0;
        while (!platform.script.empty()) {
            ++runs;
            if (h.Run([&] { ProgramEntry(tail); }) == test::RunEnd::ScriptEnded) break;
            test::ResetModuleStates();
        }
        if (std::getenv("ZB_MONKEY_SHOW")) fprintf(stderr, "seed %u: %d runs\n%s", seed, runs, h.Page().c_str());
    } catch (const std::exception& e) {
        fprintf(stderr, "unexpected exception: %s\n", e.what());
        _exit(2);
    }
    _exit(0);
}

// Waits for the child; kills it when it outlives the alarm. Empty when it ended well.
std::string Outcome(pid_t child, std::chrono::seconds alarm) {
    const auto deadline = std::chrono::steady_clock::now() + alarm;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "hung (no end within " + std::to_string(alarm.count()) + " s)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return "";
}

TEST(KeyMonkey, RandomKeysNeitherCrashNorHangTheProgram) {
    const long seeds = Setting("ZB_MONKEY_SEEDS", 16);
    const long keys = Setting("ZB_MONKEY_KEYS", 4000);
    const long first = Setting("ZB_MONKEY_FIRST_SEED", 1);
    const std::chrono::seconds alarm(Setting("ZB_MONKEY_ALARM", 60));
    auto* taken = static_cast<KeysTaken*>(
        mmap(nullptr, sizeof(KeysTaken), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(taken, MAP_FAILED);
    for (long seed = first; seed < first + seeds; ++seed) {
        new (taken) KeysTaken{};
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) TypeAtRandom(static_cast<unsigned>(seed), keys, taken);
        const std::string outcome = Outcome(child, alarm);
        // The key waited for when it went wrong: the one after the keys already taken.
        EXPECT_EQ(outcome, "") << "seed " << seed << ", key index " << taken->count.load() - 1 << " of " << keys
                               << " (rerun: ZB_MONKEY_FIRST_SEED=" << seed << " ZB_MONKEY_SEEDS=1)";
        EXPECT_GT(taken->count.load(), keys / 2) << "seed " << seed << ": most keys were never asked for";
    }
    munmap(taken, sizeof(KeysTaken));
}

}  // namespace
}  // namespace zb
