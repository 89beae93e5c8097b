#include "cli/paydays.h"

#include <string>
#include <vector>

#include "calc/results.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/subcommands.h"
#include "dates/basis.h"
#include "model/model.h"
#include "platform/system/subprocess.h"
#include "store/pay_schedule_file.h"
#include "util/format.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr double kHledgerSeconds = 20;

std::string Line(const std::string& text) { return Utf8FromCp437(TrimRight(text)) + "\n"; }

void Place(std::string& line, size_t offset, std::string_view text) {
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
}

std::string Money(int64_t cents) { return FormatText("#######,.##", {Num(static_cast<double>(cents) / 100.0)}); }

std::string Iso(const CalendarDate& date) { return IsoDate(date); }

// The set-aside and balance of a payday once caught up: the plan's, changed from the
// first payday after the week on.
struct CaughtUpRow {
    bool changed = false;
    int64_t setAside = 0;
    int64_t balance = 0;
};

std::vector<CaughtUpRow> CaughtUpRows(const PaydayPlan& plan, const CatchUp* catchUp) {
    std::vector<CaughtUpRow> rows(plan.paydays.size());
    if (!catchUp) return rows;
    bool first = true;
    for (size_t k = 0; k < plan.paydays.size(); ++k) {
        const PaydayRow& row = plan.paydays[k];
        if (row.payday.week <= catchUp->week) continue;
        rows[k].changed = true;
        rows[k].setAside = row.setAside + (first ? catchUp->nextChange : catchUp->change);
        rows[k].balance = catchUp->endBalance[static_cast<size_t>(row.payday.week - catchUp->week - 1)];
        first = false;
    }
    return rows;
}

int64_t TotalSetAside(const PaydayPlan& plan) {
    int64_t total = 0;
    for (const PaydayRow& row : plan.paydays) total += row.setAside;
    return total;
}

int64_t TotalPayments(const PaydayPlan& plan) {
    int64_t total = 0;
    for (int w = 1; w <= plan.weeks; ++w) total += plan.weekTable[static_cast<size_t>(w)].expenses;
    return total;
}

std::string CatchUpText(const CatchUp& c) {
    std::string out = "\n" + Line(FormatText("CATCHING UP FROM $& AT THE END OF WEEK & (THE PLAN: $&):",
                                             {TrimLeft(Money(c.balance)), std::to_string(c.week),
                                              TrimLeft(Money(c.planBalance))}));
    if (c.missing > 0) {
        out += Line(FormatText("  MISSING NOW: $&, SHORT IN WEEK & BEFORE THE NEXT PAYDAY.",
                               {TrimLeft(Money(c.missing)), std::to_string(c.missingWeek)}));
    }
    if (c.remainingPaydays == 0) return out + Line("  NO PAYDAY IS LEFT IN THE YEAR.");
    const std::string more = c.change >= 0 ? " MORE" : " LESS";
    out += Line(FormatText("  EACH OF THE & PAYDAYS LEFT SETS ASIDE $&&,",
                           {std::to_string(c.remainingPaydays), TrimLeft(Money(c.change < 0 ? -c.change : c.change)),
                            more}));
    return out + Line(FormatText("  THE NEXT ONE $&&.", {TrimLeft(Money(c.nextChange < 0 ? -c.nextChange : c.nextChange)),
                                                       c.nextChange >= 0 ? " MORE" : " LESS"}));
}

