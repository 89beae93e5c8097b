#include "main/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "cli/subcommands.h"
#include "main/program.h"
#include "platform/system/files.h"
#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"
#include "platform/printer/print_target.h"
#include "store/registry_rebuild.h"
#include "util/run_state.h"

namespace zb {

namespace {

const char* const kTemplateFiles[] = {"REGISTRY.BGT", "BACKUP/REGISTRY.BAK", "BUDGETS/EXAMPLE.BGT",
                                      "PROGRAM/VELHELP.TXT"};
const char* const kHelpFile = "PROGRAM/VELHELP.TXT";

const char* const kUsage =
    "Usage: zbudget [--data DIR] [--lpt1 TARGET] [--lpt2 TARGET] [--paper letter|a4]\n"
    "               [--graphics sixel|kitty|iterm|text]\n"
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
    "  print NAME                the printouts as a PDF (or to the printer port's target)\n"
    "  graph NAME                the graphs as a PNG picture\n"
    "\n"
    "  --data DIR      keep the budgets, the registry and the help file in DIR\n"
    "                  (default: $XDG_DATA_HOME/zbudget, else ~/.local/share/zbudget)\n"
    "  --lpt1 TARGET   where printer port LPT1 prints (default: pdf)\n"
    "  --lpt2 TARGET   where printer port LPT2 prints (default: system)\n"
    "                  TARGET is pdf (one PDF file per print job in PRINTS/ of the\n"
    "                  data directory), system (that PDF sent to the default printer\n"
    "                  through lp) or a path (the raw printer bytes appended to a\n"
    "                  printer device such as /dev/usb/lp0, or to a file)\n"
    "  --paper SIZE    page size of the PDF files: letter (default) or a4\n"
    "  --graphics WAY  show graphs as sixel, kitty or iterm pictures, or as braille\n"
    "                  text (default: what the terminal offers)\n"
    "  --help          show this text and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Environment: ZBUDGET_LPT1 and ZBUDGET_LPT2 give the targets, ZBUDGET_GRAPHICS the\n"
    "way of showing graphs, when the options do not.\n";

std::string Join(const std::string& directory, const std::string& name) {
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

// What the launcher made on the way, so that a failure leaves nothing half made.
struct MadeOnTheWay {
    std::vector<std::string> directories;
    std::vector<std::string> files;
    void Undo() const {
        for (auto file = files.rbegin(); file != files.rend(); ++file) RemoveFile(*file);
        for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
            RemoveEmptyDirectory(*directory);
        }
    }
};

// Makes a directory and every missing parent; `failed` names the one that could not be made.
int MakeDirectories(const std::string& path, MadeOnTheWay& made, std::string& failed) {
    if (path.empty() || IsDirectory(path)) return kFileOk;
    if (path.size() > 1 && path.back() == '/') return MakeDirectories(path.substr(0, path.size() - 1), made, failed);
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) {
        int code = MakeDirectories(path.substr(0, slash), made, failed);
        if (code != kFileOk) return code;
    }
    failed = path;
    if (EntryExists(path) == kFileOk) return kFileExistsAlready;  // a file where a folder should be
    int code = MakeDirectory(path);
    if (code == kFileOk) made.directories.push_back(path);
    return code;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when missing.
bool OptionValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name,
                 std::string& value) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) return false;
        value = arguments[++i];
    } else {
        value = argument.substr(name.size() + 1);
    }
    return !value.empty();
}

LaunchPlan Plan(LaunchKind kind, std::string message) {
    LaunchPlan plan;
    plan.kind = kind;
    plan.message = std::move(message);
    return plan;
}

bool IsOption(const std::string& argument, const std::string& name) {
    return argument == name || argument.starts_with(name + "=");
}

void BindPrinterPorts(const LaunchPlan& plan) {
    std::error_code ignored;
    const std::string start = std::filesystem::current_path(ignored).string();
    const std::string lpt1 = PrintTargetFor(plan.lpt1, std::getenv("ZBUDGET_LPT1"), start);
    const std::string lpt2 = PrintTargetFor(plan.lpt2, std::getenv("ZBUDGET_LPT2"), start);
    if (!lpt1.empty()) BindPrintTarget(1, lpt1);
    if (!lpt2.empty()) BindPrintTarget(2, lpt2);
    SetPrintPaper(plan.a4Paper ? PaperSize::A4 : PaperSize::Letter);
}

const TemplateFile* TemplateNamed(std::span<const TemplateFile> templates, std::string_view name) {
    for (const TemplateFile& file : templates) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

// "cannot make the directory /x/y: Permission denied"
std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " " + path + ": " + ResultText(code);
}

}  // namespace

