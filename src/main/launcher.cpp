#include "main/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/program.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/print_target.h"

namespace zb {

namespace {

const char* const kTemplateFiles[] = {"REGISTRY.BGT", "BACKUP/REGISTRY.BAK", "BUDGETS/EXAMPLE.BGT",
                                      "PROGRAM/VELHELP.TXT"};
const char* const kHelpFile = "PROGRAM/VELHELP.TXT";

const char* const kUsage =
    "Usage: zbudget [--data DIR] [--lpt1 TARGET] [--lpt2 TARGET] [--paper letter|a4]\n"
    "A 52-week zero-base budget planner for the household.\n"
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
    "  --help          show this text and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Environment: ZBUDGET_LPT1 and ZBUDGET_LPT2 give the targets when the options do not.\n";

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

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " " + path + " (error " + std::to_string(code) + ")";
}

}  // namespace

LaunchPlan PlanLaunch(const std::vector<std::string>& arguments) {
    LaunchPlan plan;
    std::string tail;
    bool tailGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.find('\xff') != std::string::npos) {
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
        } else {
            return Plan(LaunchKind::Error, "unknown argument " + argument);
        }
    }
    if (tailGiven) {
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
        case LaunchKind::Program:
        case LaunchKind::Tail:
            break;
    }

    BindPrinterPorts(plan);
    std::string directory = plan.dataDirectory;
    if (plan.kind == LaunchKind::Program) {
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
    if (!directory.empty()) {
        if (int code = ChangeDirectory(directory); code != kFileOk) {
            std::fprintf(stderr, "zbudget: cannot change into %s (error %d)\n", directory.c_str(), code);
            return 1;
        }
    }
    StartTerminal();
    ProgramEntry(plan.kind == LaunchKind::Tail ? plan.tail : StandardCommandTail());
    StopTerminal();
    return 0;
}

}  // namespace zb