std::string PlanText(const PaydayPlan& plan, const CatchUp* catchUp) {
    const std::string year = std::to_string(budget.year);
    std::string out = Line(FormatText("PAYDAYS OF YEAR &: &", {year, UpperCase(PayScheduleWords(plan.schedule))}));
    out += Line(FormatText("BRING FORWARD INTO CURRENT YEAR &:- $&", {year, Money(plan.bringForward)}));
    out += Line(FormatText("CARRY FORWARD INTO THE YEAR &:- - -  $&", {std::to_string(budget.year + 1),
                                                                       Money(plan.carryForward)}));
    out += Line(FormatText("SET ASIDE IN THE YEAR: - - - - - - -  $&", {Money(TotalSetAside(plan))}));
    out += Line(FormatText("PAYMENTS OF THE YEAR:- - - - - - - -  $&", {Money(TotalPayments(plan))}));
    const std::vector<CaughtUpRow> caught = CaughtUpRows(plan, catchUp);
    std::string header = "PAYDAY";
    Place(header, 12, "WEEK  BEGINS");
    Place(header, 30, "SET ASIDE");
    Place(header, 44, "END BAL");
    if (catchUp) {
        Place(header, 54, "CAUGHT UP");
        Place(header, 68, "END BAL");
    }
    out += "\n" + Line(header);
    for (size_t k = 0; k < plan.paydays.size(); ++k) {
        const PaydayRow& row = plan.paydays[k];
        std::string line = Iso(row.payday.date);
        Place(line, 12, FormatText("##", {Num(row.payday.week)}));
        Place(line, 18, WeekLabelOf(row.payday.week));
        Place(line, 28, Money(row.setAside));
        Place(line, 40, Money(row.balance));
        if (caught[k].changed) {
            Place(line, 52, Money(caught[k].setAside));
            Place(line, 64, Money(caught[k].balance));
        }
        out += Line(line);
    }
    if (catchUp) out += CatchUpText(*catchUp);
    return out;
}

std::string PlanCsv(const PaydayPlan& plan, const CatchUp* catchUp) {
    std::vector<std::string> header = {"payday", "week", "set_aside", "balance"};
    if (catchUp) {
        header.push_back("caught_up_set_aside");
        header.push_back("caught_up_balance");
    }
    std::string out = CsvRecord(header);
    const std::vector<CaughtUpRow> caught = CaughtUpRows(plan, catchUp);
    for (size_t k = 0; k < plan.paydays.size(); ++k) {
        const PaydayRow& row = plan.paydays[k];
        std::vector<std::string> fields = {Iso(row.payday.date), std::to_string(row.payday.week),
                                           PlainDollars(row.setAside), PlainDollars(row.balance)};
        if (catchUp) {
            fields.push_back(caught[k].changed ? PlainDollars(caught[k].setAside) : "");
            fields.push_back(caught[k].changed ? PlainDollars(caught[k].balance) : "");
        }
        out += CsvRecord(fields);
    }
    return out;
}

std::string WeeksJson(const PaydayPlan& plan) {
    std::string out = "[";
    for (int w = 1; w <= plan.weeks; ++w) {
        const PaydayWeek& week = plan.weekTable[static_cast<size_t>(w)];
        out += w == 1 ? "\n" : ",\n";
        out += "    {\"week\": " + std::to_string(w) + ", \"begins\": " + JsonString(IsoDate(WeekBeginDate(budget.year, w))) +
               ", \"begin_balance\": " + JsonMoney(week.beginBalance) + ", \"expenses\": " + JsonMoney(week.expenses) +
               ", \"set_aside\": " + JsonMoney(week.income) + ", \"end_balance\": " + JsonMoney(week.endBalance) + "}";
    }
    return out + "\n  ]";
}

std::string CatchUpJson(const CatchUp& c) {
    return "{\"week\": " + std::to_string(c.week) + ", \"balance\": " + JsonMoney(c.balance) +
           ", \"plan_balance\": " + JsonMoney(c.planBalance) + ", \"remaining_paydays\": " +
           std::to_string(c.remainingPaydays) + ", \"change\": " + JsonMoney(c.change) +
           ", \"next_change\": " + JsonMoney(c.nextChange) + ", \"missing\": " + JsonMoney(c.missing) +
           ", \"missing_week\": " + JsonWeek(c.missingWeek) + "}";
}

