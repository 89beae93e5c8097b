// zbudget show: the results of the zero-base computation of one budget, as text laid
// out like the result screens, as CSV or as JSON.
#include <algorithm>
#include <string>
#include <vector>

#include "calc/cross_section.h"
#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/paydays.h"
#include "cli/subcommands.h"
#include "dates/basis.h"
#include "model/model.h"
#include "util/format.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kCommand = "show";


// Writes `text` into `line` from `offset` on, lengthening the line with blanks.
void Place(std::string& line, size_t offset, std::string_view text) {
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
}

std::string Line(std::string text) { return Utf8FromCp437(TrimRight(text)) + "\n"; }

int64_t Cents(float value) { return RoundedCents(value); }

// One change of the weekly rate of income after week 1, as the income view lists it.
struct RateChange {
    int week;  // weeks + 1: week 1 of the next year
    float weeklyCents;
    float monthlyDollars;
    float weeklyDollars;
};

std::vector<RateChange> RateChanges() {
    std::vector<RateChange> changes;
    const auto& table = budget.weekTable;
    float rate = static_cast<float>(static_cast<double>(budget.baseRate) + table[1].rateChange);
    const int lastChange = budget.weeks + 1 < kWeekRows ? budget.weeks + 1 : kWeekRows - 1;
    for (int s = 2; s <= lastChange; ++s) {
        if (table[static_cast<size_t>(s)].rateChange == 0) continue;
        rate = static_cast<float>(static_cast<double>(rate) + table[static_cast<size_t>(s)].rateChange);
        changes.push_back({s, rate, static_cast<float>(budget.weeks * static_cast<double>(rate) / 1200.0),
                           static_cast<float>(rate / 100.0)});
    }
    return changes;
}

float AssumedWeeklyDollars() {
    return static_cast<float>((static_cast<double>(budget.weekTable[1].rateChange) + budget.baseRate) / 100.0);
}
float AssumedMonthlyDollars() {
    return static_cast<float>(budget.weeks * static_cast<double>(AssumedWeeklyDollars()) / 12.0);
}
int64_t DollarsToCents(float dollars) { return RoundedCents(static_cast<double>(dollars) * 100.0); }

std::string YearText() { return std::to_string(budget.year); }

// The begin date of a week as the screens show it, and for a change in week 1 of the
// next year the date that week begins.
std::string NextYearWeek1Label() {
    const CalendarDate date = WeekBeginDate(budget.year + 1, 1);
    return FormatText(date.month == 1 ? "JAN ##" : "DEC ##", {Num(date.day)});
}

std::string IncomeText() {
    std::string out;
    out += Line(FormatText("YEAR & ZERO-BASE BUDGET REQUIREMENTS:", {YearText()}));
    out += Line(FormatText("BRING FORWARD INTO CURRENT YEAR &:- $######,.##",
                           {YearText(), Num(budget.bringForward / 100.0)}));
    std::string basis = FormatText("BASIS: &#####,.##", {std::string(34, ' '), Num(AssumedWeeklyDollars())});
    Place(basis, 7, "ASSUMED WEEKLY RATE OF INCOME:-");
    out += Line(basis);
    out += Line(FormatText("EQUIVALENT MONTHLY RATE OF INCOME: - -  ######,.##", {Num(AssumedMonthlyDollars())}));
    out += Line(FormatText("CARRY FORWARD INTO THE YEAR &:- - -  ######,.##",
                           {std::to_string(budget.year + 1), Num(budget.carryForward / 100.0)}));
    const std::vector<RateChange> changes = RateChanges();
    if (changes.empty()) return out;
    out += "\n" + Line("CHANGING INCOME REQUIREMENTS:") + Line("WEEK  BEGINS       MONTHLY       WEEKLY");
    for (const RateChange& change : changes) {
        std::string line;
        if (change.week <= budget.weeks) {
            Place(line, 1, FormatText("##", {Num(change.week)}));
            Place(line, 6, WeekLabelOf(change.week));
        } else {
            std::string yearLine;
            Place(yearLine, 2, FormatText("YEAR &:", {std::to_string(budget.year + 1)}));
            out += Line(yearLine);
            Place(line, 2, "1");
            Place(line, 6, NextYearWeek1Label());
        }
        Place(line, 16, FormatText("######,.##", {Num(change.monthlyDollars)}));
        Place(line, 30, FormatText("#####,.##", {Num(change.weeklyDollars)}));
        out += Line(line);
    }
    return out;
}

