// The subcommands of the launcher, for scripts and spreadsheets, each one row of the
// table in cli/subcommand_table.cpp. Each works on the data directory the
// launcher has prepared and made current, never starts the full screen, writes its
// results to standard output and its errors to standard error, and returns the exit
// status: 0 done, 1 failed, 2 a usage error.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "util/run_state.h"

namespace zb {

// The program's exit statuses (util/run_state.h), as the subcommands use them.
constexpr int kExitDone = kExitQuit;
constexpr int kExitFailed = kExitFault;

// A subcommand is one row: its name, what the launcher's usage says of it, the options
// it takes, its formats, its --help and the function that runs it. Dispatch, --help,
// the usage's list and the option lists the completions are checked against all come
// from the rows (cli/subcommand_table.cpp).
struct Subcommand {
    std::string_view name;
    std::string_view synopsis;  // its words in the usage's list: "import NAME FILE"
    std::string_view summary;   // beside them, a line each
    OptionSet options;
    FormatChoice formats;
    std::string_view help;
    // A reference, so that a row without its run function does not compile.
    int (&run)(const SubcommandArguments& arguments);
};

// The rows, in the order the usage lists them.
std::span<const Subcommand> Subcommands();
// The row of `name`; null when there is none.
const Subcommand* FindSubcommand(std::string_view name);

bool IsSubcommandName(std::string_view word);

// The --help text of a subcommand (what `zbudget help NAME` shows too).
std::string SubcommandHelp(std::string_view name);

// The subcommands' names, in the order of their rows.
std::vector<std::string> SubcommandNames();

// The usage's list of the subcommands, two columns: "  list     the budgets...".
std::string SubcommandList();

// The options of a subcommand ("--help"/"-h" among them); empty for an unknown name.
std::vector<OptionRule> SubcommandOptions(std::string_view name);

// Reads the words after the subcommand's name by its row (cli/arguments.h).
SubcommandArguments ParseSubcommandWords(std::string_view name, const std::vector<std::string>& words,
                                         const std::vector<OptionRule>& outer = {});

// Runs the subcommand on the current directory (the data directory), or shows its help
// when the arguments ask for it. Files named on the command line are taken relative to
// `callerDirectory`, the directory it was started in.
int RunSubcommand(std::string_view name, const SubcommandArguments& arguments,
                  const std::string& callerDirectory = "");

// What the subcommand in progress was started with.
struct SubcommandState {
    std::string callerDirectory;
    int outputError = 0;  // the system error of the first write to standard output that failed
    bool folderSettled = false;  // the registry was made to follow the budget files this run
};
extern SubcommandState subcommand;

// A path named on the command line, as the caller meant it.
std::string CallerPath(const std::string& path);

// The subcommands, each on the arguments after its name: the run functions of the rows.
int ListCommand(const SubcommandArguments& arguments);
int ShowCommand(const SubcommandArguments& arguments);
int ExportCommand(const SubcommandArguments& arguments);
int ImportCommand(const SubcommandArguments& arguments);
int PrintCommand(const SubcommandArguments& arguments);
int GraphCommand(const SubcommandArguments& arguments);
int CopyCommand(const SubcommandArguments& arguments);
int DeleteCommand(const SubcommandArguments& arguments);
int RenameCommand(const SubcommandArguments& arguments);
int PaydaysCommand(const SubcommandArguments& arguments);

// A message may repeat what the user typed or a file held (a budget's name, a row's
// field): its control bytes are shown as "?", so that no message can send the terminal
// a command.
std::string Harmless(std::string_view text);

// Shared by the subcommands: a message on standard error ("zbudget NAME: ..."), and the
// usage error with a pointer to the help.
int Failure(std::string_view command, const std::string& message);
int UsageError(std::string_view command, const std::string& message);
void Warning(std::string_view command, const std::string& message);
// Writes to standard output; false (the error kept in subcommand.outputError) when the
// text could not be written whole. A subcommand whose output was not written fails:
// RunSubcommand checks the last flush and says why.
bool WriteOut(const std::string& text);

// The report line of a command that changed something (a copy made, a print sent): the
// change is its result, so a report that cannot be written is a warning on standard
// error, never a failure that would make a retry meet the change as already made.
void Report(std::string_view command, const std::string& text);

// True when -o/--output names standard output: not given, or "-".
bool OutputIsStandard(const SubcommandArguments& arguments);
// A subcommand's result where -o/--output sends it: standard output, or the file named
// (relative to the caller's directory), replaced whole. The exit status.
int WriteResult(std::string_view command, const SubcommandArguments& arguments, const std::string& bytes);

// The budget a subcommand names, read from its file (a damaged file's warning shown) and,
// when asked, opened and computed. False, with the message shown, when it cannot be.
struct StoredBudget;
bool ReadNamedBudget(std::string_view command, const std::string& wanted, bool compute, StoredBudget& stored);

}  // namespace zb
