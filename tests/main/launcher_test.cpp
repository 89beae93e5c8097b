#include "main/launcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "main/embedded_templates.h"
#include "main/program.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "support/headless.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;

const std::string kEnd(1, '\xff');

TEST(Launcher, ArgumentsTable) {
    struct Case {
        std::vector<std::string> arguments;
        LaunchKind kind;
        std::string dataDirectory;
        std::string tail;
    } cases[] = {
        {{}, LaunchKind::Program, "", ""},
        {{"--data", "/srv/money"}, LaunchKind::Program, "/srv/money", ""},
        {{"--data=rel/dir"}, LaunchKind::Program, "rel/dir", ""},
        {{"--help"}, LaunchKind::Help, "", ""},
        {{"--data", "/x", "--version"}, LaunchKind::Version, "", ""},
        {{"-V"}, LaunchKind::Version, "", ""},
        {{"--data"}, LaunchKind::Error, "", ""},
        {{"--data="}, LaunchKind::Error, "", ""},
        {{"--colour"}, LaunchKind::Error, "", ""},
        {{"stray"}, LaunchKind::Error, "", ""},
        {{kEnd + kEnd + kEnd + kEnd}, LaunchKind::Tail, "", kEnd + kEnd + kEnd + kEnd},
        {{"--data", "/d", "A" + kEnd}, LaunchKind::Tail, "/d", "A" + kEnd},
        {{"a" + kEnd, "b" + kEnd}, LaunchKind::Tail, "", "a" + kEnd + " b" + kEnd},
        {{"--help" + kEnd}, LaunchKind::Tail, "", "--help" + kEnd},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.arguments);
        const std::string label = Utf8FromCp437(c.arguments.empty() ? "(none)" : c.arguments[0]);
        EXPECT_EQ(plan.kind, c.kind) << label;
        EXPECT_EQ(plan.dataDirectory, c.dataDirectory) << label;
        EXPECT_EQ(plan.tail, c.tail) << label;
        EXPECT_EQ(plan.message.empty(), c.kind != LaunchKind::Error) << label;
    }
}