std::string PlanJson(const StoredBudget& stored, const PaydayPlan& plan, const CatchUp* catchUp) {
    std::string out = "{\n  \"budget\": " + JsonString(Utf8FromCp437(stored.name)) + ",\n  \"year\": " +
                      std::to_string(budget.year) + ",\n  \"week_count\": " + std::to_string(budget.weeks) + ",\n";
    out += "  \"pay_schedule\": " + JsonString(PayScheduleText(plan.schedule)) + ",\n";
    out += "  \"bring_forward\": " + JsonMoney(plan.bringForward) + ",\n";
    out += "  \"carry_forward\": " + JsonMoney(plan.carryForward) + ",\n";
    out += "  \"paydays\": [";
    const std::vector<CaughtUpRow> caught = CaughtUpRows(plan, catchUp);
    for (size_t k = 0; k < plan.paydays.size(); ++k) {
        const PaydayRow& row = plan.paydays[k];
        out += k == 0 ? "\n" : ",\n";
        out += "    {\"payday\": " + JsonString(Iso(row.payday.date)) + ", \"week\": " + std::to_string(row.payday.week) +
               ", \"set_aside\": " + JsonMoney(row.setAside) + ", \"balance\": " + JsonMoney(row.balance);
        if (caught[k].changed) {
            out += ", \"caught_up_set_aside\": " + JsonMoney(caught[k].setAside) +
                   ", \"caught_up_balance\": " + JsonMoney(caught[k].balance);
        }
        out += "}";
    }
    out += plan.paydays.empty() ? "],\n" : "\n  ],\n";
    if (catchUp) out += "  \"catching_up\": " + CatchUpJson(*catchUp) + ",\n";
    return out + "  \"week_table\": " + WeeksJson(plan) + "\n}\n";
}

// A dollar amount of the hledger report's bare CSV ("-1234.56").
bool ReportAmount(const std::string& text, int64_t& cents) { return BalanceText(text, cents); }

}  // namespace

bool BalanceText(const std::string& typed, int64_t& cents) {
    std::string text = Stripped(typed);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    if (!text.empty() && text[0] == '$') text.erase(0, 1);
    int64_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool point = false;
    for (char c : text) {
        if (c == ',' && !point && wholeDigits > 0) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (point) {
            if (++fractionDigits > 2) return false;
            fraction = fraction * 10 + (c - '0');
        } else {
            if (++wholeDigits > 11) return false;
            whole = whole * 10 + (c - '0');
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0) return false;
    if (fractionDigits == 1) fraction *= 10;
    cents = (whole * 100 + fraction) * (negative ? -1 : 1);
    return true;
}

bool ScheduleOfRun(std::string_view command, const SubcommandArguments& arguments, const StoredBudget& stored,
                   PaySchedule& schedule) {
    const std::string given = arguments.Value(Option::Paydays, "stored");
    if (given == "stored") {
        std::string problem;
        if (!ReadPaySchedule(stored.name, schedule, problem)) Warning(command, problem);
        return true;
    }
    std::string problem;
    if (!ParsePaySchedule(given, schedule, problem)) {
        UsageError(command, "--paydays: " + problem + ", or stored");
        return false;
    }
    return true;
}

bool BalanceFromJournal(const std::string& journal, int budgetYear, int week, int64_t& cents, std::string& problem) {
    const std::string before = IsoDate(WeekBeginDate(budgetYear, week + 1));
    const CommandResult ran = RunCommand({"hledger", "-f", journal, "balance", "^assets:budget(:|$)", "-e", before,
                                          "-N", "-O", "csv", "--layout=bare", "--flat"},
                                         kHledgerSeconds);
    if (ran.exitCode != 0) {
        const std::string said = Stripped(ran.output.substr(0, ran.output.find('\n')));
        problem = ran.exitCode == 127 ? "hledger is not installed (the journal is read through it)"
                  : ran.exitCode < 0  ? "hledger did not answer"
                                      : "hledger could not read " + journal + (said.empty() ? "" : ": " + said);
        return false;
    }
    std::vector<CsvRow> rows;
    int badLine = 0;
    if (!ParseCsv(ran.output, rows, badLine, problem)) {
        problem = "hledger's report could not be read: " + problem;
        return false;
    }
    cents = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& fields = rows[i].fields;
        int64_t amount = 0;
        if (fields.size() != 3 || !ReportAmount(fields[2], amount)) {
            problem = "hledger's report has a line that is no balance";
            return false;
        }
        if (fields[1] != "$" && amount != 0) {
            problem = "assets:budget holds " + Harmless(fields[1]) + ", not dollars";
            return false;
        }
        cents += amount;
    }
    return true;
}

