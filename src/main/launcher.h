// The launcher: `zbudget` finds the data directory (--data DIR, else
// $XDG_DATA_HOME/zbudget, else ~/.local/share/zbudget), creates it on first use from
// the templates the program carries, refreshes the help file when the installed one differs,
// changes into it and enters the program with the four-field command tail
// "", "BUDGETS/", "BACKUP/", "PROGRAM/" (each ended by byte 255). An argument holding
// byte 255 is a command tail of its own and goes straight to the program proper.
// --lpt1 / --lpt2 (or ZBUDGET_LPT1 / ZBUDGET_LPT2) bind the printer ports to "pdf",
// "system" or a path, and --paper chooses the PDF pages' size.
// A subcommand (a row of cli/subcommand_table.cpp) serves scripts on the same data
// directory without the full screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

namespace zb {

enum class LaunchKind { Program, Tail, Subcommand, Help, Version, Error };

struct LaunchPlan {
    LaunchKind kind = LaunchKind::Program;
    std::string dataDirectory;  // from --data; empty when not given
    std::string tail;           // LaunchKind::Tail: the command tail as given
    std::string message;        // LaunchKind::Error: what was wrong
    std::string lpt1, lpt2;     // --lpt1 / --lpt2 print targets; empty when not given
    bool a4Paper = false;       // --paper a4 (else Letter)
    std::string graphics;       // from --graphics (sixel, kitty, iterm or text); empty when not given
    std::string subcommand;     // LaunchKind::Subcommand: its name ("list", "show", ...)
    SubcommandArguments subcommandArguments;  // the words after it, read (the launcher's options taken out)
    std::string helpTopic;      // LaunchKind::Help from "help NAME": the subcommand; else empty
};

// The launcher's own options, and the ones of them that may stand among a
// subcommand's words too (--data and the printer's).
const std::vector<OptionRule>& LauncherOptions();
const std::vector<OptionRule>& SharedOptions();

// What the command-line arguments (without the program name) ask for.
LaunchPlan PlanLaunch(const std::vector<std::string>& arguments);

// The data directory when --data is not given: $XDG_DATA_HOME/zbudget when that is an
// absolute path, else $HOME/.local/share/zbudget; empty when neither is usable.
std::string DefaultDataDirectory(const char* xdgDataHome, const char* home);

// The print target of a port: the option, else the environment variable, else the
// port's default (empty). "pdf" and "system" stand as they are; a relative path is taken
// from the directory the launcher was started in (the program runs in the data directory).
std::string PrintTargetFor(const std::string& option, const char* environment,
                           const std::string& startDirectory);

// The command tail the launcher gives the program.
std::string StandardCommandTail();

// One file a new data directory starts from: its path in the data directory
// ("BUDGETS/EXAMPLE.BGT") and its bytes.
struct TemplateFile {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

// Makes the data directory and its BUDGETS, BACKUP and PROGRAM folders; on first use
// (neither the registry nor its backup there) writes every template file that is
// missing; always puts in a fresh help file when the template's differs. Returns false
// with a message for the user when the directory cannot be made ready.
bool PrepareDataDirectory(const std::string& dataDirectory, std::span<const TemplateFile> templates,
                          std::string& problem);

// The program: `templates` are the files it carries for a new data directory.
int LauncherMain(int argc, char** argv, std::span<const TemplateFile> templates);
// Closes standard output at the end of the process: output that could not be written
// (a full disk, a pipe nobody reads) turns a success into a failure, with the reason
// on standard error.
int WithOutputClosed(int status);

}  // namespace zb
