// Output that did not reach its place is a failure: the subcommands say why on standard
// error and exit 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "cli/cli_support.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Outcome;

// /dev/full opens like an ordinary file, but writing to it fails for want of space. Short output
// such as that of --version may sit in a buffer until the program ends, so the failure may show
// only when the buffer is flushed.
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
    // Without this run, a program that failed on every redirected output would pass the loop
    // above.
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(f.Text("out.ics").starts_with("BEGIN:VCALENDAR"));
}

// PRINTS must be a folder of the data directory: a print or picture that cannot be
// written there fails with a message naming it, and nothing lands anywhere else.
TEST(OutputSafety, PrintsThatCannotBeWrittenIntoFail) {
    namespace fs = std::filesystem;
    // prepare spoils PRINTS or the data directory before the commands run; elsewhere is the folder
    // that the links lead to or into. needsPermissions marks the cases that rest on a missing
    // write permission.
    struct Case {
        std::string name;
        std::function<void(const fs::path& data, const fs::path& elsewhere)> prepare;
        std::string message;
        bool needsPermissions = false;
    } cases[] = {
        {"a link to a folder elsewhere", [](const fs::path& data, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere, data / "PRINTS");
         }, "PRINTS is a link, not a folder of the data directory"},
        {"a dangling link", [](const fs::path& data, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "gone", data / "PRINTS");
         }, "PRINTS is a link, not a folder of the data directory"},
        {"a file", [](const fs::path& data, const fs::path&) { std::ofstream(data / "PRINTS") << "x"; },
         "PRINTS is not a folder"},
        {"a read-only data directory", [](const fs::path& data, const fs::path&) {
             fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove);
         }, "Unable to make the folder PRINTS: Permission denied", true},
        {"a read-only PRINTS", [](const fs::path& data, const fs::path&) {
             fs::create_directory(data / "PRINTS");
             fs::permissions(data / "PRINTS", fs::perms::owner_write, fs::perm_options::remove);
         }, "Unable to write PRINTS/EXAMPLE-", true},
    };
    // The two commands share a case and its message, which is why the last message stops at
    // EXAMPLE-, before the rest of the file's name.
    for (const Case& c : cases) {
        if (c.needsPermissions && geteuid() == 0) continue;  // the superuser writes anywhere
        // A new fixture for each case, since PRINTS must not be left over from the one before.
        CliFixture f;
        REQUIRE_BINARY(f);
        const fs::path data = f.h.dir / "data", elsewhere = f.h.dir / "elsewhere";
        // This folder exists even for the dangling link, whose target is the missing name gone
        // inside it. Writing through that link could create gone, and the check for an empty
        // folder would find it.
        fs::create_directory(elsewhere);
        c.prepare(data, elsewhere);
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"print", "example", "--compact"}, {"graph", "example"}}) {
            const Outcome outcome = f.Run(words);
            EXPECT_EQ(outcome.status, 1) << c.name << ": " << words[0] << "\n" << outcome.out;
            EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.name << ": " << outcome.err;
        }
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name;
        // Entries cannot be removed from a folder without write permission, so it is given back
        // before the fixture goes. The data directory comes first, then PRINTS inside it.
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
        // is_directory follows links, so the link to elsewhere would pass it; the second test
        // keeps the change of permissions to a real PRINTS folder.
        if (fs::is_directory(data / "PRINTS") && !fs::is_symlink(data / "PRINTS")) {
            fs::permissions(data / "PRINTS", fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

// -o names a path as a shell's ">" would: what stands there keeps its kind, and a
// folder is refused in the system's words.
TEST(OutputSafety, OutputPathsKeepWhatStandsThere) {
    namespace fs = std::filesystem;
    CliFixture f;
    REQUIRE_BINARY(f);
    const fs::path own = f.h.dir / "own";
    fs::create_directory(own);
    std::ofstream(own / "target.csv") << "old";
    fs::create_symlink("target.csv", own / "link.csv");
    fs::create_directory(own / "folder");
    const bool device = ::mknod((own / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (device) fs::create_symlink("null", own / "stdout");

    const Outcome linked = f.Run({"export", "example", "--format", "csv", "-o", "own/link.csv"});
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(own / "link.csv"));
    EXPECT_TRUE(f.Text("own/target.csv").starts_with("kind,"));
    // The system's link to a pipe names no path: it is written through, as a shell does.
    const Outcome piped = f.Run({"export", "example", "--format", "csv", "-o", "/dev/stdout"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("kind,")) << piped.out;
    const Outcome folder = f.Run({"print", "example", "--weeks", "1-52", "-o", "own/folder"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("cannot write own/folder: Is a directory"), std::string::npos) << folder.err;
    if (!device) GTEST_SKIP() << "cannot make a device node here";
    for (const char* path : {"own/null", "own/stdout"}) {
        const Outcome printed = f.Run({"print", "example", "--weeks", "1-52", "-o", path});
        EXPECT_EQ(printed.status, 0) << printed.err;
    }
    EXPECT_EQ(fs::symlink_status(own / "null").type(), fs::file_type::character);
    EXPECT_EQ(fs::symlink_status(own / "stdout").type(), fs::file_type::symlink);
}

// A command that changes a budget has done its work when the change is filed: a report
// line that finds no place to go is a warning, and the change is not reported as failed
// (a retry would meet it as made). A closed standard output gives no file of the
// program its number.
TEST(OutputSafety, AChangeStandsWhenItsReportCannotBeWritten) {
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::string> words;
        std::string madeFile;  // under data/ after the change ("" : none)
        std::string goneFile;
    } cases[] = {
        {{"copy", "example", "N2"}, "BUDGETS/N2.BGT", ""},
        {{"import", "N3", "items.csv", "--year", "2027", "--owner", "ANN LEE"}, "BUDGETS/N3.BGT", ""},
        {{"rename", "R1", "R2"}, "BUDGETS/R2.BGT", "BUDGETS/R1.BGT"},
        {{"delete", "D1", "--yes"}, "", "BUDGETS/D1.BGT"},
    };
    for (const char* output : {"/dev/full", test::kClosedOutput}) {
        if (std::string(output) == "/dev/full" && !fs::exists("/dev/full")) continue;
        CliFixture f;
        REQUIRE_BINARY(f);
        f.Write("items.csv", "kind,purpose,quantity,first_week,last_week,amount\nRECUR,RENT,12,1,,700.00\n");
        ASSERT_EQ(f.Run({"copy", "example", "R1"}).status, 0);
        ASSERT_EQ(f.Run({"copy", "example", "D1"}).status, 0);
        for (const Case& c : cases) {
            const Outcome outcome = f.Run(c.words, "", output);
            EXPECT_EQ(outcome.status, 0) << c.words[0] << " " << output << ": " << outcome.err;
            EXPECT_NE(outcome.err.find("warning: done; its report could not be written to standard output"),
                      std::string::npos)
                << outcome.err;
            if (!c.madeFile.empty()) {
                EXPECT_TRUE(fs::exists(f.h.dir / "data" / c.madeFile)) << c.madeFile;
            }
            if (!c.goneFile.empty()) {
                EXPECT_FALSE(fs::exists(f.h.dir / "data" / c.goneFile)) << c.goneFile;
            }
        }
        EXPECT_EQ(f.Text("data/REGISTRY.LCK"), "");
        // A result that was not written is still a failure.
        EXPECT_EQ(f.Run({"list"}, "", output).status, 1);
        EXPECT_EQ(f.Run({"--version"}, "", output).status, 1);
    }
}

// A household's budget is for its owner's eyes: a data directory the program makes, and
// all it puts there, is its owner's alone; a directory that exists keeps the mode its
// owner gave it; a file named with -o is made as the user's mask says.
TEST(OutputSafety, ANewDataDirectoryIsTheOwnersAlone) {
    namespace fs = std::filesystem;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    auto modeOf = [](const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all); };
    CliFixture f;  // makes the data directory
    REQUIRE_BINARY(f);
    const fs::path data = f.h.dir / "data";
    ASSERT_EQ(f.Run({"copy", "example", "T1"}).status, 0);
    ASSERT_EQ(f.Run({"print", "example", "--compact"}).status, 0);
    ASSERT_EQ(f.Run({"export", "example", "-o", "out.csv"}).status, 0);
    EXPECT_EQ(modeOf(data), 0700u);
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        EXPECT_EQ(modeOf(entry.path()) & 077, 0u) << entry.path();
    }
    EXPECT_TRUE(fs::is_directory(data / "PRINTS"));
    EXPECT_EQ(modeOf(f.h.dir / "out.csv"), 0666u & ~mask);

    // A directory the user opened to others stays open, and its files follow the mask.
    fs::remove_all(data);
    fs::create_directory(data);
    fs::permissions(data, fs::perms(0755));
    ASSERT_EQ(f.Run({"copy", "example", "T1"}).status, 0);
    EXPECT_EQ(modeOf(data), 0755u);
    EXPECT_EQ(modeOf(data / "BUDGETS/T1.BGT"), 0666u & ~mask);
}

}  // namespace
}  // namespace zb
