#include "cli/subcommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/registry.h"
#include "util/text.h"

namespace zb {

namespace {

struct SubcommandText {
    std::string_view name;
    std::string_view help;
};

const SubcommandText kSubcommands[] = {
    {"list",
     "Usage: zbudget [--data DIR] list [--format text|csv|json] [--names] [-o FILE]\n"
     "The budgets of the registry, one a line: name, year, owner, number of items and\n"
     "the date and time of the budget file's last change.\n"
     "  --names   only the names, one a line (for shell completions)\n"
     "  -o FILE   write to FILE instead of standard output (\"-\": standard output)\n"},
    {"show",
     "Usage: zbudget [--data DIR] show NAME [--week N | --quarter Q] [--format text|csv|json]\n"
     "                                  [-o FILE]\n"
     "The results of the zero-base computation of budget NAME (any case):\n"
     "  text  the income requirements (bring forward, weekly and monthly rates, carry\n"
     "        forward, the changing income requirements) and the four quarters, week by\n"
     "        week: begin balance, expenses, end balance and the rate of income in force\n"
     "  csv   one row a week: week,begins,begin_balance,expenses,weekly_rate,end_balance\n"
     "        (RFC 4180: CR LF line ends, no byte order mark; amounts in dollars, 2 places)\n"
     "  json  all of it, members in snake_case; every amount as {\"cents\": integer,\n"
     "        \"dollars\": \"text\"}, a week that is not there null\n"
     "  --quarter Q   only the weeks of quarter Q (1 to 4)\n"
     "  --week N      the cross-section of week N: the items due in it, its expenses and\n"
     "                the income expected in it; --week again for more weeks, each in\n"
     "                turn (CSV rows then begin with their week, JSON is an array)\n"
     "  -o FILE       write to FILE instead of standard output (\"-\": standard output)\n"
     "The plan by paydays (zbudget paydays keeps a budget's pay schedule):\n"
     "  --paydays SCHEDULE  weekly, biweekly:YYYY-MM-DD (every two weeks from that\n"
     "                payday), semimonthly:D,D (two days of each month) or monthly:D, or\n"
     "                stored (the budget's own): each payday's set-aside and the end\n"
     "                balance of its week (json: paydays and the plan's week_table)\n"
     "  --balance AMOUNT --week N  catching up: the real balance of the budget money at\n"
     "                the end of week N, and the change to each payday left\n"
     "  --journal FILE --week N    the same, the balance of assets:budget read from an\n"
     "                hledger journal (hledger must be installed)\n"},
    {"export",
     "Usage: zbudget [--data DIR] export NAME [--format csv|json|ics|journal|rules] [-o FILE]\n"
     "Budget NAME's expense items, to standard output:\n"
     "  csv      (the default) kind,purpose,quantity,first_week,last_week,amount, one row an\n"
     "           item (RFC 4180: CR LF line ends, no byte order mark, amounts in dollars)\n"
     "  json     the year, the owner's identification and the items (amounts in cents and\n"
     "           dollars): zbudget import reads it back into the same budget file\n"
     "  ics      every payment as an all-day calendar event on the Sunday its week begins\n"
     "           (iCalendar, RFC 5545, with UIDs that stay the same from export to export)\n"
     "  journal  the plan as plain-text accounting entries: the amount brought forward,\n"
     "           each week's income set aside and each payment (for hledger or ledger)\n"
     "  rules    the plan as periodic transaction rules, the goals of a budget report\n"
     "           in weeks: hledger -f ACTUAL.journal -f RULES.journal balance --budget\n"
     "           -p \"every 7 days from WEEK1\" shows plan against actuals week by week\n"
     "  -o FILE  write to FILE instead of standard output (\"-\": standard output)\n"
     "  --paydays SCHEDULE  (ics, rules) by the paydays of a schedule (see zbudget show\n"
     "           --help; stored: the budget's own): ics adds an event on each payday with\n"
     "           its set-aside, rules set aside income on the paydays, one rule for each\n"
     "           run of paydays with one amount, so the budget report shows each\n"
     "           paycheck's goal\n"},
    {"import",
     "Usage: zbudget [--data DIR] import NAME FILE [--year YYYY] [--replace]\n"
     "                                    [--owner \"FIRST LAST\"] [--format csv|json]\n"
     "Expense items from FILE (CSV with a header row naming the columns kind, purpose,\n"
     "quantity, first_week, last_week and amount, or JSON as zbudget export writes it;\n"
     "\"-\" is standard input) into a new budget NAME (one to eight letters and digits),\n"
     "or with --replace in place of the items of budget NAME. Every item is checked by\n"
     "the rules of the entry forms; a refused item is reported with its line, and\n"
     "nothing is written unless every item is good. A new budget needs its year (--year,\n"
     "or the JSON file's) and its owner's names (--owner, or the JSON file's owner).\n"
     "Fields may be separated by semicolons, as spreadsheets of many locales write\n"
     "them; amounts are dollars with a point for cents (a comma only between groups of\n"
     "three digits: 1,680.00). A file without items is refused: it never empties a budget.\n"
     "The sample budget is never changed, and nothing is done while the program is\n"
     "working on the same data directory.\n"},
    {"copy",
     "Usage: zbudget [--data DIR] copy NAME NEWNAME [--year YYYY] [--owner \"FIRST LAST\"]\n"
     "A new budget NEWNAME (one to eight letters and digits) from budget NAME: its owner's\n"
     "identification and its items, filed as the program files a new budget. The items\n"
     "keep their weeks; in a year of 52 weeks an item's week 53 becomes week 52 (and 53\n"
     "payments a year 52), with a note. An item the new year's weeks cannot hold is\n"
     "named, and nothing is written.\n"
     "  --year YYYY      the new budget's year (by default NAME's: give the next one)\n"
     "  --owner \"F L\"   the new owner's first and last names (the rest of the\n"
     "                   identification is NAME's)\n"},
    {"delete",
     "Usage: zbudget [--data DIR] delete NAME --yes\n"
     "Deletes budget NAME as the program's deletion does: its registry entry, its file in\n"
     "BUDGETS/ and its backup in BACKUP/. It asks nothing, so it needs --yes. The sample\n"
     "budget is never deleted, and nothing is done while the program is working on the\n"
     "same data directory.\n"},
    {"rename",
     "Usage: zbudget [--data DIR] rename NAME NEWNAME\n"
     "Gives budget NAME the name NEWNAME (one to eight letters and digits), in its place in\n"
     "the registry, with its file and backup. The sample budget keeps its name.\n"},
    {"paydays",
     "Usage: zbudget [--data DIR] paydays NAME [SCHEDULE]\n"
     "The pay schedule kept for budget NAME, or with SCHEDULE the one to keep: weekly\n"
     "(income set aside every week, as the plan has it), biweekly:YYYY-MM-DD (every two\n"
     "weeks from that payday), semimonthly:D,D (on two days of each month: 1,15) or\n"
     "monthly:D. A day past a month's end falls on its last day. The schedule is kept in\n"
     "BUDGETS/NAME.PAY beside the budget file, backed up, copied, renamed and deleted with\n"
     "it. zbudget show NAME --paydays stored shows the plan by those paydays. The sample\n"
     "budget's schedule is never kept.\n"},
    {"print",
     "Usage: zbudget [--data DIR] [--lpt1 T] [--lpt2 T] [--paper letter|a4] print NAME\n"
     "                --compact|--verbose|--weeks LIST [-o FILE.pdf]\n"
     "The printouts of budget NAME, as the printouts menu makes them, with the printer\n"
     "configured in the program:\n"
     "  --compact     cover page, income requirements, weekly budget, source information\n"
     "  --verbose     the same with the cross-sections of all weeks\n"
     "  --weeks LIST  the cross-sections of the weeks listed, such as 1,5,10-13\n"
     "  -o FILE.pdf   the pages as a PDF file (\"-\": to standard output); without it\n"
     "                the job goes where the program's printer port sends it (by default\n"
     "                a PDF in PRINTS/ of the data directory; see --lpt1 and --lpt2 in\n"
     "                zbudget --help)\n"},
    {"graph",
     "Usage: zbudget [--data DIR] graph NAME [--quarter Q] [-o FILE.png]\n"
     "The graphic presentations of budget NAME as a picture, drawn as the program draws\n"
     "them (640 x 480, black and white, without the menu):\n"
     "  (no --quarter)  the year overview: the balances and the expenses of every week\n"
     "  --quarter Q     the quarterly graph of quarter Q (1 to 4)\n"
     "  -o FILE.png     the picture's file (\"-\": to standard output); without it the\n"
     "                  picture goes into PRINTS/ of the data directory, named as the\n"
     "                  program names saved pictures\n"},
};

std::string LastChange(int64_t nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    const std::tm* local = std::localtime(&seconds);
    if (!local) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

struct ListedBudget {
    std::string name;
    std::string year;
    std::string owner;
    std::string items;
    std::string changed;
    std::string note;  // why the other fields are empty
};

ListedBudget Describe(const std::string& name) {
    ListedBudget listed;
    listed.name = Utf8FromCp437(name);
    if (!BudgetNameIsSafe(name)) {
        listed.note = "(cannot be used as a file name)";
        return listed;
    }
    StoredBudget stored;
    std::string problem, warning;
    if (!ReadStoredBudget(name, stored, problem, warning)) {
        listed.note = "(file missing or unreadable)";
        return listed;
    }
    listed.year = std::to_string(stored.parsed.image.header.year);
    listed.owner = Utf8FromCp437(OwnerName(stored.owner));
    listed.items = std::to_string(stored.parsed.image.items.size());
    listed.changed = LastChange(stored.modifiedNanoseconds);
    return listed;
}

std::string Padded(const std::string& text, size_t width) {
    size_t shown = 0;  // characters, not bytes
    for (char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(shown < width ? width - shown : 1, ' ');
}

}  // namespace

bool IsSubcommandName(std::string_view word) {
    for (const SubcommandText& command : kSubcommands) {
        if (command.name == word) return true;
    }
    return false;
}

std::string SubcommandHelp(std::string_view name) {
    for (const SubcommandText& command : kSubcommands) {
        if (command.name == name) return std::string(command.help);
    }
    return "";
}

std::vector<std::string> SubcommandNames() {
    std::vector<std::string> names;
    for (const SubcommandText& command : kSubcommands) names.emplace_back(command.name);
    return names;
}

std::string Harmless(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    return out;
}

int Failure(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "zbudget %s: %s\n", Harmless(command).c_str(), Harmless(message).c_str());
    return kExitFailed;
}

int UsageError(std::string_view command, const std::string& message) {
    const std::string name = Harmless(command);
    std::fprintf(stderr, "zbudget %s: %s\nTry 'zbudget %s --help'.\n", name.c_str(), Harmless(message).c_str(),
                 name.c_str());
    return kExitUsage;
}

void Warning(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "zbudget %s: warning: %s\n", Harmless(command).c_str(), Harmless(message).c_str());
}

namespace {

// The first failure is the one to report: later writes to a broken stream fail anyway.
bool NoteOutputFailure() {
    if (subcommand.outputError == 0) subcommand.outputError = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace

bool WriteOut(const std::string& text) {
    if (subcommand.outputError != 0) return false;
    errno = 0;
    if (StandardDescriptorWasClosed(1)) {
        errno = EBADF;
        return NoteOutputFailure();
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return NoteOutputFailure();
    if (std::fflush(stdout) != 0) return NoteOutputFailure();
    return true;
}

void Report(std::string_view command, const std::string& text) {
    if (WriteOut(text)) return;
    Warning(command, std::string("done; its report could not be written to standard output: ") + std::strerror(subcommand.outputError));
    subcommand.outputError = 0;
    DiscardUnwrittenOutput();
}

bool OutputIsStandard(const SubcommandArguments& arguments) {
    return !arguments.Has("output") || arguments.Value("output") == "-";
}

int WriteResult(std::string_view command, const SubcommandArguments& arguments, const std::string& bytes) {
    if (OutputIsStandard(arguments)) {
        WriteOut(bytes);
        return kExitDone;
    }
    const std::string path = arguments.Value("output");
    if (path.empty()) return UsageError(command, "-o needs a file name (\"-\" for standard output)");
    if (int code = WriteNamedFile(CallerPath(path), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        code != kFileOk) {
        return Failure(command, "cannot write " + path + ": " + ResultText(code));
    }
    return kExitDone;
}

bool ReadNamedBudget(std::string_view command, const std::string& wanted, bool compute, StoredBudget& stored) {
    std::string problem, warning;
    if (!ReadStoredBudget(wanted, stored, problem, warning)) {
        Failure(command, problem);
        return false;
    }
    if (!warning.empty()) Warning(command, warning);
    if (compute && !OpenAndCompute(stored, problem)) {
        Failure(command, problem);
        return false;
    }
    return true;
}

int ListCommand(const SubcommandArguments& arguments) {
    if (!arguments.positional.empty()) return UsageError("list", "list takes no names");
    const std::string format = arguments.Value("format", "text");
    if (format != "text" && format != "csv" && format != "json") return UsageError("list", "--format is text, csv or json");
    if (arguments.Has("names") && arguments.Has("format")) return UsageError("list", "give --names or --format, not both");
    std::vector<std::string> names;
    std::string problem;
    if (!RegisteredNames(names, problem)) return Failure("list", problem);
    if (arguments.Has("names")) {
        std::string out;
        for (const std::string& name : names) out += Utf8FromCp437(name) + "\n";
        return WriteResult("list", arguments, out);
    }

    std::string out;
    // A count is named as one (item_count), in the CSV header as in the JSON.
    if (format == "csv") out = CsvRecord({"name", "year", "owner", "item_count", "last_change"});
    if (format == "text") {
        out = Padded("NAME", 10) + Padded("YEAR", 6) + Padded("OWNER", 28) + Padded("ITEMS", 7) + "LAST CHANGE\n";
    }
    if (format == "json") out = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        const ListedBudget listed = Describe(names[i]);
        if (format == "csv") {
            out += CsvRecord({listed.name, listed.year, listed.owner, listed.items, listed.changed});
        } else if (format == "json") {
            out += (i == 0 ? "\n  " : ",\n  ") + std::string("{\"name\": ") + JsonString(listed.name) +
                   ", \"year\": " + (listed.year.empty() ? "null" : listed.year) +
                   ", \"owner\": " + JsonString(listed.owner) +
                   ", \"item_count\": " + (listed.items.empty() ? "null" : listed.items) +
                   ", \"last_change\": " + (listed.changed.empty() ? "null" : JsonString(listed.changed)) + "}";
        } else if (!listed.note.empty()) {
            out += Padded(listed.name, 10) + listed.note + "\n";
        } else {
            out += Padded(listed.name, 10) + Padded(listed.year, 6) + Padded(listed.owner, 28) +
                   Padded(listed.items, 7) + listed.changed + "\n";
        }
    }
    if (format == "json") out += names.empty() ? "]\n" : "\n]\n";
    return WriteResult("list", arguments, out);
}

SubcommandState subcommand;

std::string CallerPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || subcommand.callerDirectory.empty()) return path;
    const std::string& directory = subcommand.callerDirectory;
    return directory.back() == '/' ? directory + path : directory + "/" + path;
}

// The subcommands run the program's code with no terminal: the platform's headless page,
// whose clock and date would otherwise be the fixed ones of the tests. Printouts and
// the names of their files carry the real date and time.
void UseTheRealDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return;
    platform.headlessYear = local->tm_year + 1900;
    platform.headlessMonth = local->tm_mon + 1;
    platform.headlessDay = local->tm_mday;
    platform.virtualDayOffset = 0;
    platform.virtualSeconds = local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
}

namespace {

// A subcommand that did its work but could not write its output has failed: the last
// flush shows errors that buffered writes left unreported.
int WithOutputChecked(std::string_view name, int status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) NoteOutputFailure();
    std::clearerr(stdout);
    if (subcommand.outputError == 0) return status;
    Failure(name, std::string("cannot write the output: ") + std::strerror(subcommand.outputError));
    subcommand.outputError = 0;
    return status == kExitUsage ? status : kExitFailed;
}

int RunNamed(std::string_view name, const SubcommandArguments& arguments) {
    if (arguments.help) {
        WriteOut(SubcommandHelp(name));
        return kExitDone;
    }
    if (!arguments.problem.empty()) return UsageError(name, arguments.problem);
    // The program's code may wait for a key where a screen would ask; with no terminal
    // and no keys that ends the wait at once, and the subcommand reports a failure
    // instead of leaving a half-done change.
    try {
        if (name == "list") return ListCommand(arguments);
        if (name == "show") return ShowCommand(arguments);
        if (name == "export") return ExportCommand(arguments);
        if (name == "import") return ImportCommand(arguments);
        if (name == "print") return PrintCommand(arguments);
        if (name == "graph") return GraphCommand(arguments);
        if (name == "copy") return CopyCommand(arguments);
        if (name == "delete") return DeleteCommand(arguments);
        if (name == "rename") return RenameCommand(arguments);
        if (name == "paydays") return PaydaysCommand(arguments);
    } catch (const std::exception& stopped) {
        return Failure(name, std::string("stopped where the program would ask the user (") + stopped.what() + ")");
    }
    return UsageError(name, "no such subcommand");
}

}  // namespace

int RunSubcommand(std::string_view name, const SubcommandArguments& arguments, const std::string& callerDirectory) {
    subcommand.callerDirectory = callerDirectory;
    subcommand.outputError = 0;
    UseTheRealDate();
    return WithOutputChecked(name, RunNamed(name, arguments));
}

}  // namespace zb