TEST(Launcher, SubcommandsTakeTheWordsAfterThemAndDataAnywhere) {
    struct Case {
        std::vector<std::string> arguments;
        std::string subcommand;
        std::vector<std::string> positional;
        std::map<Option, std::string> values;  // the last value of each valued option given
        std::string dataDirectory;
    } cases[] = {
        {{"list"}, "list", {}, {}, ""},
        {{"--data", "/d", "show", "x", "--week", "3"}, "show", {"x"}, {{Option::Week, "3"}}, "/d"},
        {{"export", "x", "--data=/e", "--format", "ics"}, "export", {"x"}, {{Option::Format, "ics"}}, "/e"},
        {{"show", "list"}, "show", {"list"}, {}, ""},
        {{"print", "x", "--lpt1", "/tmp/raw", "--compact"}, "print", {"x"}, {}, ""},
        // The usual forms of a value, an abbreviation, and "--" before a word that looks
        // like an option.
        {{"show", "-oweeks.csv", "x"}, "show", {"x"}, {{Option::Output, "weeks.csv"}}, ""},
        {{"show", "x", "-o", "-"}, "show", {"x"}, {{Option::Output, "-"}}, ""},
        {{"export", "--output=a.json", "x", "--form", "json"}, "export", {"x"}, {{Option::Output, "a.json"}, {Option::Format, "json"}}, ""},
        {{"import", "new", "--", "-items.csv", "--year"}, "import", {"new", "-items.csv", "--year"}, {}, ""},
        {{"import", "new", "-", "--year", "2027"}, "import", {"new", "-"}, {{Option::Year, "2027"}}, ""},
        // A repeated option's last value wins, as getopt tools have it.
        {{"export", "x", "--format", "csv", "-o", "a", "--format=json", "--data", "/1", "--data", "/2"},
         "export", {"x"}, {{Option::Format, "json"}, {Option::Output, "a"}}, "/2"},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.arguments);
        const std::string label = c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : "");
        EXPECT_EQ(plan.kind, LaunchKind::Subcommand) << label << plan.message;
        EXPECT_EQ(plan.subcommand, c.subcommand) << label;
        EXPECT_EQ(plan.subcommandArguments.positional, c.positional) << label;
        std::map<Option, std::string> values;
        for (const OptionWord& word : kOptionWords) {
            if (word.kind != OptionKind::Flag && plan.subcommandArguments.Has(word.option)) values[word.option] = plan.subcommandArguments.Value(word.option);
        }
        EXPECT_EQ(values, c.values) << label;
        EXPECT_EQ(plan.subcommandArguments.problem, "") << label;
        EXPECT_EQ(plan.dataDirectory, c.dataDirectory) << label;
    }
    EXPECT_TRUE(PlanLaunch({"import", "--help"}).subcommandArguments.help);
    EXPECT_TRUE(PlanLaunch({"print", "x", "--compact"}).subcommandArguments.Has(Option::Compact));
    // --week may be given again for more weeks, in the order given.
    EXPECT_EQ(PlanLaunch({"show", "x", "--week", "3", "--week=1"}).subcommandArguments.Values(Option::Week),
              (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(PlanLaunch({"--help", "list"}).kind, LaunchKind::Help);
    EXPECT_EQ(PlanLaunch({"lists"}).kind, LaunchKind::Error);
    // Usage errors of a subcommand stay the subcommand's to report.
    struct Wrong {
        std::vector<std::string> arguments;
        std::string problem;
    } wrongs[] = {
        {{"show", "x", "--frobnicate"}, "unknown option --frobnicate"},
        {{"show", "x", "-q"}, "unknown option -q"},
        {{"print", "x", "--lpt", "y"}, "ambiguous option --lpt"},
        {{"show", "x", "-o"}, "-o needs a value"},
        {{"export", "x", "--format"}, "--format needs a value"},
        {{"print", "x", "--compact=yes"}, "--compact takes no value"},
    };
    for (const Wrong& w : wrongs) {
        const LaunchPlan plan = PlanLaunch(w.arguments);
        EXPECT_EQ(plan.kind, LaunchKind::Subcommand) << w.problem;
        EXPECT_EQ(plan.subcommandArguments.problem, w.problem);
    }
    // help and help NAME.
    EXPECT_EQ(PlanLaunch({"help"}).kind, LaunchKind::Help);
    EXPECT_EQ(PlanLaunch({"help"}).helpTopic, "");
    EXPECT_EQ(PlanLaunch({"help", "export"}).helpTopic, "export");
    EXPECT_EQ(PlanLaunch({"help", "--help"}).kind, LaunchKind::Help);
    EXPECT_EQ(PlanLaunch({"help", "--help"}).helpTopic, "");
    EXPECT_EQ(PlanLaunch({"help", "help"}).kind, LaunchKind::Help);
    EXPECT_EQ(PlanLaunch({"help", "help"}).helpTopic, "");
    EXPECT_EQ(PlanLaunch({"help", "nosuch"}).kind, LaunchKind::Error);
    EXPECT_EQ(PlanLaunch({"help", "show", "list"}).kind, LaunchKind::Error);
}

TEST(Launcher, PrinterPortsAndPaper) {
    const LaunchPlan plan = PlanLaunch({"--lpt1", "system", "--lpt2=/dev/usb/lp0", "--paper", "a4"});
    EXPECT_EQ(plan.kind, LaunchKind::Program);
    EXPECT_EQ(plan.lpt1, "system");
    EXPECT_EQ(plan.lpt2, "/dev/usb/lp0");
    EXPECT_TRUE(plan.a4Paper);
    EXPECT_FALSE(PlanLaunch({"--paper=letter"}).a4Paper);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--lpt1"}, {"--lpt2="}, {"--paper", "legal"}, {"--paper"}, {"--lpt3", "pdf"}}) {
        EXPECT_EQ(PlanLaunch(wrong).kind, LaunchKind::Error) << wrong[0];
    }

    // The option wins over the environment; relative paths stay where the user started.
    EXPECT_EQ(PrintTargetFor("pdf", "system", "/home/u"), "pdf");
    EXPECT_EQ(PrintTargetFor("", "system", "/home/u"), "system");
    EXPECT_EQ(PrintTargetFor("", nullptr, "/home/u"), "");
    EXPECT_EQ(PrintTargetFor("", "", "/home/u"), "");
    EXPECT_EQ(PrintTargetFor("out/raw.prn", nullptr, "/home/u"), "/home/u/out/raw.prn");
    EXPECT_EQ(PrintTargetFor("", "/dev/usb/lp0", "/home/u"), "/dev/usb/lp0");
}

TEST(Launcher, GraphicsOption) {
    EXPECT_EQ(PlanLaunch({"--graphics", "kitty"}).graphics, "kitty");
    EXPECT_EQ(PlanLaunch({"--graphics=TEXT", "--data", "/d"}).graphics, "TEXT");
    EXPECT_EQ(PlanLaunch({"--data", "/d"}).graphics, "");
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--graphics"}, {"--graphics", "ascii"}, {"--graphics="}}) {
        const LaunchPlan plan = PlanLaunch(wrong);
        EXPECT_EQ(plan.kind, LaunchKind::Error) << wrong.back();
        EXPECT_NE(plan.message.find("sixel, kitty, iterm or text"), std::string::npos);
    }
}

