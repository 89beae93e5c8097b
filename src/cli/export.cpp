// zbudget export: a budget's items and its owner's identification as CSV or JSON (the
// files zbudget import reads back), every payment as a calendar event (iCalendar), or
// the plan as plain-text accounting entries (a journal).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "calc/compute.h"
#include "calc/results.h"
#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/paydays.h"
#include "cli/subcommands.h"
#include "model/model.h"
#include "util/format.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kCommand = "export";

std::string KindWord(char letter) { return letter == 'R' ? "RECUR" : "TERM"; }
std::string PurposeText(const ItemRecord& item) { return Utf8FromCp437(TrimRight(item.purpose)); }
int64_t ItemCents(const ItemRecord& item) { return RoundedCents(item.amount); }

std::string ItemsCsv(const StoredBudget& stored) {
    std::string out = CsvRecord({"kind", "purpose", "quantity", "first_week", "last_week", "amount"});
    for (const ItemRecord& item : stored.parsed.image.items) {
        out += CsvRecord({KindWord(item.kindLetter), SpreadsheetText(PurposeText(item)), std::to_string(item.quantity),
                          item.firstWeek > 0 ? std::to_string(item.firstWeek) : "",
                          item.kindLetter == 'T' && item.lastWeek > 0 ? std::to_string(item.lastWeek) : "",
                          PlainDollars(ItemCents(item))});
    }
    return out;
}

std::string Text(const std::string& field) { return JsonString(Utf8FromCp437(TrimRight(field))); }

// A number of the identification as the form shows it: zero-padded to its field
// ("02134"), a telephone number with its dash ("555-0142"); empty when never given.
std::string ShownNumber(int32_t value, int width) {
    if (value <= 0) return "";
    std::string text = ZeroPaddedText(width, value);
    if (width == 7) text.insert(3, "-");
    return text;
}

std::string OwnerJson(const Identification& owner) {
    return "{\n    \"last_name\": " + Text(owner.lastName) + ",\n    \"first_name\": " + Text(owner.firstName) +
           ",\n    \"middle_initial\": " + Text(owner.middleInitial) + ",\n    \"street_address\": " +
           Text(owner.streetAddress) + ",\n    \"city\": " + Text(owner.city) + ",\n    \"state\": " +
           Text(owner.stateCode) + ",\n    \"zip\": " + JsonString(ShownNumber(owner.zipBase, 5)) +
           ",\n    \"zip_dash\": " + JsonString(ShownNumber(owner.zipDash, 4)) +
           ",\n    \"day_area_code\": " + JsonString(ShownNumber(owner.dayAreaCode, 3)) +
           ",\n    \"day_phone\": " + JsonString(ShownNumber(owner.dayPhone, 7)) +
           ",\n    \"other_area_code\": " + JsonString(ShownNumber(owner.otherAreaCode, 3)) +
           ",\n    \"other_phone\": " + JsonString(ShownNumber(owner.otherPhone, 7)) + "\n  }";
}

std::string ItemsJson(const StoredBudget& stored) {
    const BudgetFileImage& image = stored.parsed.image;
    std::string out = "{\n  \"budget\": " + JsonString(Utf8FromCp437(stored.name)) +
                      ",\n  \"year\": " + std::to_string(image.header.year) + ",\n  \"owner\": " +
                      OwnerJson(stored.owner) + ",\n  \"items\": [";
    for (size_t i = 0; i < image.items.size(); ++i) {
        const ItemRecord& item = image.items[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    " + JsonItem(item.kindLetter == 'T', PurposeText(item), item.quantity, item.firstWeek,
                                 item.lastWeek, ItemCents(item));
    }
    return out + (image.items.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// The payments of one item, by the weeks the computation records them in (the spill
// row after the year belongs to the next year and is left out).
struct Payment {
    int week;
    int kind;
    const ExpenseItem* item;
};

std::vector<Payment> PaymentsOfYear() {
    std::vector<Payment> payments;
    for (int kind = RECUR; kind <= TERM; ++kind) {
        for (int position = 1; position <= LiveCount(kind); ++position) {
            const ExpenseItem& item = ItemAt(kind, position);
            std::vector<int> rows;
            if (!ItemPaymentWeeks(kind, item, budget.weeks, rows)) continue;
            for (int row : rows) {
                if (row >= 1 && row <= budget.weeks) payments.push_back({row, kind, &item});
            }
        }
    }
    return payments;
}

// iCalendar text: backslash, semicolon and comma escaped; lines folded at 75 octets
// without splitting a UTF-8 sequence; CR LF line ends.
std::string IcsText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string IcsLine(const std::string& line) {
    std::string out;
    size_t width = 0;
    for (size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, line.size() - i);
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(line, i, length);
        width += length;
        i += length;
    }
    return out + "\r\n";
}

std::string CompactDate(const CalendarDate& date) {
    std::string iso = IsoDate(date);
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
}

// A word of letters and digits for the UID from a sort key: the same item gives the same
// word in every export.
std::string UidWord(const std::string& sortKey) {
    std::string word;
    for (char c : TrimRight(sortKey)) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) word += c;
        else if (c == '#') word += 'N';
        else if (c == ',') word += '-';
    }
    return word.empty() ? "ITEM" : word;
}

