// The plan by paydays on the command line: show in its three forms, catching up, the
// schedule kept beside the budget and going where it goes, and the exports that a
// plain-text accounting tool's budget report reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/csv.h"
#include "cli/json.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Outcome;

const char* const kBiweekly = "biweekly:2027-01-08";

JsonValue Json(const std::string& text) {
    JsonValue value;
    int line = 0;
    std::string problem;
    EXPECT_TRUE(ParseJson(text, value, line, problem)) << problem << " at line " << line << "\n" << text.substr(0, 300);
    return value;
}

std::vector<CsvRow> Rows(const std::string& text) {
    std::vector<CsvRow> rows;
    int line = 0;
    std::string problem;
    EXPECT_TRUE(ParseCsv(text, rows, line, problem)) << problem;
    return rows;
}

long Cents(const JsonValue* money) {
    if (!money || !money->Member("cents")) {
        ADD_FAILURE() << "no amount";
        return 0;
    }
    return std::strtol(money->Member("cents")->text.c_str(), nullptr, 10);
}

long CentsOfDollars(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const size_t dot = digits.find('.');
    const long cents = std::strtol(digits.substr(0, dot).c_str(), nullptr, 10) * 100 +
                       (dot == std::string::npos ? 0 : std::strtol(digits.substr(dot + 1).c_str(), nullptr, 10));
    return negative ? -cents : cents;
}

JsonValue ShowJson(const CliFixture& f, std::vector<std::string> words) {
    const Outcome shown = f.Run(words);
    EXPECT_EQ(shown.status, 0) << shown.err;
    return Json(shown.out);
}

std::string Shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    if (pipe) pclose(pipe);
    return output;
}

bool HledgerInstalled() { return std::system("hledger --version >/dev/null 2>&1") == 0; }

// A budget of 53 weeks beside the sample's 52, from the sample's items.
void ImportA53WeekBudget(const CliFixture& f) {
    f.Write("items.csv", f.Run({"export", "example"}).out + "TERM,Lease,6,40,53,125.50\r\n");
    ASSERT_EQ(f.Run({"import", "y1992", "items.csv", "--year", "1992", "--owner", "Al Bo"}).status, 0);
}

TEST(PaydaysCli, WeeklyPaydaysAreTheWeekTableCentForCent) {
    CliFixture f;
    REQUIRE_BINARY(f);
    ImportA53WeekBudget(f);
    for (const char* name : {"example", "y1992"}) {
        const JsonValue today = ShowJson(f, {"show", name, "--format", "json"});
        const JsonValue weekly = ShowJson(f, {"show", name, "--paydays", "weekly", "--format", "json"});
        EXPECT_EQ(Cents(weekly.Member("bring_forward")), Cents(today.Member("bring_forward"))) << name;
        EXPECT_EQ(Cents(weekly.Member("carry_forward")), Cents(today.Member("carry_forward"))) << name;
        const auto& rows = today.Member("week_table")->elements;
        const auto& planned = weekly.Member("week_table")->elements;
        const auto& paydays = weekly.Member("paydays")->elements;
        ASSERT_EQ(planned.size(), rows.size()) << name;
        ASSERT_EQ(paydays.size(), rows.size()) << name;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (const char* member : {"begin_balance", "expenses", "end_balance"}) {
                EXPECT_EQ(Cents(planned[i].Member(member)), Cents(rows[i].Member(member))) << name << i << member;
            }
            EXPECT_EQ(Cents(planned[i].Member("set_aside")), Cents(rows[i].Member("weekly_rate"))) << name << i;
            EXPECT_EQ(Cents(paydays[i].Member("set_aside")), Cents(rows[i].Member("weekly_rate"))) << name << i;
            EXPECT_EQ(Cents(paydays[i].Member("balance")), Cents(rows[i].Member("end_balance"))) << name << i;
            EXPECT_EQ(paydays[i].Member("payday")->text, rows[i].Member("begins")->text) << name << i;
        }
    }
}

