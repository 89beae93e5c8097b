#include "main/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "cli/subcommands.h"
#include "main/program.h"
#include "platform/system/files.h"
#include "platform/graphics/graphics_present.h"
#include "platform/system/options.h"
#include "platform/platform.h"
#include "platform/printer/print_target.h"
#include "store/registry_rebuild.h"
#include "util/run_state.h"

namespace zb {

namespace {

const char* const kTemplateFiles[] = {"REGISTRY.BGT", "BACKUP/REGISTRY.BAK", "BUDGETS/EXAMPLE.BGT",
                                      "PROGRAM/VELHELP.TXT"};
const char* const kHelpFile = "PROGRAM/VELHELP.TXT";

constexpr std::string_view kUsageHead =
    "Usage: zbudget [--data DIR] [--lpt1 TARGET] [--lpt2 TARGET] [--paper letter|a4]\n"
    "               [--graphics sixel|kitty|iterm|text]\n"
    "       zbudget [--data DIR] SUBCOMMAND [ARGUMENTS]\n"
    "       zbudget help [SUBCOMMAND]\n"
    "A 52-week zero-base budget planner for the household.\n"
    "\n"
    "Subcommands, for scripts and spreadsheets (never the full screen; results on\n"
    "standard output or the file of -o FILE, errors on standard error; 'zbudget help\n"
    "SUBCOMMAND' or 'zbudget SUBCOMMAND --help' tells more):\n";
// The list of the subcommands, from their rows, stands between the two.
constexpr std::string_view kUsageTail =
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
    "  --help, -h      show this text and end\n"
    "  --version, -V   show the version and end\n"
    "Options may stand before or after the other words; \"--\" ends them, so that a\n"
    "name or file beginning with \"-\" can follow. -o -, where a subcommand writes a\n"
    "file, means standard output.\n"
    "\n"
    "Environment: ZBUDGET_LPT1 and ZBUDGET_LPT2 give the targets, ZBUDGET_GRAPHICS the\n"
    "way of showing graphs, when the options do not. NO_COLOR, set and not empty,\n"
    "starts the full screen in the monochrome look and sends the terminal no colours\n"
    "(its own colours with reverse, bold and underline); the stored setting stays.\n";

std::string Usage() { return std::string(kUsageHead) + SubcommandList() + std::string(kUsageTail); }

// "list, show, ...": the subcommands, for a message.
std::string JoinedNames() {
    std::string names;
    for (const std::string& name : SubcommandNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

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

// Makes a directory and every missing parent; `failed` names the one that could not be
// made. With `ownerOnly` the directory itself (not its parents) is its owner's alone.
int MakeDirectories(const std::string& path, MadeOnTheWay& made, std::string& failed, bool ownerOnly = false) {
    if (path.empty() || IsDirectory(path)) return kFileOk;
    if (path.size() > 1 && path.back() == '/') {
        return MakeDirectories(path.substr(0, path.size() - 1), made, failed, ownerOnly);
    }
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) {
        int code = MakeDirectories(path.substr(0, slash), made, failed);
        if (code != kFileOk) return code;
    }
    failed = path;
    if (EntryExists(path) == kFileOk) return kFileExistsAlready;  // a file where a folder should be
    int code = MakeDirectory(path, ownerOnly);
    if (code == kFileOk) made.directories.push_back(path);
    return code;
}

LaunchPlan Plan(LaunchKind kind, std::string message) {
    LaunchPlan plan;
    plan.kind = kind;
    plan.message = std::move(message);
    return plan;
}

OptionRule Valued(const char* name) { return {name, 0, true}; }

// The launcher's options; the first four may stand among a subcommand's words too.
const std::vector<OptionRule> kSharedOptions = {Valued("data"), Valued("lpt1"), Valued("lpt2"), Valued("paper")};
const std::vector<OptionRule> kLauncherOptions = {Valued("data"),     Valued("lpt1"),      Valued("lpt2"),
                                                  Valued("paper"),    Valued("graphics"),  {"help", 'h', false},
                                                  {"version", 'V', false}};

// Puts one of the launcher's options into the plan; false, with the plan an error, when
// its value will not do.
bool TakeOption(const GivenOption& given, LaunchPlan& plan) {
    const std::string& value = given.value;
    auto refuse = [&](const std::string& message) {
        plan = Plan(LaunchKind::Error, message);
        return false;
    };
    if (given.name == "help") {
        plan = Plan(LaunchKind::Help, "");
    } else if (given.name == "version") {
        plan = Plan(LaunchKind::Version, "");
    } else if (given.name == "data") {
        if (value.empty()) return refuse("--data needs a directory");
        plan.dataDirectory = value;
    } else if (given.name == "lpt1" || given.name == "lpt2") {
        if (value.empty()) return refuse("--" + given.name + " needs a target: pdf, system or a path");
        (given.name == "lpt1" ? plan.lpt1 : plan.lpt2) = value;
    } else if (given.name == "paper") {
        if (value != "letter" && value != "a4") return refuse("--paper takes letter or a4");
        plan.a4Paper = value == "a4";
    } else if (given.name == "graphics") {
        if (!GraphicsProtocolNamed(value)) return refuse("--graphics takes sixel, kitty, iterm or text");
        plan.graphics = value;
    }
    return true;
}

// Takes the options in order; false when one ended the planning (help, version, an error).
bool TakeOptions(const std::vector<GivenOption>& options, LaunchPlan& plan) {
    for (const GivenOption& given : options) {
        if (!TakeOption(given, plan) || plan.kind == LaunchKind::Help || plan.kind == LaunchKind::Version) {
            return false;
        }
    }
    return true;
}

// "a needs a value" -> "--graphics takes ..." where the launcher has a better word for it.
std::string LauncherProblem(const std::string& problem) {
    if (problem.starts_with("--data ")) return "--data needs a directory";
    if (problem.starts_with("--lpt1 ") || problem.starts_with("--lpt2 ")) {
        return problem.substr(0, 6) + " needs a target: pdf, system or a path";
    }
    if (problem.starts_with("--paper ")) return "--paper takes letter or a4";
    if (problem.starts_with("--graphics ")) return "--graphics takes sixel, kitty, iterm or text";
    return problem;
}

void BindPrinterPorts(const LaunchPlan& plan) {
    const std::string start = CurrentDirectory();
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

const std::vector<OptionRule>& LauncherOptions() { return kLauncherOptions; }
const std::vector<OptionRule>& SharedOptions() { return kSharedOptions; }

LaunchPlan PlanLaunch(const std::vector<std::string>& arguments) {
    LaunchPlan plan;
    // A word holding byte 255 makes the whole line a command tail for the program proper:
    // those words are the tail, the others can only be the launcher's options.
    std::vector<std::string> others;
    std::string tail;
    for (const std::string& argument : arguments) {
        if (argument.find('\xff') == std::string::npos) {
            others.push_back(argument);
        } else {
            tail += (tail.empty() ? "" : " ") + argument;
        }
    }
    if (!tail.empty()) {
        const ParsedWords parsed = ParseWords(others, kLauncherOptions, OptionOrder::Anywhere);
        if (!parsed.problem.empty()) return Plan(LaunchKind::Error, LauncherProblem(parsed.problem));
        if (!parsed.positional.empty()) return Plan(LaunchKind::Error, "unknown argument " + parsed.positional[0]);
        if (!TakeOptions(parsed.options, plan)) return plan;
        plan.kind = LaunchKind::Tail;
        plan.tail = tail;
        return plan;
    }

    // The launcher's options, up to the first other word: a subcommand, or "help".
    const ParsedWords parsed = ParseWords(arguments, kLauncherOptions, OptionOrder::BeforeFirstWord);
    if (!parsed.problem.empty()) return Plan(LaunchKind::Error, LauncherProblem(parsed.problem));
    if (!TakeOptions(parsed.options, plan)) return plan;
    if (parsed.positional.empty()) return plan;
    const std::string& word = parsed.positional[0];
    const std::vector<std::string> rest(parsed.positional.begin() + 1, parsed.positional.end());
    if (word == "help") {
        // "help --help" and "help help" ask what help does: the program's help says it.
        if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h" || rest[0] == "help")) {
            return Plan(LaunchKind::Help, "");
        }
        if (rest.size() > 1 || (rest.size() == 1 && !IsSubcommandName(rest[0]))) {
            return Plan(LaunchKind::Error, "help takes one subcommand name: " + JoinedNames());
        }
        plan = Plan(LaunchKind::Help, "");
        if (!rest.empty()) plan.helpTopic = rest[0];
        return plan;
    }
    if (!IsSubcommandName(word)) return Plan(LaunchKind::Error, "unknown argument " + word);
    plan.kind = LaunchKind::Subcommand;
    plan.subcommand = word;
    plan.subcommandArguments = ParseSubcommandWords(word, rest, kSharedOptions);
    for (const GivenOption& given : plan.subcommandArguments.outerOptions) {
        if (!TakeOption(given, plan)) return plan;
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
        // A household's budget is private: a data directory the program makes is its
        // owner's alone (one that exists keeps the mode its owner gave it).
        if (int code = MakeDirectories(Join(dataDirectory, folder), made, failed, *folder == '\0'); code != kFileOk) {
            return fail(code == kFileExistsAlready
                            ? "cannot make the directory " + failed + ": a file of that name is in the way"
                            : Describe("cannot make the directory", failed, code));
        }
        // In a private one, every folder and file the program makes is private too.
        if (*folder == '\0' && IsOwnerOnly(dataDirectory)) MakeNewFilesOwnerOnly();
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

namespace {

// The help or the version on standard output; one that was closed takes none of it.
int WriteAnswer(const std::string& text) {
    if (StandardDescriptorWasClosed(1)) {
        std::fprintf(stderr, "zbudget: cannot write the output: %s\n", std::strerror(EBADF));
        return kExitFault;
    }
    std::fputs(text.c_str(), stdout);
    return kExitQuit;
}

}  // namespace

int LauncherMain(int argc, char** argv, std::span<const TemplateFile> templates) {
    TakeClosedStandardDescriptors();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const LaunchPlan plan = PlanLaunch(arguments);
    switch (plan.kind) {
        case LaunchKind::Help:
            return WriteAnswer(plan.helpTopic.empty() ? Usage() : SubcommandHelp(plan.helpTopic));
        case LaunchKind::Version:
            return WriteAnswer(std::string("zbudget ") + ZB_VERSION + "\n");
        case LaunchKind::Error:
            std::fprintf(stderr, "zbudget: %s\nTry 'zbudget --help'.\n", plan.message.c_str());
            return 2;
        case LaunchKind::Subcommand:
            // Help and usage errors need no data directory.
            if (plan.subcommandArguments.help || !plan.subcommandArguments.problem.empty()) {
                return RunSubcommand(plan.subcommand, plan.subcommandArguments);
            }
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
    const std::string callerDirectory = CurrentDirectory();
    if (!directory.empty()) {
        if (int code = ChangeDirectory(directory); code != kFileOk) {
            std::fprintf(stderr, "zbudget: cannot change into %s: %s\n", directory.c_str(),
                         ResultText(code).c_str());
            return 1;
        }
    }
    if (!plan.graphics.empty()) SetGraphicsChoice(*GraphicsProtocolNamed(plan.graphics));
    if (plan.kind == LaunchKind::Subcommand) return RunSubcommand(plan.subcommand, plan.subcommandArguments, callerDirectory);
    StartTerminal();
    ProgramEntry(plan.kind == LaunchKind::Tail ? plan.tail : StandardCommandTail());
    StopTerminal();
    return run.exitStatus;
}

}  // namespace zb