TEST(Launcher, DataDirectoryFromTheEnvironment) {
    EXPECT_EQ(DefaultDataDirectory("/home/u/.data", "/home/u"), "/home/u/.data/zbudget");
    EXPECT_EQ(DefaultDataDirectory("/data/", "/home/u"), "/data/zbudget");
    EXPECT_EQ(DefaultDataDirectory("relative", "/home/u"), "/home/u/.local/share/zbudget");
    EXPECT_EQ(DefaultDataDirectory("", "/home/u"), "/home/u/.local/share/zbudget");
    EXPECT_EQ(DefaultDataDirectory(nullptr, "/home/u"), "/home/u/.local/share/zbudget");
    EXPECT_EQ(DefaultDataDirectory(nullptr, nullptr), "");
}

TEST(Launcher, StandardTailIsALegalCommandLine) {
    const CommandTail tail = ParseCommandTail(StandardCommandTail());
    ASSERT_TRUE(tail.legal);
    EXPECT_EQ(TrimRight(tail.fields[0]), "");
    EXPECT_EQ(TrimRight(tail.fields[1]), "BUDGETS/");
    EXPECT_EQ(TrimRight(tail.fields[2]), "BACKUP/");
    EXPECT_EQ(TrimRight(tail.fields[3]), "PROGRAM/");
}

struct DataDirectories {
    Headless h;
    std::string data = (h.dir / "home/.local/share/zbudget").string();
    std::map<std::string, std::vector<uint8_t>> carried = {{"REGISTRY.BGT", {'R'}},
                                                           {"BACKUP/REGISTRY.BAK", {'B'}},
                                                           {"BUDGETS/EXAMPLE.BGT", {'E'}},
                                                           {"PROGRAM/VELHELP.TXT", {'1'}}};
    std::vector<TemplateFile> templates;
    std::span<const TemplateFile> Templates() {
        templates.clear();
        for (const auto& [name, bytes] : carried) templates.push_back({name, bytes});
        return templates;
    }
    bool Prepare(std::string& problem) { return PrepareDataDirectory(data, Templates(), problem); }
    std::vector<uint8_t> Data(const std::string& name) const {
        return h.ReadBytes("home/.local/share/zbudget/" + name);
    }
};

TEST(Launcher, FirstUseInstallsTheTemplatesAndLaterUsesKeepTheUsersFiles) {
    DataDirectories d;
    std::string problem;
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    EXPECT_EQ(d.Data("REGISTRY.BGT"), std::vector<uint8_t>{'R'});
    EXPECT_EQ(d.Data("BACKUP/REGISTRY.BAK"), std::vector<uint8_t>{'B'});
    EXPECT_EQ(d.Data("BUDGETS/EXAMPLE.BGT"), std::vector<uint8_t>{'E'});
    EXPECT_EQ(d.Data("PROGRAM/VELHELP.TXT"), std::vector<uint8_t>{'1'});

    // The user's files stay; a new help file replaces the old one.
    d.h.WriteBytes("home/.local/share/zbudget/REGISTRY.BGT", {'U'});
    std::filesystem::remove(d.data + "/BUDGETS/EXAMPLE.BGT");
    d.carried["PROGRAM/VELHELP.TXT"] = {'2'};
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    EXPECT_EQ(d.Data("REGISTRY.BGT"), std::vector<uint8_t>{'U'});
    EXPECT_FALSE(std::filesystem::exists(d.data + "/BUDGETS/EXAMPLE.BGT"));
    EXPECT_EQ(d.Data("PROGRAM/VELHELP.TXT"), std::vector<uint8_t>{'2'});

    // With only the registry's backup left, the program's own recovery is the way
    // back: nothing is installed over it.
    std::filesystem::remove(d.data + "/REGISTRY.BGT");
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    EXPECT_FALSE(std::filesystem::exists(d.data + "/REGISTRY.BGT"));
}

TEST(Launcher, MissingTemplatesAreReportedOnFirstUseOnly) {
    DataDirectories d;
    d.carried.erase("BUDGETS/EXAMPLE.BGT");
    std::string problem;
    EXPECT_FALSE(d.Prepare(problem));
    EXPECT_NE(problem.find("EXAMPLE.BGT"), std::string::npos);

    d.h.WriteBytes("home/.local/share/zbudget/REGISTRY.BGT", {'U'});
    d.carried.erase("PROGRAM/VELHELP.TXT");
    problem.clear();
    EXPECT_TRUE(d.Prepare(problem)) << problem;
}