TEST(PaydaysCli, ShowGivesEachPaydayInTextCsvAndJsonAndTheyAddUp) {
    CliFixture f;
    REQUIRE_BINARY(f);
    for (const char* schedule : {kBiweekly, "semimonthly:1,15", "monthly:31"}) {
        SCOPED_TRACE(schedule);
        const JsonValue plan = ShowJson(f, {"show", "example", "--paydays", schedule, "--format", "json"});
        EXPECT_EQ(plan.Member("pay_schedule")->text, schedule);
        const auto& paydays = plan.Member("paydays")->elements;
        const auto& weeks = plan.Member("week_table")->elements;
        ASSERT_EQ(weeks.size(), 52u);
        long setAside = 0, paid = 0, lowest = Cents(weeks[0].Member("end_balance"));
        std::map<long, long> byWeek;
        for (const JsonValue& row : paydays) {
            setAside += Cents(row.Member("set_aside"));
            const long week = std::strtol(row.Member("week")->text.c_str(), nullptr, 10);
            byWeek[week] += Cents(row.Member("set_aside"));
            EXPECT_EQ(Cents(row.Member("balance")), Cents(weeks[static_cast<size_t>(week - 1)].Member("end_balance")));
        }
        for (size_t w = 0; w < weeks.size(); ++w) {
            paid += Cents(weeks[w].Member("expenses"));
            lowest = std::min(lowest, Cents(weeks[w].Member("end_balance")));
            EXPECT_EQ(Cents(weeks[w].Member("set_aside")), byWeek[static_cast<long>(w + 1)]) << "week " << w + 1;
        }
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(setAside + Cents(plan.Member("bring_forward")), paid + Cents(plan.Member("carry_forward")));

        const std::vector<CsvRow> csv = Rows(f.Run({"show", "example", "--paydays", schedule, "--format", "csv"}).out);
        ASSERT_EQ(csv.size(), paydays.size() + 1);
        EXPECT_EQ(csv[0].fields, (std::vector<std::string>{"payday", "week", "set_aside", "balance"}));
        for (size_t k = 0; k < paydays.size(); ++k) {
            EXPECT_EQ(csv[k + 1].fields[0], paydays[k].Member("payday")->text);
            EXPECT_EQ(CentsOfDollars(csv[k + 1].fields[2]), Cents(paydays[k].Member("set_aside")));
        }
        const std::string text = f.Run({"show", "example", "--paydays", schedule}).out;
        EXPECT_NE(text.find("PAYDAY      WEEK  BEGINS      SET ASIDE     END BAL\n"), std::string::npos) << text;
        EXPECT_NE(text.find(paydays.front().Member("payday")->text), std::string::npos);
    }
}

TEST(PaydaysCli, CatchingUpFromABalance) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const JsonValue plan = ShowJson(f, {"show", "example", "--paydays", kBiweekly, "--format", "json"});
    const long planned = Cents(plan.Member("week_table")->elements[19].Member("end_balance"));
    const std::string own = std::to_string(planned / 100) + "." + std::to_string(100 + planned % 100).substr(1);
    const JsonValue same = ShowJson(f, {"show", "example", "--paydays", kBiweekly, "--balance", own, "--week", "20",
                                        "--format", "json"});
    const JsonValue* caught = same.Member("catching_up");
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(Cents(caught->Member("change")), 0);
    EXPECT_EQ(Cents(caught->Member("missing")), 0);
    EXPECT_EQ(caught->Member("missing_week")->type, JsonValue::Type::Null);
    EXPECT_EQ(caught->Member("remaining_paydays")->text, "16");

    // A month behind: two paychecks never set aside.
    const auto& paydays = plan.Member("paydays")->elements;
    const long behind = planned - Cents(paydays[8].Member("set_aside")) - Cents(paydays[9].Member("set_aside"));
    const JsonValue late = ShowJson(f, {"show", "example", "--paydays", kBiweekly, "--balance",
                                        std::to_string(behind / 100) + "." + std::to_string(100 + (behind % 100 + 100) % 100).substr(1),
                                        "--week", "20", "--format", "json"});
    const JsonValue* c = late.Member("catching_up");
    ASSERT_NE(c, nullptr);
    const long change = Cents(c->Member("change")), next = Cents(c->Member("next_change"));
    EXPECT_GT(change, 0);
    long lowest = -1;
    for (const JsonValue& row : late.Member("paydays")->elements) {
        if (!row.Member("caught_up_balance")) continue;
        const long balance = Cents(row.Member("caught_up_balance"));
        EXPECT_GE(balance, 0);
        lowest = lowest < 0 ? balance : std::min(lowest, balance);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(change - next, 15) << "the next payday gives back fewer cents than paydays are left";
    const std::string text = f.Run({"show", "example", "--paydays", kBiweekly, "--balance", "0", "--week", "20"}).out;
    EXPECT_NE(text.find("CATCHING UP FROM $0.00 AT THE END OF WEEK 20"), std::string::npos) << text;
    EXPECT_NE(text.find("PAYDAYS LEFT SETS ASIDE $"), std::string::npos) << text;
}

