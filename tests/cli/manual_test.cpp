// The manual page: well-formed roff by both formatters, and naming every subcommand and
// every option the command line takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/arguments.h"
#include "cli/subcommands.h"

namespace zb {
namespace {

// The page is read from the source tree, so the tests do not need it installed.
const std::string kPage = std::string(ZB_SOURCE_DIR) + "/doc/zbudget.1";

// The status is the raw one from pclose: 0 when the command exited with 0, and -1 when the pipe
// could not be opened.
std::string Shell(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    status = pipe ? pclose(pipe) : -1;
    return output;
}

TEST(Manual, LintsCleanWithManAndMandoc) {
    int status = 0;
    // Without mandoc this half is passed over and man still checks the page.
    if (std::system("command -v mandoc >/dev/null") == 0) {
        const std::string lint = Shell("mandoc -T lint -W warning '" + kPage + "' 2>&1", status);
        EXPECT_EQ(status, 0) << lint;
        EXPECT_EQ(lint, "");
    }
    if (std::system("command -v man >/dev/null") != 0) GTEST_SKIP() << "man is not installed";
    // man's formatter: warnings on standard error, the page on standard output.
    const std::string warnings =
        Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '" + kPage + "' 2>&1 >/dev/null", status);
    // Redirections work from left to right: standard error joins the pipe before standard output
    // is dropped, so the text holds warnings alone. The other order would drop both.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    const std::string shown = Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l '" + kPage + "' 2>/dev/null", status);
    // A heading must fill its line; the word inside a sentence does not count.
    for (const char* section : {"SYNOPSIS", "OPTIONS", "SUBCOMMANDS", "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES"}) {
        EXPECT_NE(shown.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    }
}

TEST(Manual, NamesEverySubcommandAndOption) {
    std::ifstream in(kPage);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    ASSERT_FALSE(page.empty()) << kPage;
    for (const std::string& name : SubcommandNames()) {
        // The blank after the name keeps a longer name that begins the same way from matching.
        EXPECT_NE(page.find("\n.B " + name + " "), std::string::npos) << name;
        for (const OptionRule& option : SubcommandOptions(name)) {
            // Roff writes each hyphen of an option as \-, so the search does too.
            EXPECT_NE(page.find("\\-\\-" + option.name), std::string::npos) << name << " --" << option.name;
        }
    }
    EXPECT_NE(page.find("\"zbudget " ZB_VERSION "\""), std::string::npos) << "the page's version is not " ZB_VERSION;
    // These names are kept by hand, unlike the subcommands' options above, so a new one must be
    // added here to be checked.
    for (const char* launcher : {"data", "lpt1", "lpt2", "paper", "graphics", "version"}) {
        EXPECT_NE(page.find(std::string("\\-\\-") + launcher), std::string::npos) << launcher;
    }
}

}  // namespace
}  // namespace zb