int FirstWeekOf(int quarter) { return 13 * (quarter - 1) + 1; }
int LastWeekOf(int quarter) { return quarter == 4 ? budget.weeks : 13 * quarter; }

double Dollars(float cents) { return static_cast<double>(Cents(cents)) / 100.0; }

std::string QuarterText(int quarter) {
    std::string out;
    const std::string ordinal = std::string("1st2nd3rd4th").substr(static_cast<size_t>(3 * quarter - 3), 3);
    out += Line(FormatText("BUDGET for & QUARTER of YEAR &:", {ordinal, YearText()}));
    out += Line("WEEK  BEGINS      BegBal     Tot Exp     End Bal        Rate");
    for (int week = FirstWeekOf(quarter); week <= LastWeekOf(quarter); ++week) {
        const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
        std::string line;
        Place(line, 1, FormatText("##", {Num(week)}));
        Place(line, 6, record.label);
        Place(line, 14, FormatText("######,.##", {Dollars(record.beginBalance)}));
        Place(line, 26, FormatText("######,.##", {Dollars(record.expenses)}));
        Place(line, 38, FormatText("######,.##", {Dollars(record.endBalance)}));
        Place(line, 50, FormatText("######,.##", {Dollars(RateInForce(week))}));
        out += Line(line);
    }
    return out;
}

const std::vector<std::string> kWeekColumns = {"week", "begins", "begin_balance", "expenses", "weekly_rate",
                                               "end_balance"};

std::string WeeksCsv(int fromWeek, int toWeek) {
    std::string out = CsvRecord(kWeekColumns);
    for (int week = fromWeek; week <= toWeek; ++week) {
        const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
        out += CsvRecord({std::to_string(week), IsoDate(WeekBeginDate(budget.year, week)),
                          PlainDollars(Cents(record.beginBalance)), PlainDollars(Cents(record.expenses)),
                          PlainDollars(Cents(RateInForce(week))), PlainDollars(Cents(record.endBalance))});
    }
    return out;
}

std::string WeeksJson(int fromWeek, int toWeek) {
    std::string out = "[";
    for (int week = fromWeek; week <= toWeek; ++week) {
        const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
        out += week == fromWeek ? "\n" : ",\n";
        out += "    {\"week\": " + std::to_string(week) + ", \"begins\": " +
               JsonString(IsoDate(WeekBeginDate(budget.year, week))) +
               ", \"begin_balance\": " + JsonMoney(Cents(record.beginBalance)) +
               ", \"expenses\": " + JsonMoney(Cents(record.expenses)) +
               ", \"weekly_rate\": " + JsonMoney(Cents(RateInForce(week))) +
               ", \"end_balance\": " + JsonMoney(Cents(record.endBalance)) + "}";
    }
    return out + "\n  ]";
}

std::string JsonHead(const std::string& name) {
    return "{\n  \"budget\": " + JsonString(Utf8FromCp437(name)) + ",\n  \"year\": " + YearText() +
           ",\n  \"week_count\": " + std::to_string(budget.weeks) + ",\n";
}

std::string ResultsJson(const std::string& name) {
    std::string out = JsonHead(name);
    out += "  \"bring_forward\": " + JsonMoney(Cents(budget.bringForward)) + ",\n";
    out += "  \"weekly_rate\": " + JsonMoney(DollarsToCents(AssumedWeeklyDollars())) + ",\n";
    out += "  \"monthly_rate\": " + JsonMoney(DollarsToCents(AssumedMonthlyDollars())) + ",\n";
    out += "  \"carry_forward\": " + JsonMoney(Cents(budget.carryForward)) + ",\n";
    out += "  \"rate_changes\": [";
    const std::vector<RateChange> changes = RateChanges();
    for (size_t i = 0; i < changes.size(); ++i) {
        const RateChange& change = changes[i];
        const bool nextYear = change.week > budget.weeks;
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"year\": " + std::to_string(budget.year + (nextYear ? 1 : 0)) +
               ", \"week\": " + std::to_string(nextYear ? 1 : change.week) + ", \"begins\": " +
               JsonString(IsoDate(WeekBeginDate(budget.year, change.week))) +
               ", \"weekly_rate\": " + JsonMoney(DollarsToCents(change.weeklyDollars)) +
               ", \"monthly_rate\": " + JsonMoney(DollarsToCents(change.monthlyDollars)) + "}";
    }
    out += changes.empty() ? "],\n" : "\n  ],\n";
    out += "  \"week_table\": " + WeeksJson(1, budget.weeks) + "\n}\n";
    return out;
}

