// The subcommands' rows: what each is called, what the launcher's usage says of it,
// the options and formats it takes, its --help and the function that runs it.
#include <algorithm>

#include "cli/subcommands.h"

namespace zb {

namespace {

constexpr std::string_view kListHelp =
    "Usage: zbudget [--data DIR] list [--format text|csv|json] [--names] [-o FILE]\n"
    "The budgets of the registry, one a line: name, year, owner, number of items and\n"
    "the date and time of the budget file's last change.\n"
    "  --names   only the names, one a line (for shell completions)\n"
    "  -o FILE   write to FILE instead of standard output (\"-\": standard output)\n";

constexpr std::string_view kShowHelp =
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
    "                hledger journal (hledger must be installed)\n";

constexpr std::string_view kExportHelp =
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
    "           paycheck's goal\n";

constexpr std::string_view kImportHelp =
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
    "working on the same data directory.\n";

constexpr std::string_view kPrintHelp =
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
    "                zbudget --help)\n";

constexpr std::string_view kGraphHelp =
    "Usage: zbudget [--data DIR] graph NAME [--quarter Q] [-o FILE.png]\n"
    "The graphic presentations of budget NAME as a picture, drawn as the program draws\n"
    "them (640 x 480, black and white, without the menu):\n"
    "  (no --quarter)  the year overview: the balances and the expenses of every week\n"
    "  --quarter Q     the quarterly graph of quarter Q (1 to 4)\n"
    "  -o FILE.png     the picture's file (\"-\": to standard output); without it the\n"
    "                  picture goes into PRINTS/ of the data directory, named as the\n"
    "                  program names saved pictures\n";

constexpr std::string_view kCopyHelp =
    "Usage: zbudget [--data DIR] copy NAME NEWNAME [--year YYYY] [--owner \"FIRST LAST\"]\n"
    "A new budget NEWNAME (one to eight letters and digits) from budget NAME: its owner's\n"
    "identification and its items, filed as the program files a new budget. The items\n"
    "keep their weeks; in a year of 52 weeks an item's week 53 becomes week 52 (and 53\n"
    "payments a year 52), with a note. An item the new year's weeks cannot hold is\n"
    "named, and nothing is written.\n"
    "  --year YYYY      the new budget's year (by default NAME's: give the next one)\n"
    "  --owner \"F L\"   the new owner's first and last names (the rest of the\n"
    "                   identification is NAME's)\n";

constexpr std::string_view kDeleteHelp =
    "Usage: zbudget [--data DIR] delete NAME --yes\n"
    "Deletes budget NAME as the program's deletion does: its registry entry, its file in\n"
    "BUDGETS/ and its backup in BACKUP/. It asks nothing, so it needs --yes. The sample\n"
    "budget is never deleted, and nothing is done while the program is working on the\n"
    "same data directory.\n";

constexpr std::string_view kRenameHelp =
    "Usage: zbudget [--data DIR] rename NAME NEWNAME\n"
    "Gives budget NAME the name NEWNAME (one to eight letters and digits), in its place in\n"
    "the registry, with its file and backup. The sample budget keeps its name.\n";

constexpr std::string_view kPaydaysHelp =
    "Usage: zbudget [--data DIR] paydays NAME [SCHEDULE]\n"
    "The pay schedule kept for budget NAME, or with SCHEDULE the one to keep: weekly\n"
    "(income set aside every week, as the plan has it), biweekly:YYYY-MM-DD (every two\n"
    "weeks from that payday), semimonthly:D,D (on two days of each month: 1,15) or\n"
    "monthly:D. A day past a month's end falls on its last day. The schedule is kept in\n"
    "BUDGETS/NAME.PAY beside the budget file, backed up, copied, renamed and deleted with\n"
    "it. zbudget show NAME --paydays stored shows the plan by those paydays. The sample\n"
    "budget's schedule is never kept.\n";

constexpr FormatChoice kResultFormats = {{Format::Text, Format::Csv, Format::Json}, Format::Text};

constexpr Subcommand kSubcommands[] = {
    {"list", "list", "the budgets: name, year, owner, items, last change",
     {Option::Format, Option::Output, Option::Names}, kResultFormats, kListHelp, ListCommand},
    {"show", "show NAME", "the zero-base results as text, CSV or JSON",
     {Option::Week, Option::Quarter, Option::Format, Option::Output, Option::Paydays, Option::Balance, Option::Journal},
     kResultFormats, kShowHelp, ShowCommand},
    {"export", "export NAME",
     "the items as CSV or JSON, payments as a calendar (ics),\n"
     "the plan as a journal for hledger or ledger",
     {Option::Format, Option::Output, Option::Paydays},
     {{Format::Csv, Format::Json, Format::Ics, Format::Journal, Format::Rules}, Format::Csv}, kExportHelp, ExportCommand},
    {"import", "import NAME FILE", "items from CSV or JSON into a new or existing budget",
     {Option::Year, Option::Format, Option::Owner, Option::Replace}, {{Format::Csv, Format::Json}, Format::ByContent},
     kImportHelp, ImportCommand},
    {"print", "print NAME", "the printouts as a PDF (or to the printer port's target)",
     {Option::Weeks, Option::Output, Option::Compact, Option::Verbose}, {}, kPrintHelp, PrintCommand},
    {"graph", "graph NAME", "the graphs as a PNG picture", {Option::Quarter, Option::Output}, {}, kGraphHelp,
     GraphCommand},
    {"copy", "copy NAME NEWNAME", "a new budget from this one (next year's: --year)", {Option::Year, Option::Owner}, {},
     kCopyHelp, CopyCommand},
    {"delete", "delete NAME --yes", "the budget, its file and its backup deleted", {Option::Yes}, {}, kDeleteHelp,
     DeleteCommand},
    {"rename", "rename NAME NEWNAME", "the budget under a new name", {}, {}, kRenameHelp, RenameCommand},
    {"paydays", "paydays NAME [SCHEDULE]", "the pay schedule kept for the budget, or a new one", {Option::Output}, {},
     kPaydaysHelp, PaydaysCommand},
};

// A row that is missing a part fails here, when the program is built (a row without its
// run function does not compile at all).
constexpr bool RowsAreWhole() {
    for (const Subcommand& row : kSubcommands) {
        if (row.name.empty() || row.synopsis.empty() || row.summary.empty() || row.help.empty()) return false;
        if (!row.synopsis.starts_with(row.name)) return false;
        // --format and the formats go together.
        if (row.options.Holds(Option::Format) != (row.formats.accepted.bits != 0)) return false;
        for (const Subcommand& other : kSubcommands) {
            if (&other != &row && other.name == row.name) return false;
        }
    }
    return true;
}
static_assert(RowsAreWhole(), "every subcommand has a name, a synopsis, a summary and its help, once");

constexpr size_t kListColumn = 28;  // where the summaries begin in the usage's list

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    const auto found = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                    [&](const Subcommand& row) { return row.name == name; });
    return found == std::end(kSubcommands) ? nullptr : found;
}