TEST(Launcher, BudgetsWithoutEitherRegistryAreNoFirstUse) {
    DataDirectories d;
    BudgetFileImage budget;
    budget.header.fileName = "ABC2027D.BGT";
    d.h.WriteBytes("home/.local/share/zbudget/BUDGETS/ABC2027D.BGT", BudgetFileBytes(budget));
    std::string problem;
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    EXPECT_FALSE(std::filesystem::exists(d.data + "/REGISTRY.BGT")) << "the program rebuilds it from the budgets";
    EXPECT_FALSE(std::filesystem::exists(d.data + "/BACKUP/REGISTRY.BAK"));
    EXPECT_EQ(d.Data("PROGRAM/VELHELP.TXT"), std::vector<uint8_t>{'1'});

    // The sample alone is no budget of the user's: a first use.
    std::filesystem::remove(d.data + "/BUDGETS/ABC2027D.BGT");
    budget.header.fileName = "EXAMPLE.BGT";
    d.h.WriteBytes("home/.local/share/zbudget/BUDGETS/EXAMPLE.BGT", BudgetFileBytes(budget));
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    EXPECT_EQ(d.Data("REGISTRY.BGT"), std::vector<uint8_t>{'R'});
    EXPECT_EQ(d.Data("BUDGETS/EXAMPLE.BGT"), BudgetFileBytes(budget)) << "kept as it was";
}

TEST(Launcher, AFailureSaysWhyInWordsAndLeavesNothingMadeBehind) {
    DataDirectories d;
    d.carried.erase("PROGRAM/VELHELP.TXT");
    std::string problem;
    EXPECT_FALSE(d.Prepare(problem));
    EXPECT_EQ(problem, "the program carries no template PROGRAM/VELHELP.TXT");
    EXPECT_FALSE(std::filesystem::exists(d.h.dir / "home")) << "every folder it made is gone again";

    d.h.WriteBytes("home/.local", {'f'});  // a file where a folder must go
    EXPECT_FALSE(d.Prepare(problem));
    EXPECT_EQ(problem, "cannot make the directory " + (d.h.dir / "home/.local").string() +
                           ": a file of that name is in the way");
    EXPECT_TRUE(std::filesystem::is_directory(d.h.dir / "home")) << "it was there before";
}

TEST(Launcher, ANewDataDirectoryGetsTheTemplatesTheBuildWrote) {
    DataDirectories d;
    std::string problem;
    ASSERT_TRUE(PrepareDataDirectory(d.data, EmbeddedTemplates(), problem)) << problem;
    for (const auto& [name, ignored] : d.carried) {
        std::vector<uint8_t> written;
        ASSERT_EQ(ReadWholeFile(std::string(ZB_TEMPLATE_DIR) + "/" + name, written), kFileOk) << name;
        EXPECT_EQ(d.Data(name), written) << name;
    }
}

TEST(Launcher, VersionAndHelpFromTheBuiltProgram) {
    const char* binary = std::getenv("ZB_BINARY");
    if (!binary) GTEST_SKIP() << "run through ctest to test the built program";
    auto output = [&](const std::string& arguments) {
        std::string text;
        FILE* pipe = popen(("'" + std::string(binary) + "' " + arguments + " 2>&1").c_str(), "r");
        char buffer[256];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
        const int status = pipe ? pclose(pipe) : -1;
        return std::make_pair(text, status);
    };
    EXPECT_EQ(output("--version").first, "zbudget " ZB_VERSION "\n");
    EXPECT_NE(output("--help").first.find("--data DIR"), std::string::npos);
    const auto [text, status] = output("--no-such-option");
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("unknown option --no-such-option"), std::string::npos);
}

// The full-screen program starts with no printing or picture library mapped: the PDF
// renderer is a program apart, libpng is loaded at the first PNG, and the C++ runtime
// is linked in.
TEST(Launcher, TheBuiltProgramNeedsNoPrintingOrPictureLibrary) {
    const char* binary = std::getenv("ZB_BINARY");
    if (!binary) GTEST_SKIP() << "run through ctest to test the built program";
    std::string needed;
    FILE* pipe = popen(("readelf -d '" + std::string(binary) + "' 2>&1").c_str(), "r");
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        if (std::string(buffer).find("(NEEDED)") != std::string::npos) needed += buffer;
    }
    if (pipe) pclose(pipe);
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << "readelf gave no libraries";
    for (const char* library : {"libcairo", "libpixman", "libfontconfig", "libfreetype", "libpng", "libz.",
                                "libX11", "libxcb", "libstdc++"}) {
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
    }
}

}  // namespace
}  // namespace zb