TEST(PaydaysCli, UsageErrors) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const struct {
        std::vector<std::string> words;
        int status;
        const char* said;
    } cases[] = {
        {{"show", "example", "--paydays", "daily"}, 2, "a pay schedule is weekly"},
        {{"show", "example", "--paydays", "monthly:32"}, 2, "monthly:D names a day"},
        {{"show", "example", "--balance", "100"}, 2, "--week N says which week"},
        {{"show", "example", "--balance", "lots", "--week", "3"}, 2, "--balance is dollars"},
        {{"show", "example", "--balance", "1", "--journal", "x", "--week", "3"}, 2, "not both"},
        {{"show", "example", "--paydays", "weekly", "--quarter", "2"}, 2, "whole year"},
        {{"export", "example", "--paydays", "weekly"}, 2, "--paydays goes with --format ics or rules"},
        {{"paydays", "example", "monthly:1"}, 1, "the sample budget is never changed"},
        {{"paydays", "example", "fortnightly"}, 2, "a pay schedule is"},
        {{"paydays"}, 2, "give a budget name"},
        {{"paydays", "nosuch"}, 1, "no budget named"},
    };
    for (const auto& c : cases) {
        const Outcome got = f.Run(c.words);
        std::string typed;
        for (const std::string& word : c.words) typed += word + " ";
        EXPECT_EQ(got.status, c.status) << typed << got.err;
        EXPECT_NE(got.err.find(c.said), std::string::npos) << got.err;
    }
}

