// Commands that change the list of budgets, killed at random moments: after the next
// command the data directory holds either the state before the command or the state
// after it, never a budget file the registry does not list, nor one budget under two
// names, nor a notice that takes the remains of a killed command for another machine's
// work. ZB_KILLS sets the number of kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "cli/cli_support.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::CliFixture;

int Kills() {
    const char* value = std::getenv("ZB_KILLS");
    return value && *value ? std::atoi(value) : 120;
}

// Runs the command in the data directory and kills it after `delay`.
void RunKilled(const CliFixture& f, const std::vector<std::string>& words, std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string binary = std::getenv("ZB_BINARY"), data = (f.h.dir / "data").string();
        std::vector<std::string> all = {binary, "--data", data};
        all.insert(all.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : all) argv.push_back(word.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(KilledCommands, LeaveTheOldStateOrTheNew) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const fs::path data = f.h.dir / "data", pristine = f.h.dir / "pristine";
    f.Write("items.csv", f.Run({"export", "example"}).out);
    ASSERT_EQ(f.Run({"import", "T1", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    ASSERT_EQ(f.Run({"paydays", "T1", "biweekly:2027-01-08"}).status, 0);
    const std::string items = f.Run({"export", "T1"}).out;
    fs::copy(data, pristine, fs::copy_options::recursive);
    const std::vector<std::vector<std::string>> commands = {
        {"copy", "T1", "N2"},
        {"import", "N2", (f.h.dir / "items.csv").string(), "--year", "2027", "--owner", "Jo Doe"},
        {"rename", "T1", "N2"},
        {"delete", "T1", "--yes"},
    };
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> delay(0, 4000);
    for (int kill = 0; kill < Kills(); ++kill) {
        const std::vector<std::string>& command = commands[static_cast<size_t>(kill) % commands.size()];
        SCOPED_TRACE(command[0] + " killed #" + std::to_string(kill));
        fs::remove_all(data);
        fs::copy(pristine, data, fs::copy_options::recursive);
        RunKilled(f, command, std::chrono::microseconds(delay(random)));
        fs::remove(data / "REGISTRY.LCK");

        const test::Outcome listing = f.Run({"list", "--names"});
        const std::string& listed = listing.out;
        // One machine alone never sees a budget come back from a deletion elsewhere.
        EXPECT_EQ(listing.err.find("after it was deleted"), std::string::npos) << listing.err;
        const bool t1 = listed.find("T1\n") != std::string::npos, n2 = listed.find("N2\n") != std::string::npos;
        // Every budget file is listed, and every listed budget has its file.
        EXPECT_EQ(fs::exists(data / "BUDGETS/T1.BGT"), t1) << listed;
        EXPECT_EQ(fs::exists(data / "BUDGETS/N2.BGT"), n2) << listed;
        if (t1) EXPECT_EQ(f.Run({"export", "T1"}).out, items);
        if (n2) EXPECT_EQ(f.Run({"export", "N2"}).out, items);
        if (command[0] == "rename") {
            EXPECT_NE(t1, n2) << "one budget under one name: " << listed;
            EXPECT_EQ(f.Run({"paydays", t1 ? "T1" : "N2"}).out, "biweekly:2027-01-08\n") << "its paydays with it";
        }
        if (t1) EXPECT_EQ(f.Run({"paydays", "T1"}).out, "biweekly:2027-01-08\n");
        if (n2) {
            const std::string own = command[0] == "import" ? "weekly\n" : "biweekly:2027-01-08\n";
            EXPECT_EQ(f.Run({"paydays", "N2"}).out, own) << "a copy has its paydays as soon as it is listed";
        }
        if (command[0] == "copy" || command[0] == "import") EXPECT_TRUE(t1) << listed;
        if (command[0] == "delete") EXPECT_FALSE(n2) << listed;
        // And the next command to that name finds it as it is.
        if (!n2) {
            const test::Outcome again = f.Run({"copy", "T1", "N2"});
            if (t1) EXPECT_EQ(again.status, 0) << again.err;
        }
    }
}

}  // namespace
}  // namespace zb
