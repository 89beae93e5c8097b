// zbudget show: the results of the zero-base computation of one budget, as text laid
// out like the result screens, as CSV or as JSON.
#include <algorithm>
#include <string>
#include <vector>

#include "calc/results.h"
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

double Dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::string YearText(const BudgetResults& results) { return std::to_string(results.year); }

std::string IncomeText(const BudgetResults& results) {
    std::string out;
    out += Line(FormatText("YEAR & ZERO-BASE BUDGET REQUIREMENTS:", {YearText(results)}));
    out += Line(FormatText("BRING FORWARD INTO CURRENT YEAR &:- $######,.##",
                           {YearText(results), Num(Dollars(results.bringForward))}));
    std::string basis =
        FormatText("BASIS: &#####,.##", {std::string(34, ' '), Num(Dollars(results.assumedWeeklyCents))});
    Place(basis, 7, "ASSUMED WEEKLY RATE OF INCOME:-");
    out += Line(basis);
    out += Line(FormatText("EQUIVALENT MONTHLY RATE OF INCOME: - -  ######,.##",
                           {Num(Dollars(results.assumedMonthlyCents))}));
    out += Line(FormatText("CARRY FORWARD INTO THE YEAR &:- - -  ######,.##",
                           {std::to_string(results.year + 1), Num(Dollars(results.carryForward))}));
    const std::vector<RateChange> changes = results.ChangesAfterWeek1();
    if (changes.empty()) return out;
    out += "\n" + Line("CHANGING INCOME REQUIREMENTS:") + Line("WEEK  BEGINS       MONTHLY       WEEKLY");
    for (const RateChange& change : changes) {
        std::string line;
        if (!change.nextYear) {
            Place(line, 1, FormatText("##", {Num(change.week)}));
            Place(line, 6, WeekLabelOf(change.week));
        } else {
            std::string yearLine;
            Place(yearLine, 2, FormatText("YEAR &:", {std::to_string(results.year + 1)}));
            out += Line(yearLine);
            Place(line, 2, "1");
            Place(line, 6, results.nextYearWeek1Label);
        }
        Place(line, 16, FormatText("######,.##", {Num(Dollars(change.monthlyCents))}));
        Place(line, 30, FormatText("#####,.##", {Num(Dollars(change.weeklyCents))}));
        out += Line(line);
    }
    return out;
}

std::string QuarterText(const BudgetResults& results, int quarter) {
    std::string out;
    const std::string ordinal = std::string("1st2nd3rd4th").substr(static_cast<size_t>(3 * quarter - 3), 3);
    out += Line(FormatText("BUDGET for & QUARTER of YEAR &:", {ordinal, YearText(results)}));
    out += Line("WEEK  BEGINS      BegBal     Tot Exp     End Bal        Rate");
    const QuarterWeeks& weeks = results.quarters[static_cast<size_t>(quarter)];
    for (int w = weeks.firstWeek; w <= weeks.lastWeek; ++w) {
        const WeekResult& week = results.Week(w);
        std::string line;
        Place(line, 1, FormatText("##", {Num(w)}));
        Place(line, 6, week.label);
        Place(line, 14, FormatText("######,.##", {Dollars(week.beginCents)}));
        Place(line, 26, FormatText("######,.##", {Dollars(week.expensesCents)}));
        Place(line, 38, FormatText("######,.##", {Dollars(week.endCents)}));
        Place(line, 50, FormatText("######,.##", {Dollars(week.rateCents)}));
        out += Line(line);
    }
    return out;
}

const std::vector<std::string> kWeekColumns = {"week", "begins", "begin_balance", "expenses", "weekly_rate",
                                               "end_balance"};

std::string WeeksCsv(const BudgetResults& results, int fromWeek, int toWeek) {
    std::string out = CsvRecord(kWeekColumns);
    for (int w = fromWeek; w <= toWeek; ++w) {
        const WeekResult& week = results.Week(w);
        out += CsvRecord({std::to_string(w), IsoDate(WeekBeginDate(results.year, w)), PlainDollars(week.beginCents),
                          PlainDollars(week.expensesCents), PlainDollars(week.rateCents),
                          PlainDollars(week.endCents)});
    }
    return out;
}

