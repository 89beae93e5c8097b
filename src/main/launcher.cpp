#include "main/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "cli/subcommands.h"
#include "main/program.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace zb {

namespace {

const char* const kTemplateFiles[] = {"REGISTRY.BGT", "BACKUP/REGISTRY.BAK", "BUDGETS/EXAMPLE.BGT",
                                      "PROGRAM/VELHELP.TXT"};
const char* const kHelpFile = "PROGRAM/VELHELP.TXT";

const char* const kUsage =
    "Usage: zbudget [--data DIR]\n"
    "       zbudget [--data DIR] SUBCOMMAND [ARGUMENTS]\n"
    "A 52-week zero-base budget planner for the household.\n"
    "\n"
    "Subcommands, for scripts and spreadsheets (never the full screen; results on\n"
    "standard output, errors on standard error; 'zbudget SUBCOMMAND --help' tells more):\n"
    "  list                      the budgets: name, year, owner, items, last change\n"
    "  show NAME                 the zero-base results as text, CSV or JSON\n"
    "  export NAME               the items as CSV or JSON, payments as a calendar (ics),\n"
    "                            the plan as a journal for hledger or ledger\n"
    "  import NAME FILE          items from CSV or JSON into a new or existing budget\n"
    "  print NAME                the printed budget as PDF (not available in this build yet)\n"
    "  graph NAME -o FILE.png    the graphs as pictures (not available in this build yet)\n"
    "\n"
    "  --data DIR   keep the budgets, the registry and the help file in DIR\n"
    "               (default: $XDG_DATA_HOME/zbudget, else ~/.local/share/zbudget)\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n";

std::string Join(const std::string& directory, const std::string& name) {
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Makes a directory and every missing parent.
int MakeDirectories(const std::string& path) {
    if (path.empty() || IsDirectory(path)) return kFileOk;
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) {
        int code = MakeDirectories(path.substr(0, slash));
        if (code != kFileOk) return code;
    }
    return MakeDirectory(path);
}

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " " + path + " (error " + std::to_string(code) + ")";
}

// A plan of one kind with nothing else to it but, for an error, its message.
LaunchPlan Only(LaunchKind kind, std::string message) {
    LaunchPlan plan;
    plan.kind = kind;
    plan.message = std::move(message);
    return plan;
}

}  // namespace

LaunchPlan PlanLaunch(const std::vector<std::string>& arguments) {
    LaunchPlan plan;
    std::string tail;
    bool tailGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (plan.kind == LaunchKind::Subcommand && argument != "--data" && !argument.starts_with("--data=")) {
            plan.subcommandWords.push_back(argument);
        } else if (argument.find('\xff') != std::string::npos) {
            tail += (tailGiven ? " " : "") + argument;
            tailGiven = true;
        } else if (argument == "--help" || argument == "-h") {
            return Only(LaunchKind::Help, "");
        } else if (argument == "--version") {
            return Only(LaunchKind::Version, "");
        } else if (argument == "--data" || argument.starts_with("--data=")) {
            std::string value;
            if (argument == "--data") {
                if (i + 1 >= arguments.size()) return Only(LaunchKind::Error, "--data needs a directory");
                value = arguments[++i];
            } else {
                value = argument.substr(7);
            }
            if (value.empty()) return Only(LaunchKind::Error, "--data needs a directory");
            plan.dataDirectory = value;
        } else if (!tailGiven && IsSubcommandName(argument)) {
            plan.kind = LaunchKind::Subcommand;
            plan.subcommand = argument;
        } else {
            return Only(LaunchKind::Error, "unknown argument " + argument);
        }
    }
    if (tailGiven && plan.kind != LaunchKind::Subcommand) {
        plan.kind = LaunchKind::Tail;
        plan.tail = tail;
    }
    return plan;
}

std::string DefaultDataDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return Join(xdgDataHome, "zbudget");
    if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "zbudget");
    return "";
}

std::string StandardCommandTail() {
    const std::string end(1, '\xff');
    return end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
}

bool PrepareDataDirectory(const std::string& dataDirectory, const std::string& templateDirectory,
                          std::string& problem) {
    for (const char* folder : {"", "BUDGETS", "BACKUP", "PROGRAM"}) {
        const std::string path = Join(dataDirectory, folder);
        if (int code = MakeDirectories(path); code != kFileOk) {
            problem = Describe("cannot make the directory", path, code);
            return false;
        }
    }
    const bool firstUse = EntryExists(Join(dataDirectory, "REGISTRY.BGT")) != kFileOk &&
                          EntryExists(Join(dataDirectory, "BACKUP/REGISTRY.BAK")) != kFileOk;
    for (const char* name : kTemplateFiles) {
        const std::string source = Join(templateDirectory, name);
        const std::string destination = Join(dataDirectory, name);
        const bool help = std::string(name) == kHelpFile;
        if (!help && !(firstUse && EntryExists(destination) != kFileOk)) continue;
        std::vector<uint8_t> wanted;
        if (int code = ReadWholeFile(source, wanted); code != kFileOk) {
            if (help && !firstUse) continue;  // the program can work without a fresh help file
            problem = Describe("cannot read the template", source, code);
            return false;
        }
        if (help) {
            std::vector<uint8_t> installed;
            if (ReadWholeFile(destination, installed) == kFileOk && installed == wanted) continue;
        }
        if (int code = ReplaceFile(destination, wanted); code != kFileOk) {
            problem = Describe("cannot write", destination, code);
            return false;
        }
    }
    return true;
}

int LauncherMain(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const LaunchPlan plan = PlanLaunch(arguments);
    switch (plan.kind) {
        case LaunchKind::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case LaunchKind::Version:
            std::printf("zbudget %s\n", ZB_VERSION);
            return 0;
        case LaunchKind::Error:
            std::fprintf(stderr, "zbudget: %s\nTry 'zbudget --help'.\n", plan.message.c_str());
            return 2;
        case LaunchKind::Subcommand:
            if (AsksForHelp(plan.subcommandWords)) return RunSubcommand(plan.subcommand, plan.subcommandWords);
            break;
        case LaunchKind::Program:
        case LaunchKind::Tail:
            break;
    }

    std::string directory = plan.dataDirectory;
    if (plan.kind != LaunchKind::Tail) {
        if (directory.empty()) directory = DefaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (directory.empty()) {
            std::fputs("zbudget: no data directory: set HOME or give --data DIR\n", stderr);
            return 1;
        }
        std::string problem;
        if (!PrepareDataDirectory(directory, ZB_TEMPLATE_DIR, problem)) {
            std::fprintf(stderr, "zbudget: %s\n", problem.c_str());
            return 1;
        }
    }
    std::string callerDirectory;
    if (plan.kind == LaunchKind::Subcommand) CurrentDirectory(callerDirectory);
    if (!directory.empty()) {
        if (int code = ChangeDirectory(directory); code != kFileOk) {
            std::fprintf(stderr, "zbudget: cannot change into %s (error %d)\n", directory.c_str(), code);
            return 1;
        }
    }
    if (plan.kind == LaunchKind::Subcommand) return RunSubcommand(plan.subcommand, plan.subcommandWords, callerDirectory);
    StartTerminal();
    ProgramEntry(plan.kind == LaunchKind::Tail ? plan.tail : StandardCommandTail());
    StopTerminal();
    return 0;
}

}  // namespace zb