TEST(PaydaysCli, TheScheduleIsKeptBesideTheBudgetAndGoesWhereItGoes) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    // A schedule left under a name by a budget gone before is not a new budget's.
    f.Write("data/BUDGETS/HOME.PAY", "monthly:5\n");
    ASSERT_EQ(f.Run({"import", "home", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/HOME.PAY"));
    EXPECT_EQ(f.Run({"paydays", "home"}).out, "weekly\n");

    const Outcome kept = f.Run({"paydays", "home", "Semimonthly:1,15"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "Paydays of HOME: on the 1st and 15th of each month.\n");
    EXPECT_EQ(f.Text("data/BUDGETS/HOME.PAY"), "semimonthly:1,15\n");
    EXPECT_EQ(f.Run({"paydays", "home"}).out, "semimonthly:1,15\n");
    EXPECT_EQ(f.Run({"show", "home", "--paydays", "stored", "--format", "csv"}).out,
              f.Run({"show", "home", "--paydays", "semimonthly:1,15", "--format", "csv"}).out);
    // Without --paydays show is the weekly plan, whatever is kept.
    EXPECT_EQ(f.Run({"show", "home", "--format", "csv"}).out, f.Run({"show", "example", "--format", "csv"}).out);

    ASSERT_EQ(f.Run({"copy", "home", "home2", "--year", "2028"}).status, 0);
    EXPECT_EQ(f.Run({"paydays", "home2"}).out, "semimonthly:1,15\n");
    ASSERT_EQ(f.Run({"rename", "home2", "away"}).status, 0);
    EXPECT_EQ(f.Run({"paydays", "away"}).out, "semimonthly:1,15\n");
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/HOME2.PAY"));
    ASSERT_EQ(f.Run({"delete", "away", "--yes"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/AWAY.PAY"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BACKUP/AWAY.PAY"));

    // Weekly is no file at all; a damaged file is read as weekly, with a warning.
    ASSERT_EQ(f.Run({"paydays", "home", "weekly"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/HOME.PAY"));
    f.Write("data/BUDGETS/HOME.PAY", "every now and then\n");
    const Outcome damaged = f.Run({"paydays", "home"});
    EXPECT_EQ(damaged.out, "weekly\n");
    EXPECT_NE(damaged.err.find("holds no pay schedule"), std::string::npos) << damaged.err;
}

TEST(PaydaysCli, CalendarHasAnEventOnEveryPayday) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const JsonValue plan = ShowJson(f, {"show", "example", "--paydays", "monthly:31", "--format", "json"});
    const std::string ics = f.Run({"export", "example", "--format", "ics", "--paydays", "monthly:31"}).out;
    const std::string plain = f.Run({"export", "example", "--format", "ics"}).out;
    const auto& paydays = plan.Member("paydays")->elements;
    ASSERT_EQ(paydays.size(), 12u);
    EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20270228\r\nDTEND;VALUE=DATE:20270301\r\nSUMMARY:Payday: set aside $"),
              std::string::npos);
    size_t events = 0;
    for (size_t at = ics.find("-PAYDAY-"); at != std::string::npos; at = ics.find("-PAYDAY-", at + 1)) ++events;
    EXPECT_EQ(events, paydays.size());
    // The payments' events stand as they were, the paydays' after them.
    EXPECT_EQ(ics.substr(0, plain.size() - std::string("END:VCALENDAR\r\n").size()),
              plain.substr(0, plain.size() - std::string("END:VCALENDAR\r\n").size()));
}

// The budget report over the payday rules: each paycheck's goal is its set-aside, and
// a small journal of what was really moved is compared with it; the balance read back
// from that journal is what catching up starts from.
TEST(PaydaysCli, RulesGiveEachPaychecksGoalInTheBudgetReport) {
    CliFixture f;
    REQUIRE_BINARY(f);
    if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
    const JsonValue plan = ShowJson(f, {"show", "example", "--paydays", kBiweekly, "--format", "json"});
    const auto& paydays = plan.Member("paydays")->elements;
    ASSERT_EQ(f.Run({"export", "example", "--format", "rules", "--paydays", kBiweekly, "-o", "rules.journal"}).status, 0);
    f.Write("actual.journal",
            "2027-01-08 paycheck\n    assets:budget    $2,000.00\n    income:set aside\n\n"
            "2027-01-22 paycheck\n    assets:budget    $2,919.63\n    income:set aside\n\n"
            "2027-01-25 rent\n    expenses:Rent    $1,000.00\n    assets:budget:rent\n");
    const std::string rules = (f.h.dir / "rules.journal").string(), actual = (f.h.dir / "actual.journal").string();
    EXPECT_EQ(Shell("hledger -f '" + rules + "' check accounts commodities 2>&1"), "");
    const std::vector<CsvRow> report =
        Rows(Shell("LC_ALL=C hledger -f '" + actual + "' -f '" + rules +
                   "' balance --budget -p 'every 14 days from 2027-01-08 to 2028-01-07' -O csv 2>&1"));
    ASSERT_GT(report.size(), 1u);
    ASSERT_EQ(report[0].fields.size(), 1 + 2 * paydays.size());
    std::map<std::string, std::vector<std::string>> rows;
    for (const CsvRow& row : report) rows[row.fields[0]] = row.fields;
    ASSERT_TRUE(rows.count("income:set aside"));
    for (size_t k = 0; k < paydays.size(); ++k) {
        std::string goal = rows["income:set aside"][2 + 2 * k];
        for (char strip : {'$', ','}) std::erase(goal, strip);
        EXPECT_EQ(-CentsOfDollars(goal), Cents(paydays[k].Member("set_aside"))) << "paycheck " << k;
    }
    std::string first = rows["income:set aside"][1];
    for (char strip : {'$', ','}) std::erase(first, strip);
    EXPECT_EQ(CentsOfDollars(first), -200000) << "the first paycheck's actual";

    const JsonValue caught = ShowJson(f, {"show", "example", "--paydays", kBiweekly, "--journal", "actual.journal",
                                          "--week", "4", "--format", "json"});
    ASSERT_NE(caught.Member("catching_up"), nullptr);
    EXPECT_EQ(Cents(caught.Member("catching_up")->Member("balance")), 200000 + 291963 - 100000);
    const Outcome missing = f.Run({"show", "example", "--journal", "no.journal", "--week", "4"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("hledger could not read"), std::string::npos) << missing.err;
}

// hledger's own reading of the payday rules gives every payday on its date with its
// set-aside, for schedules whose day some months do not have (a run that began on a
// month's clipped last day would go on on that day in the longer months after it).
TEST(PaydaysCli, RulesFallOnEveryPaydayAsHledgerReadsThem) {
    CliFixture f;
    REQUIRE_BINARY(f);
    if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
    for (const char* schedule : {kBiweekly, "semimonthly:15,31", "monthly:31", "monthly:30", "semimonthly:1,29"}) {
        const JsonValue plan = ShowJson(f, {"show", "example", "--paydays", schedule, "--format", "json"});
        std::vector<std::pair<std::string, long>> expected;
        for (const JsonValue& row : plan.Member("paydays")->elements) {
            expected.emplace_back(row.Member("payday")->text, Cents(row.Member("set_aside")));
        }
        ASSERT_EQ(f.Run({"export", "example", "--format", "rules", "--paydays", schedule, "-o", "rules.journal"}).status, 0);
        const std::string rules = (f.h.dir / "rules.journal").string();
        const std::vector<CsvRow> printed =
            Rows(Shell("LC_ALL=C hledger -f '" + rules +
                       "' print --forecast=2027-01-01..2028-01-08 'desc:income set aside' acct:assets:budget -O csv 2>&1"));
        std::vector<std::pair<std::string, long>> generated;
        for (size_t k = 1; k < printed.size(); ++k) {
            if (printed[k].fields.size() < 9 || printed[k].fields[7] != "assets:budget") continue;
            generated.emplace_back(printed[k].fields[1], CentsOfDollars(printed[k].fields[8]));
        }
        EXPECT_EQ(generated, expected) << schedule;
    }
}

}  // namespace
}  // namespace zb