std::string WeeksJson(const BudgetResults& results, int fromWeek, int toWeek) {
    std::string out = "[";
    for (int w = fromWeek; w <= toWeek; ++w) {
        const WeekResult& week = results.Week(w);
        out += w == fromWeek ? "\n" : ",\n";
        out += "    {\"week\": " + std::to_string(w) + ", \"begins\": " +
               JsonString(IsoDate(WeekBeginDate(results.year, w))) +
               ", \"begin_balance\": " + JsonMoney(week.beginCents) + ", \"expenses\": " +
               JsonMoney(week.expensesCents) + ", \"weekly_rate\": " + JsonMoney(week.rateCents) +
               ", \"end_balance\": " + JsonMoney(week.endCents) + "}";
    }
    return out + "\n  ]";
}

std::string JsonHead(const BudgetResults& results, const std::string& name) {
    return "{\n  \"budget\": " + JsonString(Utf8FromCp437(name)) + ",\n  \"year\": " + YearText(results) +
           ",\n  \"week_count\": " + std::to_string(results.weeks) + ",\n";
}

std::string ResultsJson(const BudgetResults& results, const std::string& name) {
    std::string out = JsonHead(results, name);
    out += "  \"bring_forward\": " + JsonMoney(results.bringForward) + ",\n";
    out += "  \"weekly_rate\": " + JsonMoney(results.assumedWeeklyCents) + ",\n";
    out += "  \"monthly_rate\": " + JsonMoney(results.assumedMonthlyCents) + ",\n";
    out += "  \"carry_forward\": " + JsonMoney(results.carryForward) + ",\n";
    out += "  \"rate_changes\": [";
    const std::vector<RateChange> changes = results.ChangesAfterWeek1();
    for (size_t i = 0; i < changes.size(); ++i) {
        const RateChange& change = changes[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"year\": " + std::to_string(results.year + (change.nextYear ? 1 : 0)) +
               ", \"week\": " + std::to_string(change.nextYear ? 1 : change.week) + ", \"begins\": " +
               JsonString(IsoDate(WeekBeginDate(results.year, change.week))) +
               ", \"weekly_rate\": " + JsonMoney(change.weeklyCents) +
               ", \"monthly_rate\": " + JsonMoney(change.monthlyCents) + "}";
    }
    out += changes.empty() ? "],\n" : "\n  ],\n";
    out += "  \"week_table\": " + WeeksJson(results, 1, results.weeks) + "\n}\n";
    return out;
}

std::string CrossSectionText(const BudgetResults& results, int w) {
    const WeekResult& week = results.Week(w);
    std::string label = week.label;
    if (label.size() > 4 && label[4] == ' ') label.erase(4, 1);
    std::string out = Line(FormatText("A CROSS-SECTION OF WEEK &, &, EXPENSES OF $&",
                                      {std::to_string(w), label, WideMoneyText(week.expensesCents)}));
    out += Line(FormatText("EXPECTED INCOME THIS WEEK: $&", {WideMoneyText(week.expectedIncome)}));
    if (week.due.empty()) return out + Line("NO EXPENSES THIS WEEK!");
    out += Line("PURPOSE        QTY/YR    BEGAN     ENDS         AMOUNT");
    for (const DueItem& entry : week.due) {
        const ExpenseItem& item = entry.item;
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

std::vector<std::string> CrossSectionFields(const DueItem& entry) {
    const ExpenseItem& item = entry.item;
    return {entry.kind == RECUR ? "RECUR" : "TERM", Utf8FromCp437(TrimRight(item.purpose)),
            std::to_string(item.quantity), item.firstWeek > 0 ? std::to_string(item.firstWeek) : "",
            entry.kind == TERM && item.lastWeek > 0 ? std::to_string(item.lastWeek) : "",
            PlainDollars(RoundedCents(item.amount))};
}

std::string CrossSectionCsv(const BudgetResults& results, int w) {
    std::string out = CsvRecord({"kind", "purpose", "quantity", "first_week", "last_week", "amount"});
    for (const DueItem& entry : results.Week(w).due) out += CsvRecord(CrossSectionFields(entry));
    return out;
}

std::string CrossSectionJson(const BudgetResults& results, const std::string& name, int w) {
    const WeekResult& week = results.Week(w);
    std::string out = JsonHead(results, name);
    out += "  \"week\": " + std::to_string(w) + ",\n  \"begins\": " +
           JsonString(IsoDate(WeekBeginDate(results.year, w))) + ",\n";
    out += "  \"expenses\": " + JsonMoney(week.expensesCents) + ",\n";
    out += "  \"expected_income\": " + JsonMoney(week.expectedIncome) + ",\n";
    out += "  \"items\": [";
    for (size_t i = 0; i < week.due.size(); ++i) {
        const ExpenseItem& item = week.due[i].item;
        out += i == 0 ? "\n" : ",\n";
        out += "    " + JsonItem(week.due[i].kind == TERM, Utf8FromCp437(TrimRight(item.purpose)), item.quantity,
                                 item.firstWeek, item.lastWeek, RoundedCents(item.amount));
    }
    return out + (week.due.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// The cross-sections of several weeks, in the order given: the texts one after another,
// one CSV whose rows begin with their week, a JSON array of the weeks' objects.
std::string CrossSections(const BudgetResults& results, Format format, const std::string& name,
                          const std::vector<int>& weeks) {
    if (weeks.size() == 1) {
        const int w = weeks[0];
        return format == Format::Text  ? CrossSectionText(results, w)
               : format == Format::Csv ? CrossSectionCsv(results, w)
                                       : CrossSectionJson(results, name, w);
    }
    std::string out = format == Format::Csv ? CsvRecord({"week", "kind", "purpose", "quantity", "first_week", "last_week", "amount"})
                      : format == Format::Json ? "[\n"
                                               : "";
    for (size_t i = 0; i < weeks.size(); ++i) {
        if (format == Format::Text) {
            out += (i == 0 ? "" : "\n") + CrossSectionText(results, weeks[i]);
        } else if (format == Format::Json) {
            out += (i == 0 ? "" : ",\n") + CrossSectionJson(results, name, weeks[i]);
            out.pop_back();  // the object's own line end, before the comma
        } else {
            for (const DueItem& entry : results.Week(weeks[i]).due) {
                std::vector<std::string> fields = CrossSectionFields(entry);
                fields.insert(fields.begin(), std::to_string(weeks[i]));
                out += CsvRecord(fields);
            }
        }
    }
    return format == Format::Json ? out + "\n]\n" : out;
}

}  // namespace

int ShowCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    Format format;
    if (!arguments.ChosenFormat(format)) return UsageError(kCommand, arguments.FormatProblem());
    if (arguments.Has(Option::Week) && arguments.Has(Option::Quarter)) {
        return UsageError(kCommand, "give --week or --quarter, not both");
    }
    long quarter = 0;
    if (!arguments.NumberIn(Option::Quarter, 1, 4, quarter)) {
        return UsageError(kCommand, "--quarter is 1, 2, 3 or 4");
    }
    // --week may be given again for more weeks; a week given twice is shown once.
    std::vector<int> weeks;
    long week = 0;
    for (const std::string& text : arguments.Values(Option::Week)) {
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

    if (arguments.Has(Option::Paydays) || arguments.Has(Option::Balance) || arguments.Has(Option::Journal)) {
        if (weeks.size() > 1) return UsageError(kCommand, "the balance is of the end of one --week");
        return ShowPaydays(arguments, stored, weeks.empty() ? 0 : weeks.front(), format);
    }

    const BudgetResults results = OpenBudgetResults();
    const int week1 = quarter > 0 ? results.quarters[static_cast<size_t>(quarter)].firstWeek : 1;
    const int weekN = quarter > 0 ? results.quarters[static_cast<size_t>(quarter)].lastWeek : results.weeks;
    std::string out;
    if (!weeks.empty()) {
        out = CrossSections(results, format, stored.name, weeks);
    } else if (format == Format::Csv) {
        out = WeeksCsv(results, week1, weekN);
    } else if (format == Format::Json) {
        out = quarter > 0 ? JsonHead(results, stored.name) + "  \"quarter\": " + std::to_string(quarter) +
                                ",\n  \"week_table\": " + WeeksJson(results, week1, weekN) + "\n}\n"
                          : ResultsJson(results, stored.name);
    } else if (quarter > 0) {
        out = QuarterText(results, static_cast<int>(quarter));
    } else {
        out = IncomeText(results);
        for (int q = 1; q <= 4; ++q) out += "\n" + QuarterText(results, q);
    }
    return WriteResult(kCommand, arguments, out);
}

}  // namespace zb
