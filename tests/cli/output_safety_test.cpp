// Output that did not reach its place is a failure: the subcommands say why on standard
// error and exit 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_support.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Outcome;

#define REQUIRE_BINARY(f) \
    if (!(f).Ready()) GTEST_SKIP() << "run through ctest to test the built program"

TEST(OutputSafety, StandardOutputThatCannotBeWrittenFails) {
    CliFixture f;
    REQUIRE_BINARY(f);
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<std::string> commands[] = {
        {"show", "example", "--format", "csv"},
        {"show", "example"},
        {"export", "example", "--format", "ics"},
        {"export", "example", "--format", "json"},
        {"list"},
        {"print", "example", "--compact", "-o", "-"},
        {"graph", "example", "-o", "-"},
        {"list", "--help"},
        {"help", "show"},
        {"--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& words : commands) {
        const Outcome outcome = f.Run(words, "", "/dev/full");
        EXPECT_EQ(outcome.status, 1) << words[0] << " " << words.back();
        EXPECT_NE(outcome.err.find("cannot write the output: No space left on device"), std::string::npos)
            << outcome.err;
    }
    // The same commands to a place that takes the output succeed.
    const Outcome written = f.Run({"export", "example", "--format", "ics"}, "", (f.h.dir / "out.ics").string());
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(f.Text("out.ics").starts_with("BEGIN:VCALENDAR"));
}

}  // namespace
}  // namespace zb