std::string UtcStamp(int64_t nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm parts{};
    const std::tm* utc = std::gmtime(&seconds);
    if (utc) parts = *utc;
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// An event on each payday with what it sets aside, after the payments.
std::string PaydayEvents(const std::string& name, const std::string& stamp, const PaydayPlan& plan) {
    std::string out;
    std::map<std::string, int> seen;  // two paydays on one date
    for (const PaydayRow& row : plan.paydays) {
        const std::string date = CompactDate(row.payday.date);
        const int number = ++seen[date];
        const std::string amount = "$" + WideMoneyText(row.setAside);
        out += IcsLine("BEGIN:VEVENT");
        out += IcsLine("UID:" + name + "-" + std::to_string(budget.year) + "-PAYDAY-" + date +
                       (number == 1 ? "" : "-" + std::to_string(number)) + "@zbudget");
        out += IcsLine("DTSTAMP:" + stamp);
        out += IcsLine("DTSTART;VALUE=DATE:" + date);
        out += IcsLine("DTEND;VALUE=DATE:" + CompactDate(DayAfter(row.payday.date)));
        out += IcsLine("SUMMARY:" + IcsText("Payday: set aside " + amount));
        out += IcsLine("DESCRIPTION:" + IcsText("Set aside " + amount + " of this paycheck for budget " + name +
                                                " (week " + std::to_string(row.payday.week) + ", paid " +
                                                PayScheduleWords(plan.schedule) + ")."));
        out += IcsLine("TRANSP:TRANSPARENT");
        out += IcsLine("END:VEVENT");
    }
    return out;
}

std::string Calendar(const StoredBudget& stored, const PaydayPlan* plan) {
    const std::string name = Utf8FromCp437(stored.name);
    std::string out;
    out += IcsLine("BEGIN:VCALENDAR");
    out += IcsLine("VERSION:2.0");
    out += IcsLine("PRODID:-//zbudget//zbudget " ZB_VERSION "//EN");
    out += IcsLine("CALSCALE:GREGORIAN");
    out += IcsLine("X-WR-CALNAME:" + IcsText("Budget " + name + " " + std::to_string(budget.year)));
    const std::string stamp = UtcStamp(stored.modifiedNanoseconds);
    // Items whose names give the same UID word are told apart by their place among them.
    std::map<std::string, int> seen;
    std::map<const ExpenseItem*, std::string> itemWord;
    for (const Payment& payment : PaymentsOfYear()) {
        if (itemWord.count(payment.item) == 0) {
            const std::string word = (payment.kind == RECUR ? "R-" : "T-") + UidWord(payment.item->sortKey);
            const int number = ++seen[word];
            itemWord[payment.item] = number == 1 ? word : word + "-" + std::to_string(number);
        }
        const CalendarDate day = WeekBeginDate(budget.year, payment.week);
        const std::string purpose = Utf8FromCp437(TrimRight(payment.item->purpose));
        const std::string amount = "$" + WideMoneyText(RoundedCents(payment.item->amount));
        out += IcsLine("BEGIN:VEVENT");
        out += IcsLine("UID:" + name + "-" + std::to_string(budget.year) + "-" + itemWord[payment.item] + "-W" +
                       std::to_string(payment.week) + "@zbudget");
        out += IcsLine("DTSTAMP:" + stamp);
        out += IcsLine("DTSTART;VALUE=DATE:" + CompactDate(day));
        out += IcsLine("DTEND;VALUE=DATE:" + CompactDate(DayAfter(day)));
        out += IcsLine("SUMMARY:" + IcsText(purpose + " " + amount));
        out += IcsLine("DESCRIPTION:" + IcsText("Payment due in week " + std::to_string(payment.week) + " of budget " +
                                                name + ": " + purpose + ", " + amount + "."));
        out += IcsLine("TRANSP:TRANSPARENT");
        out += IcsLine("END:VEVENT");
    }
    if (plan) out += PaydayEvents(name, stamp, *plan);
    out += IcsLine("END:VCALENDAR");
    return out;
}

// A journal account name from a purpose, a different one for every purpose: ":" would
// start a sub-account, two blanks or a tab would end the name, ";" a comment, and a name
// that begins with "(" or "[" (or a blank) would make the posting a virtual one or lose
// the blank. Those characters are written as %XX, as "%" itself is, so that "A;B",
// "A:B" and "A-B" stay three accounts.
std::string AccountWord(const std::string& purpose) {
    std::string word;
    for (char c : Utf8FromCp437(TrimRight(purpose))) {
        const bool blankThatWouldGo = c == ' ' && (word.empty() || word.back() == ' ');
        const bool openingThatWouldCount = word.empty() && (c == '(' || c == '[');
        if (c == ':' || c == ';' || c == '\t' || c == '%' || blankThatWouldGo || openingThatWouldCount) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            word += escaped;
        } else {
            word += c;
        }
    }
    return word.empty() ? "item" : word;
}