// The items due in a week, in the order of the cross-section.
std::vector<CrossSectionEntry> DueInWeek(int week) {
    const int n = FindItemsDueInWeek(week, budget.weeks);
    SortCrossSection(n);
    std::vector<CrossSectionEntry> entries = budget.crossSectionList;
    budget.crossSectionList.clear();
    return entries;
}

const ExpenseItem& EntryItem(const CrossSectionEntry& entry) {
    return budget.items[static_cast<size_t>(entry.kind)][static_cast<size_t>(entry.slot)];
}

int64_t ExpectedIncome(int week) {
    const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
    return RoundedCents((static_cast<double>(record.endBalance) - record.beginBalance) +
                        static_cast<double>(Cents(record.expenses)));
}

std::string CrossSectionText(int week) {
    const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
    std::string label = record.label;
    if (label.size() > 4 && label[4] == ' ') label.erase(4, 1);
    std::string out = Line(FormatText("A CROSS-SECTION OF WEEK &, &, EXPENSES OF $&",
                                      {std::to_string(week), label, WideMoneyText(Cents(record.expenses))}));
    out += Line(FormatText("EXPECTED INCOME THIS WEEK: $&", {WideMoneyText(ExpectedIncome(week))}));
    const std::vector<CrossSectionEntry> entries = DueInWeek(week);
    if (entries.empty()) return out + Line("NO EXPENSES THIS WEEK!");
    out += Line("PURPOSE        QTY/YR    BEGAN     ENDS         AMOUNT");
    for (const CrossSectionEntry& entry : entries) {
        const ExpenseItem& item = EntryItem(entry);
        std::string line;
        Place(line, 0, item.purpose);
        Place(line, 45, FormatText("#####,.##", {Num(item.amount / 100.0)}));
        Place(line, 17, FormatText("##      -  -      -  - ", {Num(item.quantity)}));
        if (entry.kind == TERM && item.firstWeek > 0) Place(line, 24, WeekLabelOf(item.firstWeek));
        if (entry.kind == TERM && item.lastWeek > 0) Place(line, 34, WeekLabelOf(item.lastWeek));
        out += Line(line);
    }
    return out;
}

std::vector<std::string> CrossSectionFields(const CrossSectionEntry& entry) {
    const ExpenseItem& item = EntryItem(entry);
    return {entry.kind == RECUR ? "RECUR" : "TERM", Utf8FromCp437(TrimRight(item.purpose)),
            std::to_string(item.quantity), item.firstWeek > 0 ? std::to_string(item.firstWeek) : "",
            entry.kind == TERM && item.lastWeek > 0 ? std::to_string(item.lastWeek) : "",
            PlainDollars(Cents(item.amount))};
}

std::string CrossSectionCsv(int week) {
    std::string out = CsvRecord({"kind", "purpose", "quantity", "first_week", "last_week", "amount"});
    for (const CrossSectionEntry& entry : DueInWeek(week)) out += CsvRecord(CrossSectionFields(entry));
    return out;
}