LaunchPlan PlanLaunch(const std::vector<std::string>& arguments) {
    LaunchPlan plan;
    std::string tail;
    bool tailGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The launcher's own options may stand after a subcommand too.
        const bool launcherOption = IsOption(argument, "--data") || IsOption(argument, "--lpt1") ||
                                    IsOption(argument, "--lpt2") || IsOption(argument, "--paper");
        if (plan.kind == LaunchKind::Subcommand && !launcherOption) {
            plan.subcommandWords.push_back(argument);
        } else if (argument.find('\xff') != std::string::npos) {
            tail += (tailGiven ? " " : "") + argument;
            tailGiven = true;
        } else if (argument == "--help" || argument == "-h") {
            return Plan(LaunchKind::Help, "");
        } else if (argument == "--version") {
            return Plan(LaunchKind::Version, "");
        } else if (IsOption(argument, "--data")) {
            if (!OptionValue(arguments, i, "--data", plan.dataDirectory)) {
                return Plan(LaunchKind::Error, "--data needs a directory");
            }
        } else if (IsOption(argument, "--lpt1") || IsOption(argument, "--lpt2")) {
            const std::string name = argument.substr(0, 6);
            if (!OptionValue(arguments, i, name, name == "--lpt1" ? plan.lpt1 : plan.lpt2)) {
                return Plan(LaunchKind::Error, name + " needs a target: pdf, system or a path");
            }
        } else if (IsOption(argument, "--paper")) {
            std::string size;
            if (!OptionValue(arguments, i, "--paper", size) || (size != "letter" && size != "a4")) {
                return Plan(LaunchKind::Error, "--paper takes letter or a4");
            }
            plan.a4Paper = size == "a4";
        } else if (IsOption(argument, "--graphics")) {
            if (!OptionValue(arguments, i, "--graphics", plan.graphics) || !GraphicsProtocolNamed(plan.graphics)) {
                return Plan(LaunchKind::Error, "--graphics takes sixel, kitty, iterm or text");
            }
        } else if (!tailGiven && IsSubcommandName(argument)) {
            plan.kind = LaunchKind::Subcommand;
            plan.subcommand = argument;
        } else {
            return Plan(LaunchKind::Error, "unknown argument " + argument);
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

std::string PrintTargetFor(const std::string& option, const char* environment,
                           const std::string& startDirectory) {
    const std::string target = !option.empty() ? option : (environment ? environment : "");
    if (target.empty() || target == "pdf" || target == "system" || target.front() == '/') return target;
    return Join(startDirectory, target);
}

std::string StandardCommandTail() {
    const std::string end(1, '\xff');
    return end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
}

bool PrepareDataDirectory(const std::string& dataDirectory, std::span<const TemplateFile> templates,
                          std::string& problem) {
    MadeOnTheWay made;
    auto fail = [&](const std::string& text) {
        problem = text;
        made.Undo();
        return false;
    };
    for (const char* folder : {"", "BUDGETS", "BACKUP", "PROGRAM"}) {
        std::string failed;
        if (int code = MakeDirectories(Join(dataDirectory, folder), made, failed); code != kFileOk) {
            return fail(code == kFileExistsAlready
                            ? "cannot make the directory " + failed + ": a file of that name is in the way"
                            : Describe("cannot make the directory", failed, code));
        }
    }
    // Budget files of the user's without either registry: the program rebuilds the
    // registry from them, so no fresh one may be put over them.
    const bool firstUse = EntryExists(Join(dataDirectory, "REGISTRY.BGT")) != kFileOk &&
                          EntryExists(Join(dataDirectory, "BACKUP/REGISTRY.BAK")) != kFileOk &&
                          !HoldsUsersBudget(BudgetNamesOnDisk(Join(dataDirectory, "BUDGETS/")));
    for (const char* name : kTemplateFiles) {
        const std::string destination = Join(dataDirectory, name);
        const bool help = std::string(name) == kHelpFile;
        if (!help && !(firstUse && EntryExists(destination) != kFileOk)) continue;
        const TemplateFile* wanted = TemplateNamed(templates, name);
        if (!wanted) {
            if (help && !firstUse) continue;  // the program can work without a fresh help file
            return fail(std::string("the program carries no template ") + name);
        }
        const std::vector<uint8_t> bytes(wanted->bytes.begin(), wanted->bytes.end());
        std::vector<uint8_t> installed;
        const bool existed = ReadWholeFile(destination, installed) == kFileOk;
        if (help && existed && installed == bytes) continue;
        if (int code = ReplaceFile(destination, bytes); code != kFileOk) {
            return fail(Describe("cannot write", destination, code));
        }
        if (!existed) made.files.push_back(destination);
    }
    return true;
}

int WithOutputClosed(int status) {
    errno = 0;
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) == 0 && !failed) return status;
    std::fprintf(stderr, "zbudget: cannot write the output: %s\n", std::strerror(errno != 0 ? errno : EIO));
    return status == kExitQuit ? kExitFault : status;
}

int LauncherMain(int argc, char** argv, std::span<const TemplateFile> templates) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const LaunchPlan plan = PlanLaunch(arguments);
    switch (plan.kind) {
        case LaunchKind::Help:
            std::fputs(kUsage, stdout);
            return kExitQuit;
        case LaunchKind::Version:
            std::printf("zbudget %s\n", ZB_VERSION);
            return kExitQuit;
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

    BindPrinterPorts(plan);
    std::string directory = plan.dataDirectory;
    if (plan.kind != LaunchKind::Tail) {
        if (directory.empty()) directory = DefaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (directory.empty()) {
            std::fputs("zbudget: no data directory: set HOME or give --data DIR\n", stderr);
            return 1;
        }
        std::string problem;
        if (!PrepareDataDirectory(directory, templates, problem)) {
            std::fprintf(stderr, "zbudget: %s\n", problem.c_str());
            return 1;
        }
    }
    std::error_code ignored;
    const std::string callerDirectory = std::filesystem::current_path(ignored).string();
    if (!directory.empty()) {
        if (int code = ChangeDirectory(directory); code != kFileOk) {
            std::fprintf(stderr, "zbudget: cannot change into %s: %s\n", directory.c_str(),
                         ResultText(code).c_str());
            return 1;
        }
    }
    if (!plan.graphics.empty()) SetGraphicsChoice(*GraphicsProtocolNamed(plan.graphics));
    if (plan.kind == LaunchKind::Subcommand) return RunSubcommand(plan.subcommand, plan.subcommandWords, callerDirectory);
    StartTerminal();
    ProgramEntry(plan.kind == LaunchKind::Tail ? plan.tail : StandardCommandTail());
    StopTerminal();
    return run.exitStatus;
}

}  // namespace zb