const char* const kBudgetAccount = "assets:budget";
const char* const kIncomeAccount = "income:set aside";
const char* const kEquityAccount = "equity:brought forward";

// The commodity and every account the entries use, declared, so that the strict checks
// of the accounting tools (hledger check accounts commodities, ledger --pedantic) pass.
std::string Declarations(const std::vector<Payment>& payments) {
    std::string out = "commodity $\n    format $1,000.00\n\n";
    std::vector<std::string> accounts = {kBudgetAccount, kEquityAccount, kIncomeAccount};
    for (const Payment& payment : payments) accounts.push_back("expenses:" + AccountWord(payment.item->purpose));
    std::sort(accounts.begin() + 3, accounts.end());
    accounts.erase(std::unique(accounts.begin() + 3, accounts.end()), accounts.end());
    for (const std::string& account : accounts) out += "account " + account + "\n";
    return out + "\n";
}

std::string Posting(const std::string& account, int64_t cents) {
    std::string line = "    " + account;
    line += std::string(line.size() < 40 ? 40 - line.size() : 2, ' ');
    return line + "$" + GroupedDollars(cents) + "\n";
}

std::string Journal(const StoredBudget& stored) {
    const std::string name = Utf8FromCp437(stored.name);
    std::string out = "; zbudget plan " + name + " for " + std::to_string(budget.year) + ", " +
                      std::to_string(budget.weeks) + " weeks";
    const std::string owner = Utf8FromCp437(OwnerName(stored.owner));
    if (!owner.empty()) out += ", owner " + owner;
    out += "\n; Income is set aside into assets:budget each week; every payment is made from it.\n\n";
    const std::vector<Payment> payments = PaymentsOfYear();
    out += Declarations(payments);
    const std::string first = IsoDate(WeekBeginDate(budget.year, 1));
    const BudgetResults results = OpenBudgetResults();
    const int64_t brought = results.bringForward;
    if (brought != 0) {
        out += first + " Brought forward into " + std::to_string(budget.year) + "\n";
        out += Posting(kBudgetAccount, brought) + "    " + kEquityAccount + "\n\n";
    }
    std::map<int, std::vector<Payment>> byWeek;
    for (const Payment& payment : payments) byWeek[payment.week].push_back(payment);
    for (int week = 1; week <= budget.weeks; ++week) {
        const std::string date = IsoDate(WeekBeginDate(budget.year, week));
        const WeekResult& figures = results.Week(week);
        int64_t paid = 0;
        for (const Payment& payment : byWeek[week]) paid += RoundedCents(payment.item->amount);
        // The income of the week is what takes the shown begin balance, less the week's
        // payments, to the shown end balance: so the journal's balance of assets:budget
        // is the end balance of every week, and at the end the amount carried forward.
        const int64_t income = figures.endCents - figures.beginCents + paid;
        if (income != 0) {
            out += date + " Income set aside, week " + std::to_string(week) + "\n";
            out += Posting(kBudgetAccount, income) + "    " + kIncomeAccount + "\n\n";
        }
        for (const Payment& payment : byWeek[week]) {
            const int64_t cents = RoundedCents(payment.item->amount);
            out += date + " " + AccountWord(payment.item->purpose) + " (week " + std::to_string(week) + ")\n";
            out += Posting("expenses:" + AccountWord(payment.item->purpose), cents) + "    " + kBudgetAccount + "\n\n";
        }
    }
    return out;
}

