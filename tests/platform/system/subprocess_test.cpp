#include "platform/system/subprocess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/system/signals.h"
#include <filesystem>
#include <string>

namespace zb {
namespace {

TEST(RunCommand, ExitCodeOutputAndTheTimeLimit) {
    CommandResult said = RunCommand({"sh", "-c", "echo out; echo err >&2; exit 3"}, 10);
    EXPECT_EQ(said.exitCode, 3);
    EXPECT_EQ(said.output, "out\nerr\n");

    // Arguments reach the program as they are: no shell reads them.
    said = RunCommand({"printf", "%s|", "a b", "$(echo no)", ";x"}, 10);
    EXPECT_EQ(said.output, "a b|$(echo no)|;x|");

    EXPECT_EQ(RunCommand({"zbudget-no-such-command"}, 10).exitCode, 127);

    const auto start = std::chrono::steady_clock::now();
    said = RunCommand({"sleep", "60"}, 0.2);
    EXPECT_EQ(said.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));  // ended, not waited for
}

// A helper fed through a pipe: what it sends while it reads is collected as it comes,
// so a program that answers a large input with a large output never stalls either side;
// one that ends early refuses the rest without ending this program (no SIGPIPE).
TEST(PipedProgram, LargeInputAndOutputAtOnceAndAnEarlyEnd) {
    std::string input(3 << 20, 'x');
    for (size_t i = 0; i < input.size(); i += 97) input[i] = static_cast<char>('a' + i % 26);
    PipedProgram cat;
    ASSERT_TRUE(StartPiped({"/bin/cat"}, cat));
    ASSERT_TRUE(SendToPiped(cat, reinterpret_cast<const uint8_t*>(input.data()), input.size()));
    EXPECT_EQ(FinishPiped(cat), 0);
    EXPECT_EQ(std::string(cat.received.begin(), cat.received.end()), input);

    PipedProgram early;
    ASSERT_TRUE(StartPiped({"/bin/sh", "-c", "echo stopped >&2; exit 4"}, early));
    EXPECT_FALSE(SendToPiped(early, reinterpret_cast<const uint8_t*>(input.data()), input.size()));
    EXPECT_EQ(FinishPiped(early), 4);
    EXPECT_EQ(early.said, "stopped\n");

    PipedProgram missing;
    ASSERT_TRUE(StartPiped({"/nonexistent/zbudget-helper"}, missing));
    EXPECT_EQ(FinishPiped(missing), 127);

    PipedProgram stopped;
    ASSERT_TRUE(StartPiped({"/bin/sleep", "60"}, stopped));
    StopPiped(stopped);
    EXPECT_EQ(stopped.pid, -1);
}

// Helpers are found beside the executable (here the test program's own folder, where
// the build links the PDF renderer), never on the search path.
TEST(PipedProgram, HelpersAreFoundBesideTheExecutable) {
    const std::string renderer = HelperProgramPath("zbudget-render");
    ASSERT_FALSE(renderer.empty());
    EXPECT_EQ(std::filesystem::path(renderer).parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(HelperProgramPath("sh"), "");
}

// A helper that does not finish is given up when an ending signal comes, long before
// its time limit: the program must reach its key wait and keep the changes.
TEST(RunCommand, AnEndingSignalEndsTheWait) {
    InstallEndingSignalHandlers();
    std::thread terminator([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(getpid(), SIGINT);
    });
    const auto start = std::chrono::steady_clock::now();
    const CommandResult said = RunCommand({"sleep", "60"}, 60);
    terminator.join();
    EXPECT_EQ(said.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(PendingEndingSignal(), SIGINT);
    ForgetEndingSignal();
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace zb