bool IsSubcommandName(std::string_view word) { return FindSubcommand(word) != nullptr; }

std::string SubcommandHelp(std::string_view name) {
    const Subcommand* row = FindSubcommand(name);
    return row ? std::string(row->help) : "";
}

std::vector<std::string> SubcommandNames() {
    std::vector<std::string> names;
    for (const Subcommand& row : kSubcommands) names.emplace_back(row.name);
    return names;
}

std::string SubcommandList() {
    std::string list;
    for (const Subcommand& row : kSubcommands) {
        std::string line = "  " + std::string(row.synopsis);
        line.resize(std::max(kListColumn, line.size() + 1), ' ');
        for (size_t start = 0; start < row.summary.size();) {
            const size_t end = std::min(row.summary.find('\n', start), row.summary.size());
            list += (start == 0 ? line : std::string(kListColumn, ' ')) + std::string(row.summary.substr(start, end - start)) + "\n";
            start = end + 1;
        }
    }
    return list;
}

std::vector<OptionRule> SubcommandOptions(std::string_view name) {
    const Subcommand* row = FindSubcommand(name);
    return row ? OptionRules(row->options) : std::vector<OptionRule>{};
}

SubcommandArguments ParseSubcommandWords(std::string_view name, const std::vector<std::string>& words,
                                         const std::vector<OptionRule>& outer) {
    const Subcommand* row = FindSubcommand(name);
    return row ? ParseArguments(row->options, row->formats, words, outer) : ParseArguments({}, {}, words, outer);
}

}  // namespace zb