// The period of a run of paydays for a rule: "every 14 days", "every 15th day of month".
std::string PaydayPeriod(const PaySchedule& schedule, int dayOfMonth) {
    if (schedule.kind == PayKind::Biweekly) return "every 14 days";
    const int last = dayOfMonth % 10;
    const char* suffix = (dayOfMonth / 10 == 1 || last > 3 || last == 0) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
    return "every " + std::to_string(dayOfMonth) + suffix + " day of month";
}

// Which day of the month a payday of a twice-monthly schedule is paid by: the earlier
// unless its date is the later one's (the later clipped to a short month's end).
int PaydayDayOfMonth(const PaySchedule& schedule, const Payday& payday) {
    if (schedule.kind != PayKind::Semimonthly) return schedule.firstDay;
    return payday.date.day == schedule.firstDay ? schedule.firstDay : schedule.secondDay;
}

// The income rules by paydays: for each day of the month a schedule pays on (one for
// every two weeks and monthly, two for twice a month), a rule for each run of paydays
// that set aside one amount, from the run's first payday to the day after its last.
// A payday moved to a short month's last day (the 30th of April for the 31st) is a rule
// of its own: hledger counts a run from its start date's day, so a run from the 30th
// of April would fall on the 30th of May as well.
std::string PaydayIncomeRules(const PaydayPlan& plan) {
    std::vector<int> days = {plan.schedule.firstDay};
    if (plan.schedule.kind == PayKind::Semimonthly) days.push_back(plan.schedule.secondDay);
    std::string out;
    for (int day : days) {
        std::vector<const PaydayRow*> series;
        for (const PaydayRow& row : plan.paydays) {
            if (PaydayDayOfMonth(plan.schedule, row.payday) == day) series.push_back(&row);
        }
        for (size_t k = 0; k < series.size();) {
            size_t last = k;
            const bool movedToMonthEnd = plan.schedule.kind != PayKind::Biweekly && series[k]->payday.date.day != day;
            while (!movedToMonthEnd && last + 1 < series.size() && series[last + 1]->setAside == series[k]->setAside) {
                ++last;
            }
            if (series[k]->setAside != 0) {
                const std::string runText = last == k ? "payday " + IsoDate(series[k]->payday.date)
                                                      : "paydays " + IsoDate(series[k]->payday.date) + " to " +
                                                            IsoDate(series[last]->payday.date);
                out += "~ " + PaydayPeriod(plan.schedule, day) + " from " + IsoDate(series[k]->payday.date) + " to " +
                       IsoDate(DayAfter(series[last]->payday.date)) + "  income set aside, " + runText + "\n";
                out += Posting(kBudgetAccount, series[k]->setAside) + "    " + kIncomeAccount + "\n\n";
            }
            k = last + 1;
        }
    }
    return out;
}

// The report period that puts each paycheck in a column of its own, where one does.
std::string PaydayReportPeriod(const PaydayPlan& plan, const std::string& end) {
    if (plan.paydays.empty()) return "";
    const std::string first = IsoDate(plan.paydays.front().payday.date);
    if (plan.schedule.kind == PayKind::Semimonthly) return "-M -b " + first + " -e " + end;
    return "-p \"" + PaydayPeriod(plan.schedule, plan.schedule.firstDay) + " from " + first + " to " + end + "\"";
}