std::string CrossSectionJson(const std::string& name, int week) {
    const WeekRecord& record = budget.weekTable[static_cast<size_t>(week)];
    std::string out = JsonHead(name);
    out += "  \"week\": " + std::to_string(week) + ",\n  \"begins\": " +
           JsonString(IsoDate(WeekBeginDate(budget.year, week))) + ",\n";
    out += "  \"expenses\": " + JsonMoney(Cents(record.expenses)) + ",\n";
    out += "  \"expected_income\": " + JsonMoney(ExpectedIncome(week)) + ",\n";
    out += "  \"items\": [";
    const std::vector<CrossSectionEntry> entries = DueInWeek(week);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ExpenseItem& item = EntryItem(entries[i]);
        out += i == 0 ? "\n" : ",\n";
        out += "    " + JsonItem(entries[i].kind == TERM, Utf8FromCp437(TrimRight(item.purpose)), item.quantity,
                                 item.firstWeek, item.lastWeek, Cents(item.amount));
    }
    return out + (entries.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// The cross-sections of several weeks, in the order given: the texts one after another,
// one CSV whose rows begin with their week, a JSON array of the weeks' objects.
std::string CrossSections(const std::string& format, const std::string& name, const std::vector<int>& weeks) {
    if (weeks.size() == 1) {
        const int w = weeks[0];
        return format == "text" ? CrossSectionText(w) : format == "csv" ? CrossSectionCsv(w) : CrossSectionJson(name, w);
    }
    std::string out = format == "csv" ? CsvRecord({"week", "kind", "purpose", "quantity", "first_week", "last_week", "amount"})
                      : format == "json" ? "[\n"
                                         : "";
    for (size_t i = 0; i < weeks.size(); ++i) {
        if (format == "text") {
            out += (i == 0 ? "" : "\n") + CrossSectionText(weeks[i]);
        } else if (format == "json") {
            out += (i == 0 ? "" : ",\n") + CrossSectionJson(name, weeks[i]);
            out.pop_back();  // the object's own line end, before the comma
        } else {
            for (const CrossSectionEntry& entry : DueInWeek(weeks[i])) {
                std::vector<std::string> fields = CrossSectionFields(entry);
                fields.insert(fields.begin(), std::to_string(weeks[i]));
                out += CsvRecord(fields);
            }
        }
    }
    return format == "json" ? out + "\n]\n" : out;
}

}  // namespace

int ShowCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    const std::string format = arguments.Value("format", "text");
    if (format != "text" && format != "csv" && format != "json") {
        return UsageError(kCommand, "--format is text, csv or json");
    }
    if (arguments.Has("week") && arguments.Has("quarter")) {
        return UsageError(kCommand, "give --week or --quarter, not both");
    }
    long quarter = 0;
    if (arguments.Has("quarter") && !WholeNumberIn(arguments.Value("quarter"), 1, 4, quarter)) {
        return UsageError(kCommand, "--quarter is 1, 2, 3 or 4");
    }
    // --week may be given again for more weeks; a week given twice is shown once.
    std::vector<int> weeks;
    long week = 0;
    for (const std::string& text : arguments.Has("week") ? arguments.everyValue.at("week") : std::vector<std::string>{}) {
        if (!WholeNumberIn(text, 1, 53, week)) {
            return UsageError(kCommand, "--week is a week of the year, 1 to 52 (53 in a 53-week year)");
        }
        if (std::find(weeks.begin(), weeks.end(), week) == weeks.end()) weeks.push_back(static_cast<int>(week));
    }
    const int lastWeek = weeks.empty() ? 0 : *std::max_element(weeks.begin(), weeks.end());

    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], true, stored)) return kExitFailed;
    if (lastWeek > budget.weeks) {
        return Failure(kCommand, stored.name + " has " + std::to_string(budget.weeks) + " weeks");
    }

    if (arguments.Has("paydays") || arguments.Has("balance") || arguments.Has("journal")) {
        if (weeks.size() > 1) return UsageError(kCommand, "the balance is of the end of one --week");
        return ShowPaydays(arguments, stored, weeks.empty() ? 0 : weeks.front(), format);
    }

    const int week1 = quarter > 0 ? FirstWeekOf(static_cast<int>(quarter)) : 1;
    const int weekN = quarter > 0 ? LastWeekOf(static_cast<int>(quarter)) : budget.weeks;
    std::string out;
    if (!weeks.empty()) {
        out = CrossSections(format, stored.name, weeks);
    } else if (format == "csv") {
        out = WeeksCsv(week1, weekN);
    } else if (format == "json") {
        out = quarter > 0 ? JsonHead(stored.name) + "  \"quarter\": " + std::to_string(quarter) +
                                ",\n  \"week_table\": " + WeeksJson(week1, weekN) + "\n}\n"
                          : ResultsJson(stored.name);
    } else if (quarter > 0) {
        out = QuarterText(static_cast<int>(quarter));
    } else {
        out = IncomeText();
        for (int q = 1; q <= 4; ++q) out += "\n" + QuarterText(q);
    }
    return WriteResult(kCommand, arguments, out);
}

}  // namespace zb
