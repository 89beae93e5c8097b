// The manual page: well-formed roff by both formatters, and naming every subcommand,
// every option the command line takes and every environment variable the program reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "main/launcher.h"
#include "store/budget_file.h"
#include "store/recovery.h"
#include "util/run_state.h"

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

// The entry of a subcommand in SUBCOMMANDS: from its ".TP" / ".B NAME " to the next entry.
std::string EntryOf(const std::string& page, std::string_view name) {
    const size_t start = page.find("\n.TP\n.B " + std::string(name) + " ");
    if (start == std::string::npos) return "";
    const size_t end = std::min(page.find("\n.TP\n.B ", start + 1), page.find("\n.SH ", start + 1));
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every row of the subcommands' table has its entry, and the entry names each option of
// the row (by its long name, or by its letter, whose long form the section's opening
// explains); every option of the launcher's table is in OPTIONS and in SYNOPSIS, each by
// its long name and its letter.
TEST(Manual, NamesEverySubcommandAndOption) {
    std::ifstream in(kPage);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    ASSERT_FALSE(page.empty()) << kPage;
    for (const Subcommand& row : Subcommands()) {
        const std::string entry = EntryOf(page, row.name);
        EXPECT_NE(entry, "") << row.name << " has no entry in SUBCOMMANDS";
        for (const OptionWord& option : kOptionWords) {
            if (!row.options.Holds(option.option)) continue;
            const bool named = entry.find("\\-\\-" + std::string(option.name)) != std::string::npos ||
                               (option.letter != 0 && entry.find(std::string("\\-") + option.letter + "\\f") != std::string::npos);
            EXPECT_TRUE(named) << row.name << " --" << option.name;
        }
    }
    EXPECT_NE(page.find("\"zbudget " ZB_VERSION "\""), std::string::npos) << "the page's version is not " ZB_VERSION;
    for (const char* heading : {"SYNOPSIS", "OPTIONS"}) {
        const size_t start = page.find("\n.SH " + std::string(heading) + "\n");
        ASSERT_NE(start, std::string::npos) << heading;
        const std::string section = page.substr(start, page.find("\n.SH ", start + 1) - start) + "\n";
        for (const OptionRule& option : LauncherOptions()) {
            EXPECT_NE(section.find("\\-\\-" + option.name), std::string::npos) << heading << " --" << option.name;
            if (option.letter == 0) continue;
            const std::string letter = std::string("\\-") + option.letter;
            EXPECT_TRUE(section.find(letter + " ") != std::string::npos || section.find(letter + "\n") != std::string::npos)
                << heading << " -" << option.letter;
        }
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every name the sources read with getenv (or the graphics' Environment), and the print
// system's own that lp and lpstat read for the "system" target, stands in ENVIRONMENT.
TEST(Manual, NamesEveryEnvironmentVariableTheProgramReads) {
    const std::string page = Contents(kPage);
    const size_t start = page.find("\n.SH ENVIRONMENT\n");
    ASSERT_NE(start, std::string::npos);
    // The section without its font changes ("XDG_DATA_HOME\fR, \fPHOME").
    const std::string section = std::regex_replace(page.substr(start, page.find("\n.SH ", start + 1) - start),
                                                   std::regex(R"(\\f[A-Z])"), " ");
    std::set<std::string> read = {"PRINTER", "LPDEST", "CUPS_SERVER"};
    const std::regex call(R"re((?:getenv|Environment)\("([A-Z_][A-Z0-9_]*)"\))re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZB_SOURCE_DIR) + "/src")) {
        const std::string source = Contents(entry.path().string());
        for (std::sregex_iterator found(source.begin(), source.end(), call), end; found != end; ++found) {
            read.insert((*found)[1]);
        }
    }
    EXPECT_GT(read.size(), 6u) << "the sources' reads of the environment were not found";
    const std::regex word("[A-Z_][A-Z0-9_]*");
    std::set<std::string> named;
    for (std::sregex_iterator found(section.begin(), section.end(), word), end; found != end; ++found) {
        named.insert(found->str());
    }
    for (const std::string& name : read) EXPECT_TRUE(named.count(name)) << name << " is not in ENVIRONMENT";
}

// The files the program sets aside for the user to look at are named, with what they
// are and what to do with them, in the manual and the README, by the names the program
// gives them; and so is the privacy of a new data directory.
TEST(Manual, TheFilesSetAsideForTheUserAreExplained) {
    const std::string page = Contents(kPage);
    const std::string readme = Contents(std::string(ZB_SOURCE_DIR) + "/README.md");
    const std::string kept = run.budgetDirectory;
    run.budgetDirectory = "BUDGETS/";
    const std::string names[] = {ConflictPath("NAME.BGT", 1), ConflictPath("NAME.BGT", 2), RecoveryPath("NAME.BGT"),
                                 DeclinedRecoveryPath("NAME.BGT")};
    run.budgetDirectory = kept;
    for (const std::string& name : names) {
        EXPECT_NE(page.find(name.substr(name.find('/') + 1)), std::string::npos) << name;
        EXPECT_NE(readme.find(name.substr(name.find('/') + 1)), std::string::npos) << name;
    }
    for (const char* explained : {"zbudget show T1C1", "0700"}) {
        EXPECT_NE(page.find(explained), std::string::npos) << explained;
        EXPECT_NE(readme.find(explained), std::string::npos) << explained;
    }
}

}  // namespace
}  // namespace zb