// The plan as periodic transaction rules, the budget goals of a plain-text accounting
// tool's budget report: a rule for each run of weeks with one rate of income set aside,
// one for the amount brought forward, and a one-week rule for the payments of each week.
// The budget's weeks begin on the day of week 1 (a Sunday), so every rule is "every 7
// days" from a week's first day, and a report of the same periods puts each goal in the
// week the plan puts it.
std::string Rules(const StoredBudget& stored, const PaydayPlan* plan) {
    const std::string name = Utf8FromCp437(stored.name);
    const std::string first = IsoDate(WeekBeginDate(budget.year, 1));
    const std::string end = IsoDate(WeekBeginDate(budget.year, budget.weeks + 1));
    std::string out = "; zbudget plan " + name + " for " + std::to_string(budget.year) + ", " +
                      std::to_string(budget.weeks) + " weeks, as periodic transaction rules.\n"
                      "; Plan against actuals, week by week: put \"include THIS.journal\" at the top of\n"
                      "; ACTUAL.journal (its declarations then cover your entries too), and run\n"
                      ";   hledger -f ACTUAL.journal balance --budget -p \"every 7 days from " +
                      first + " to " + end + "\"\n";
    if (plan) {
        out += "; Income is set aside on the paydays, " + PayScheduleWords(plan->schedule) +
               "; each paycheck against its goal:\n;   hledger -f ACTUAL.journal balance --budget " +
               PaydayReportPeriod(*plan, end) + "\n";
    }
    out += "\n";
    const std::vector<Payment> payments = PaymentsOfYear();
    out += Declarations(payments);
    auto rule = [&](int fromWeek, int toWeek, const std::string& description) {
        return "~ every 7 days from " + IsoDate(WeekBeginDate(budget.year, fromWeek)) + " to " +
               IsoDate(WeekBeginDate(budget.year, toWeek + 1)) + "  " + description + "\n";
    };
    const BudgetResults results = OpenBudgetResults();
    const int64_t brought = plan ? plan->bringForward : results.bringForward;
    if (brought != 0) {
        out += rule(1, 1, "brought forward into " + std::to_string(budget.year));
        out += Posting(kBudgetAccount, brought) + "    " + kEquityAccount + "\n\n";
    }
    if (plan) out += PaydayIncomeRules(*plan);
    for (int week = 1; !plan && week <= budget.weeks;) {
        const int64_t rate = results.Week(week).rateCents;
        int last = week;
        while (last < budget.weeks && results.Week(last + 1).rateCents == rate) ++last;
        if (rate != 0) {
            out += rule(week, last, "income set aside, " + (last == week ? "week " + std::to_string(week)
                                                                       : "weeks " + std::to_string(week) + "-" +
                                                                             std::to_string(last)));
            out += Posting(kBudgetAccount, rate) + "    " + kIncomeAccount + "\n\n";
        }
        week = last + 1;
    }
    std::map<int, std::vector<Payment>> byWeek;
    for (const Payment& payment : payments) byWeek[payment.week].push_back(payment);
    for (const auto& [week, due] : byWeek) {
        out += rule(week, week, "payments of week " + std::to_string(week));
        for (const Payment& payment : due) {
            out += Posting("expenses:" + AccountWord(payment.item->purpose), RoundedCents(payment.item->amount));
        }
        out += std::string("    ") + kBudgetAccount + "\n\n";
    }
    return out;
}

}  // namespace

int ExportCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    Format format;
    if (!arguments.ChosenFormat(format)) return UsageError(kCommand, arguments.FormatProblem());
    const bool paydays = arguments.Has(Option::Paydays);
    if (paydays && format != Format::Ics && format != Format::Rules) {
        return UsageError(kCommand, "--paydays goes with --format ics or rules");
    }
    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], false, stored)) return kExitFailed;
    std::string problem;
    if (format == Format::Csv) return WriteResult(kCommand, arguments, ItemsCsv(stored));
    if (format == Format::Json) return WriteResult(kCommand, arguments, ItemsJson(stored));
    if (!OpenAndCompute(stored, problem)) return Failure(kCommand, problem);
    PaySchedule schedule;
    if (paydays && !ScheduleOfRun(kCommand, arguments, stored, schedule)) return kExitUsage;
    // Weekly paydays are the plan itself: its rules and its calendar as they stand.
    PaydayPlan plan;
    const bool byPaydays = paydays && !(schedule.kind == PayKind::Weekly && format == Format::Rules);
    if (byPaydays) plan = OpenBudgetPlanByPaydays(schedule);
    if (format == Format::Rules) return WriteResult(kCommand, arguments, Rules(stored, byPaydays ? &plan : nullptr));
    return WriteResult(kCommand, arguments,
                       format == Format::Ics ? Calendar(stored, byPaydays ? &plan : nullptr) : Journal(stored));
}

}  // namespace zb
