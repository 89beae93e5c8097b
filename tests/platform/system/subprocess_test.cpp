#include "platform/system/subprocess.h"

#include <gtest/gtest.h>

#include <chrono>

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

}  // namespace
}  // namespace zb