int ShowPaydays(const SubcommandArguments& arguments, const StoredBudget& stored, int week, Format format) {
    constexpr std::string_view kCommand = "show";
    PaySchedule schedule;
    if (!ScheduleOfRun(kCommand, arguments, stored, schedule)) return kExitUsage;
    const bool balanceGiven = arguments.Has(Option::Balance), journalGiven = arguments.Has(Option::Journal);
    const bool catching = balanceGiven || journalGiven;
    if (balanceGiven && journalGiven) {
        return UsageError(kCommand, "give --balance or --journal, not both");
    }
    if (catching && week == 0) return UsageError(kCommand, "--week N says which week's end the balance is of");
    if (arguments.Has(Option::Quarter)) return UsageError(kCommand, "the paydays are shown for the whole year");
    int64_t balance = 0;
    if (balanceGiven && !BalanceText(arguments.Value(Option::Balance), balance)) {
        return UsageError(kCommand, "--balance is dollars and cents, such as 1234.56 or -30");
    }
    std::string problem;
    if (journalGiven &&
        !BalanceFromJournal(CallerPath(arguments.Value(Option::Journal)), budget.year, week, balance, problem)) {
        return Failure(kCommand, problem);
    }
    const PaydayPlan plan = OpenBudgetPlanByPaydays(schedule);
    CatchUp catchUp;
    const bool caught = catching && CatchUpFrom(plan, week, balance, catchUp);
    const CatchUp* shown = caught ? &catchUp : nullptr;
    const std::string out = format == Format::Csv    ? PlanCsv(plan, shown)
                            : format == Format::Json ? PlanJson(stored, plan, shown)
                                                     : PlanText(plan, shown);
    return WriteResult(kCommand, arguments, out);
}

int PaydaysCommand(const SubcommandArguments& arguments) {
    constexpr std::string_view kCommand = "paydays";
    if (arguments.positional.empty() || arguments.positional.size() > 2) {
        return UsageError(kCommand, "give a budget name, and the schedule to keep for it");
    }
    PaySchedule schedule;
    std::string problem;
    const bool setting = arguments.positional.size() == 2;
    if (setting && !ParsePaySchedule(arguments.positional[1], schedule, problem)) return UsageError(kCommand, problem);
    if (setting && IsSampleNameInAnyCase(arguments.positional[0])) {
        return Failure(kCommand, "the sample budget is never changed; give its paydays with show --paydays");
    }
    if (setting && !LockedForChanges(problem)) return Failure(kCommand, problem);
    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], false, stored)) return kExitFailed;
    if (!setting) {
        if (!ReadPaySchedule(stored.name, schedule, problem)) Warning(kCommand, problem);
        return WriteResult(kCommand, arguments, PayScheduleText(schedule) + "\n");
    }
    if (int code = StorePaySchedule(stored.name, schedule); code != kFileOk) {
        return Failure(kCommand, "cannot keep the paydays in " + PayScheduleFilePath(stored.name) + ": " + ResultText(code));
    }
    WriteOut("Paydays of " + Utf8FromCp437(stored.name) + ": " + PayScheduleWords(schedule) + ".\n");
    return kExitDone;
}

}  // namespace zb
