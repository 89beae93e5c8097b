// The subcommands run as processes on a data directory made from the templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "cli/cli_support.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/subcommands.h"
#include "platform/system/files.h"

namespace zb {
namespace {

using test::CliFixture;
using test::Outcome;

std::vector<CsvRow> Rows(const std::string& text) {
    std::vector<CsvRow> rows;
    int line = 0;
    std::string problem;
    EXPECT_TRUE(ParseCsv(text, rows, line, problem)) << problem << " at line " << line;
    return rows;
}

JsonValue Json(const std::string& text) {
    JsonValue value;
    int line = 0;
    std::string problem;
    EXPECT_TRUE(ParseJson(text, value, line, problem)) << problem << " at line " << line;
    return value;
}

long Cents(const JsonValue* money) {
    EXPECT_NE(money, nullptr);
    if (!money) return 0;
    EXPECT_NE(money->Member("cents"), nullptr);
    return std::strtol(money->Member("cents")->text.c_str(), nullptr, 10);
}

// "1234.56" as cents, without binary fractions.
long CentsOf(const std::string& dollars) {
    const size_t dot = dollars.find('.');
    EXPECT_EQ(dot, dollars.size() - 3) << dollars;
    const long whole = std::strtol(dollars.substr(0, dot).c_str(), nullptr, 10);
    const long fraction = std::strtol(dollars.substr(dot + 1).c_str(), nullptr, 10);
    return dollars[0] == '-' ? whole * 100 - fraction : whole * 100 + fraction;
}

TEST(Subcommands, HelpListAndUsageErrors) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const Outcome help = f.Run({"--help"});
    EXPECT_EQ(f.Run({"help"}).out, help.out);
    EXPECT_EQ(f.Run({"help", "nosuch"}).status, 2);
    // Each row of the table: its line in the usage's list, its help by every way of
    // asking, and its synopsis in its help's usage line.
    for (const Subcommand& row : Subcommands()) {
        const std::string name(row.name);
        const std::string line = "\n  " + std::string(row.synopsis);
        const size_t listed = help.out.find(line + "  ");
        EXPECT_NE(listed, std::string::npos) << name << help.out;
        if (listed != std::string::npos) {
            const std::string shown = help.out.substr(listed + 1, help.out.find('\n', listed + 1) - listed - 1);
            EXPECT_TRUE(shown.ends_with(row.summary.substr(0, row.summary.find('\n')))) << shown;
        }
        const Outcome own = f.Run({name, "--help"});
        EXPECT_EQ(own.status, 0) << name;
        EXPECT_EQ(own.out, row.help) << name;
        EXPECT_EQ(f.Run({"help", name}).out, own.out) << name;
        EXPECT_EQ(f.Run({name, "-h"}).out, own.out) << name;
        EXPECT_TRUE(own.out.starts_with("Usage: zbudget [--data DIR] ")) << own.out;
        EXPECT_NE(own.out.find(std::string(" ") + name + " "), std::string::npos) << own.out;
    }

    const Outcome list = f.Run({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("EXAMPLE   2027  Jordan K. Sample            30     "), std::string::npos) << list.out;

    struct Case {
        std::vector<std::string> words;
        int status;
        std::string message;
    } cases[] = {
        {{"show"}, 2, "give one budget name"},
        {{"show", "example", "--format", "xml"}, 2, "--format is text, csv or json"},
        {{"show", "example", "--week", "2", "--quarter", "1"}, 2, "not both"},
        {{"show", "example", "--week", "54"}, 2, "--week is a week"},
        {{"show", "example", "--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"show", "nosuch"}, 1, "no budget named nosuch"},
        {{"export", "example", "--format"}, 2, "--format needs a value"},
        {{"import", "abc2027a"}, 2, "give a budget name and a file"},
        {{"import", "abc/2027", "x.csv"}, 2, "one to eight letters and digits"},
        {{"import", "new", "missing.csv", "--year", "2027"}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = f.Run(c.words);
        EXPECT_EQ(outcome.status, c.status) << c.words[0] << " " << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
}

// --format takes the formats of the subcommand's row, and has the row's default when
// not given; the empty word is import's "tell from the file", and no one else's.
TEST(Subcommands, FormatsAreTheRowsOwn) {
    struct Case {
        std::string name;
        std::vector<std::string> words;
        bool taken;
        Format format;
    } cases[] = {
        {"list", {}, true, Format::Text},
        {"export", {}, true, Format::Csv},
        {"import", {"x", "y"}, true, Format::ByContent},
        {"import", {"--format="}, true, Format::ByContent},
        {"list", {"--format", ""}, false, {}},
        {"export", {"--format", "csv", "--format=rules"}, true, Format::Rules},
        {"show", {"--format", "rules"}, false, {}},
        {"import", {"--format", "text"}, false, {}},
        {"show", {"--format", "JSON"}, false, {}},
    };
    for (const Case& c : cases) {
        const SubcommandArguments arguments = ParseSubcommandWords(c.name, c.words);
        Format format = Format::Journal;
        EXPECT_EQ(arguments.ChosenFormat(format), c.taken) << c.name << " " << arguments.Value(Option::Format);
        if (c.taken) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
    EXPECT_EQ(ParseSubcommandWords("list", {}).FormatProblem(), "--format is text, csv or json");
    EXPECT_EQ(ParseSubcommandWords("export", {}).FormatProblem(), "--format is csv, json, ics, journal or rules");
    EXPECT_EQ(ParseSubcommandWords("import", {}).FormatProblem(), "--format is csv or json");
}

// The week table of the sample: golden, and sound in itself (each week's end balance is
// its begin balance less its expenses plus the rate in force, within the cent the
// separate rounding of each figure allows; each week begins with the last one's end).
TEST(Subcommands, ShowCsvOfTheSampleIsGoldenAndAddsUp) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const Outcome csv = f.Run({"show", "Example", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_FALSE(csv.out.starts_with("\xEF\xBB\xBF"));
    std::ifstream golden(std::string(ZB_SOURCE_DIR) + "/tests/golden/cli_example_weeks.csv", std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(csv.out, expected.str());

    const std::vector<CsvRow> rows = Rows(csv.out);
    ASSERT_EQ(rows.size(), 53u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"week", "begins", "begin_balance", "expenses",
                                                          "weekly_rate", "end_balance"}));
    EXPECT_EQ(rows[1].fields[1], "2027-01-03");
    EXPECT_EQ(rows[52].fields[1], "2027-12-26");
    long lowest = 1L << 40;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& w = rows[r].fields;
        const long begin = CentsOf(w[2]), expenses = CentsOf(w[3]), rate = CentsOf(w[4]), end = CentsOf(w[5]);
        EXPECT_LE(std::labs(begin - expenses + rate - end), 1) << "week " << w[0];
        if (r > 1) {
            EXPECT_EQ(w[2], rows[r - 1].fields[5]) << "week " << w[0];
        }
        lowest = std::min(lowest, end);
    }
    EXPECT_EQ(lowest, 0);  // a zero-base budget touches zero

    // Every line ends with CR LF.
    size_t lines = 0;
    for (size_t at = csv.out.find('\n'); at != std::string::npos; at = csv.out.find('\n', at + 1), ++lines) {
        EXPECT_EQ(csv.out[at - 1], '\r');
    }
    EXPECT_EQ(lines, 53u);
}

TEST(Subcommands, ShowJsonAgreesWithTheCsvAndTheCrossSection) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const JsonValue json = Json(f.Run({"show", "EXAMPLE", "--format", "json"}).out);
    const std::vector<CsvRow> rows = Rows(f.Run({"show", "EXAMPLE", "--format", "csv"}).out);
    ASSERT_EQ(json.Member("year")->text, "2027");
    const JsonValue* table = json.Member("week_table");
    ASSERT_TRUE(table && table->elements.size() == 52u);
    for (size_t w = 0; w < 52; ++w) {
        const JsonValue& week = table->elements[w];
        EXPECT_EQ(Cents(week.Member("end_balance")), CentsOf(rows[w + 1].fields[5]));
        EXPECT_EQ(week.Member("end_balance")->Member("dollars")->text, rows[w + 1].fields[5]);
        EXPECT_EQ(Cents(week.Member("weekly_rate")), CentsOf(rows[w + 1].fields[4]));
    }
    EXPECT_EQ(Cents(json.Member("bring_forward")), CentsOf(rows[1].fields[2]));
    EXPECT_EQ(Cents(json.Member("carry_forward")), CentsOf(rows[52].fields[5]));
    EXPECT_EQ(Cents(json.Member("weekly_rate")), CentsOf(rows[1].fields[4]));
    // The last change of the sample's rate is at the start of the next year.
    const JsonValue* changes = json.Member("rate_changes");
    ASSERT_TRUE(changes && !changes->elements.empty());
    const JsonValue& last = changes->elements.back();
    EXPECT_EQ(last.Member("year")->text, "2028");
    EXPECT_EQ(last.Member("week")->text, "1");
    EXPECT_EQ(last.Member("begins")->text, "2028-01-02");

    // The cross-section of a week lists exactly the payments its expenses are made of.
    for (const char* week : {"1", "5", "24"}) {
        const JsonValue cross = Json(f.Run({"show", "example", "--week", week, "--format", "json"}).out);
        long sum = 0;
        for (const JsonValue& item : cross.Member("items")->elements) sum += Cents(item.Member("amount"));
        EXPECT_EQ(sum, Cents(cross.Member("expenses"))) << "week " << week;
        EXPECT_EQ(Cents(cross.Member("expenses")), CentsOf(rows[std::stoul(week)].fields[3]));
    }
    const Outcome text = f.Run({"show", "example", "--week", "5"});
    EXPECT_NE(text.out.find("A CROSS-SECTION OF WEEK 5, JAN 31, EXPENSES OF $3,504.50"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Furniture         6     JAN 31    JUN 20        150.00"), std::string::npos);

    // --week given again: each week in turn (one given twice shown once), in every format.
    const std::string one = f.Run({"show", "example", "--week", "1"}).out;
    EXPECT_EQ(f.Run({"show", "example", "--week", "5", "--week", "1", "--week=5"}).out, text.out + "\n" + one);
    const JsonValue weeks = Json(f.Run({"show", "example", "--week", "1", "--week", "24", "--format", "json"}).out);
    ASSERT_EQ(weeks.elements.size(), 2u);
    EXPECT_EQ(weeks.elements[1].Member("week")->text, "24");
    EXPECT_EQ(weeks.elements[1].Member("items")->elements.size(),
              Json(f.Run({"show", "example", "--week", "24", "--format", "json"}).out).Member("items")->elements.size());
    std::vector<CsvRow> expected;
    for (const char* week : {"24", "1"}) {
        const std::vector<CsvRow> single = Rows(f.Run({"show", "example", "--week", week, "--format", "csv"}).out);
        for (size_t r = 1; r < single.size(); ++r) {
            expected.push_back(single[r]);
            expected.back().fields.insert(expected.back().fields.begin(), week);
        }
    }
    const std::vector<CsvRow> both = Rows(f.Run({"show", "example", "--week=24", "--week=1", "--format=csv"}).out);
    ASSERT_EQ(both.size(), expected.size() + 1);
    EXPECT_EQ(both[0].fields[0], "week");
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(both[r + 1].fields, expected[r].fields) << r;
    EXPECT_EQ(f.Run({"show", "example", "--week", "1", "--week", "54"}).status, 2);
}

// Text from a budget file reaches the terminal as glyphs, never as control codes.
TEST(Subcommands, ControlBytesInAFileNeverReachTheOutput) {
    CliFixture f;
    REQUIRE_BINARY(f);
    std::vector<uint8_t> bytes = f.Bytes("data/BUDGETS/EXAMPLE.BGT");
    ASSERT_GT(bytes.size(), 144u);
    bytes[120] = 0x1B;  // the first item's purpose: ESC in place of its first letter
    bytes[121] = 0x07;  // and BEL
    f.h.WriteBytes("data/BUDGETS/EXAMPLE.BGT", bytes);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"show", "example", "--week", "10"}, {"list"}, {"export", "example"},
          {"export", "example", "--format", "json"}, {"export", "example", "--format", "ics"},
          {"export", "example", "--format", "journal"}}) {
        const Outcome outcome = f.Run(words);
        EXPECT_EQ(outcome.status, 0) << words[0] << outcome.err;
        EXPECT_EQ(outcome.out.find_first_of("\x1b\x07"), std::string::npos) << words[0] << " " << words.back();
    }
    EXPECT_NE(f.Run({"show", "example", "--week", "10"}).out.find("\u2190\u2022r insurance"), std::string::npos);
}

// 1992 has 53 weeks, from 29 December 1991: the fourth quarter holds 14 weeks, and a
// term ending in week 53 changes the rate in week 1 of 1993.
TEST(Subcommands, AFiftyThreeWeekYear) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("y92.csv", "kind,purpose,quantity,first_week,last_week,amount\n"
                       "RECUR,Rent,12,1,,500\nTERM,Loan,4,20,53,100\n");
    ASSERT_EQ(f.Run({"import", "abc1992a", "y92.csv", "--year", "1992", "--owner", "Al Bo"}).status, 0);
    const std::vector<CsvRow> rows = Rows(f.Run({"show", "abc1992a", "--format", "csv"}).out);
    ASSERT_EQ(rows.size(), 54u);
    EXPECT_EQ(rows[1].fields[1], "1991-12-29");
    EXPECT_EQ(rows[53].fields[1], "1992-12-27");
    EXPECT_EQ(rows[53].fields[3], "100.00");
    EXPECT_EQ(Rows(f.Run({"show", "abc1992a", "--quarter", "4", "--format", "csv"}).out).size(), 15u);
    const std::string text = f.Run({"show", "abc1992a", "--quarter", "4"}).out;
    EXPECT_NE(text.find("\n 53   DEC 27 "), std::string::npos) << text;
    const JsonValue json = Json(f.Run({"show", "abc1992a", "--format", "json"}).out);
    const JsonValue& last = json.Member("rate_changes")->elements.back();
    EXPECT_EQ(last.Member("year")->text, "1993");
    EXPECT_EQ(last.Member("begins")->text, "1993-01-03");
    EXPECT_NE(f.Run({"show", "abc1992a"}).out.find("  YEAR 1993:\n  1   JAN  3 "), std::string::npos);
}

TEST(Subcommands, ExportCsvIsGoldenAndImportsBackByteForByte) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const Outcome csv = f.Run({"export", "example"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::ifstream golden(std::string(ZB_SOURCE_DIR) + "/tests/golden/cli_example_items.csv", std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(csv.out, expected.str());

    // The JSON export carries the owner too: imported as a new budget it gives the
    // sample's file again, but for the file's own name, with its backup and registry entry.
    const std::string json = f.Run({"export", "example", "--format", "json"}).out;
    std::ifstream goldenJson(std::string(ZB_SOURCE_DIR) + "/tests/golden/cli_example_budget.json", std::ios::binary);
    std::stringstream expectedJson;
    expectedJson << goldenJson.rdbuf();
    EXPECT_EQ(json, expectedJson.str());
    f.Write("example.json", json);
    const Outcome made = f.Run({"import", "abc2027a", "example.json"});
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<uint8_t> sample = f.Bytes("data/BUDGETS/EXAMPLE.BGT");
    const std::vector<uint8_t> copy = f.Bytes("data/BUDGETS/ABC2027A.BGT");
    const std::string name = "ABC2027A.BGT";
    std::copy(name.begin(), name.end(), sample.begin());
    EXPECT_EQ(copy, sample);
    EXPECT_EQ(f.Bytes("data/BACKUP/ABC2027A.BAK"), copy);
    EXPECT_EQ(f.Bytes("data/BACKUP/REGISTRY.BAK"), f.Bytes("data/REGISTRY.BGT"));
    EXPECT_NE(f.Run({"list"}).out.find("ABC2027A  2027  Jordan K. Sample            30"), std::string::npos);

    // Its CSV export read back in place of its items leaves the file as it was; the
    // backup holds the budget as it was before.
    f.Write("items.csv", f.Run({"export", "ABC2027A"}).out);
    const Outcome replaced = f.Run({"import", "Abc2027a", "items.csv", "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(f.Bytes("data/BUDGETS/ABC2027A.BGT"), copy);

    // A spreadsheet's own file: columns in its order, LF line ends, a byte order mark,
    // amounts with "$" and thousands commas, a purpose with a comma and a quote.
    f.Write("sheet.csv", "\xEF\xBB\xBF" "Amount,Purpose,Kind,Quantity,First week,Last week\n"
                         "\"$1,200.00\",\"Rent, \"\"flat\"\"\",recur,12,1,\n"
                         "300.5,Loan,TERM,4,10,40\n");
    const Outcome sheet = f.Run({"import", "xyz2027b", "sheet.csv", "--year", "2027", "--owner", "Ann Lee"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const Outcome out = f.Run({"export", "xyz2027b"});
    EXPECT_EQ(out.out, "kind,purpose,quantity,first_week,last_week,amount\r\n"
                       "RECUR,\"Rent, \"\"flat\"\"\",12,1,,1200.00\r\n"
                       "TERM,Loan,4,10,40,300.50\r\n");
    EXPECT_NE(f.Run({"list"}).out.find("XYZ2027B  2027  Ann Lee"), std::string::npos);
    EXPECT_EQ(sheet.err, "");

    // From a pipe; what the form would have pointed out is noted, and the items are kept.
    f.Write("piped.csv", "kind,purpose,quantity,first_week,last_week,amount\n"
                         "RECUR,Rent,12,9,,500\nRECUR,RENT,12,1,,400\n");
    const Outcome piped = f.Run({"import", "pip2027c", "-", "--year", "2027", "--owner", "Al Bo"}, "piped.csv");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.err.find("standard input line 2: note: the first payment, in week 9, lies more than one interval"),
              std::string::npos) << piped.err;
    EXPECT_NE(piped.err.find("standard input line 3: note: named \"RENT\" like the item of line 2"), std::string::npos);
    EXPECT_NE(piped.out.find("2 recurring and 0 term items"), std::string::npos);
}

// One naming style: snake_case members, a count that cannot be taken for the rows, ZIP
// codes and telephone numbers as the text the form shows, and null for an absent week.
// Files of the earlier form (camelCase, numbers) still import.
TEST(Subcommands, JsonNamesAndTheEarlierForm) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const JsonValue results = Json(f.Run({"show", "example", "--format", "json"}).out);
    EXPECT_EQ(results.Member("week_count")->text, "52");
    EXPECT_EQ(results.Member("week_table")->elements.size(), 52u);
    EXPECT_EQ(results.Member("weeks"), nullptr);
    for (const std::string& member : results.memberNames) {
        EXPECT_EQ(std::count_if(member.begin(), member.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), 0) << member;
    }
    f.Write("old.json", "{\"year\": 2027, \"owner\": {\"lastName\": \"Lee\", \"firstName\": \"Ann\", \"zip\": 2134,\n"
                        "\"zipDash\": 42, \"dayAreaCode\": 617, \"dayPhone\": 5550142},\n"
                        "\"items\": [{\"kind\": \"TERM\", \"purpose\": \"Loan\", \"quantity\": 4, \"firstWeek\": 10,\n"
                        "\"lastWeek\": 40, \"amount\": {\"cents\": 30050}},\n"
                        "{\"kind\": \"RECUR\", \"purpose\": \"Rent\", \"quantity\": 12, \"firstWeek\": 1, \"lastWeek\": 0,\n"
                        "\"amount\": {\"dollars\": \"900.00\"}}]}\n");
    const Outcome old = f.Run({"import", "lee2027", "old.json"});
    ASSERT_EQ(old.status, 0) << old.err;
    const std::string exported = f.Run({"export", "lee2027", "--format", "json"}).out;
    for (const char* text : {"\"zip\": \"02134\"", "\"zip_dash\": \"0042\"", "\"day_area_code\": \"617\"",
                             "\"day_phone\": \"555-0142\"", "\"other_phone\": \"\"",
                             "{\"kind\": \"RECUR\", \"purpose\": \"Rent\", \"quantity\": 12, \"first_week\": 1, \"last_week\": null",
                             "\"first_week\": 10, \"last_week\": 40"}) {
        EXPECT_NE(exported.find(text), std::string::npos) << text << "\n" << exported;
    }
    // The new form imports back to the same file, the ZIP code's leading zero kept.
    f.Write("new.json", exported);
    ASSERT_EQ(f.Run({"import", "lee2027b", "new.json"}).status, 0);
    std::vector<uint8_t> first = f.Bytes("data/BUDGETS/LEE2027.BGT"), second = f.Bytes("data/BUDGETS/LEE2027B.BGT");
    first.erase(first.begin(), first.begin() + 12);
    second.erase(second.begin(), second.begin() + 12);
    EXPECT_EQ(first, second);
    // A week of a term item left open is null, and reads back as open.
    f.Write("open.csv", "kind,purpose,quantity,first_week,last_week,amount\nTERM,Lease,12,14,,700\n");
    ASSERT_EQ(f.Run({"import", "open2027", "open.csv", "--year", "2027", "--owner", "A B"}).status, 0);
    EXPECT_NE(f.Run({"export", "open2027", "--format", "json"}).out.find("\"first_week\": 14, \"last_week\": null"),
              std::string::npos);
    EXPECT_NE(f.Run({"show", "open2027", "--week", "14", "--format", "json"}).out.find("\"last_week\": null"),
              std::string::npos);
}

// Purposes a spreadsheet would run as formulas are exported marked as text and read
// back as they were.
TEST(Subcommands, PurposesThatLookLikeFormulasStayText) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("sheet.csv", "kind,purpose,quantity,first_week,last_week,amount\n"
                         "RECUR,=SUM(A1),12,1,,10\nRECUR,@Gym,12,2,,20\nRECUR,'Quoted,12,3,,30\n");
    ASSERT_EQ(f.Run({"import", "frm2027a", "sheet.csv", "--year", "2027", "--owner", "Ann Lee"}).status, 0);
    const std::string csv = f.Run({"export", "frm2027a"}).out;
    EXPECT_NE(csv.find("RECUR,'=SUM(A1),12,1,,10.00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("RECUR,'@Gym,12,2,,20.00\r\n"), std::string::npos);
    EXPECT_NE(csv.find("RECUR,Quoted,12,3,,30.00\r\n"), std::string::npos) << "the sheet's own text mark is read";
    const std::vector<uint8_t> before = f.Bytes("data/BUDGETS/FRM2027A.BGT");
    f.Write("again.csv", csv);
    ASSERT_EQ(f.Run({"import", "frm2027a", "again.csv", "--replace"}).status, 0);
    EXPECT_EQ(f.Bytes("data/BUDGETS/FRM2027A.BGT"), before);
}

TEST(Subcommands, RefusedImportNamesEveryLineAndWritesNothing) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    ASSERT_EQ(f.Run({"import", "abc2027a", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    const auto before = f.Snapshot();

    struct Case {
        std::string row;
        std::string message;
    } cases[] = {
        {"TERM,Loan,4,10,12,50", "TOO MANY PAYMENTS"},
        {"TERM,Loan,1,10,20,50", "MINIMUM IS TWO PAYMENTS"},
        {"TERM,Loan,2,20,10,50", "WEEKS ARE OUT OF ORDER:"},
        {"TERM,Loan,2,20,20,50", "BEGIN & END ON SAME WK !"},
        {"RECUR,---,12,1,,5", "DATA IS INCOMPLETE: the purpose names nothing"},
        {"RECUR,Rent,12,,,5", "DATA IS INCOMPLETE: the first week is missing or 0"},
        {"RECUR,Rent,60,1,,5", "the quantity 60 is more than the 52 weeks"},
        {"RECUR,Rent,12,1,3,5", "a recurring item has no last week"},
        {"RECUR,Rent,12,1,,-5", "is not dollars and cents"},
        {"RECUR,Rent,12,1,,1.234", "is not dollars and cents"},
        {"RECUR,Rent,12,1,,100000.00", "more than $99,999.99"},
        {"RECUR,A purpose too long,12,1,,5", "more than 13 characters"},
        {"WEEKLY,Rent,12,1,,5", "the kind is RECUR or TERM"},
        {"\x1b]0;owned\x07RECUR,Rent,12,1,,5", "not \"?]0;owned?RECUR\""},  // shown without its control bytes
    };
    std::string file = "kind,purpose,quantity,first_week,last_week,amount\nRECUR,Good,12,1,,5\n";
    for (const Case& c : cases) file += c.row + "\n";
    f.Write("bad.csv", file);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"import", "abc2027a", "bad.csv", "--replace"},
          std::vector<std::string>{"import", "new2027x", "bad.csv", "--year", "2027", "--owner", "Jo Doe"}}) {
        const Outcome refused = f.Run(words);
        EXPECT_EQ(refused.status, 1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string where = "bad.csv line " + std::to_string(i + 3) + ": ";
            const size_t at = refused.err.find(where);
            ASSERT_NE(at, std::string::npos) << where << "\n" << refused.err;
            const std::string line = refused.err.substr(at, refused.err.find('\n', at) - at);
            EXPECT_NE(line.find(cases[i].message), std::string::npos) << line;
        }
        EXPECT_EQ(refused.err.find("line 2:"), std::string::npos);
        EXPECT_NE(refused.err.find("nothing was written"), std::string::npos);
        EXPECT_EQ(refused.err.find_first_of("\x1b\x07"), std::string::npos);
        EXPECT_EQ(f.Snapshot(), before);
    }

    // Changes kept from an interrupted run are settled in the program first.
    f.h.WriteBytes("data/BUDGETS/ABC2027A.REC", f.Bytes("data/BUDGETS/ABC2027A.BGT"));
    const auto withKept = f.Snapshot();
    EXPECT_NE(f.Run({"import", "abc2027a", "items.csv", "--replace"}).err.find("kept from an interrupted run"),
              std::string::npos);
    EXPECT_EQ(f.Snapshot(), withKept);
    std::filesystem::remove(f.h.dir / "data/BUDGETS/ABC2027A.REC");

    // The sample, a name taken already and a file that would be overwritten are refused.
    EXPECT_EQ(f.Run({"import", "example", "items.csv", "--replace"}).status, 1);
    EXPECT_NE(f.Run({"import", "ABC2027A", "items.csv"}).err.find("give --replace"), std::string::npos);
    f.h.WriteBytes("data/BUDGETS/LOOSE.BGT", {'x'});
    const auto withLoose = f.Snapshot();
    EXPECT_NE(f.Run({"import", "loose", "items.csv", "--year", "2027", "--owner", "A B"}).err.find("not in the registry"),
              std::string::npos);
    EXPECT_EQ(f.Snapshot(), withLoose);
}

TEST(Subcommands, ImportWaitsForNoOneWhileTheProgramHoldsTheLock) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    const auto before = f.Snapshot();
    // This process takes the data directory's lock as a running copy of the program does.
    ASSERT_EQ(LockForRun((f.h.dir / "data/REGISTRY.LCK").string()), kFileOk);
    const Outcome refused = f.Run({"import", "abc2027a", "items.csv", "--year", "2027", "--owner", "A B"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("another copy of zbudget is working on these files"), std::string::npos) << refused.err;
    EXPECT_EQ(f.Snapshot(), before);
    // Reading is not held up by the lock.
    EXPECT_EQ(f.Run({"show", "example", "--quarter", "2"}).status, 0);
}

// The calendar: one all-day event for each payment of the year, on the Sunday its week
// begins, CR LF lines of at most 75 octets, UIDs unique and the same in every export.
TEST(Subcommands, CalendarHasEveryPaymentOnItsSunday) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const Outcome ics = f.Run({"export", "example", "--format", "ics"});
    ASSERT_EQ(ics.status, 0) << ics.err;
    EXPECT_EQ(ics.out, f.Run({"export", "example", "--format", "ics"}).out);
    std::set<std::string> uids;
    std::map<std::string, long> dueOn;  // date -> cents
    std::string date;
    size_t start = 0;
    while (start < ics.out.size()) {
        const size_t end = ics.out.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = ics.out.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        if (line.starts_with("UID:")) {
            EXPECT_TRUE(uids.insert(line).second) << line;
        }
        if (line.starts_with("DTSTART;VALUE=DATE:")) date = line.substr(19);
        if (line.starts_with("SUMMARY:")) {
            std::string amount = line.substr(line.rfind('$') + 1);
            std::erase_if(amount, [](char c) { return c == ',' || c == '\\'; });  // "1\,680.00"
            dueOn[date] += CentsOf(amount);
        }
        start = end + 2;
    }
    // The events of each week add up to the week's expenses.
    const std::vector<CsvRow> rows = Rows(f.Run({"show", "example", "--format", "csv"}).out);
    for (size_t r = 1; r < rows.size(); ++r) {
        std::string day = rows[r].fields[1];
        day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
        EXPECT_EQ(dueOn[day], CentsOf(rows[r].fields[3])) << "week " << rows[r].fields[0];
    }
    EXPECT_FALSE(uids.empty());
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

TEST(Subcommands, JournalBalancesToTheCarryForward) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const Outcome journal = f.Run({"export", "example", "--format", "journal"});
    ASSERT_EQ(journal.status, 0) << journal.err;
    f.Write("plan.journal", journal.out);
    if (std::system("hledger --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "hledger is not installed";
    const std::string command = "hledger -f '" + (f.h.dir / "plan.journal").string() +
                                "' balance assets:budget --flat --no-total 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(pipe ? pclose(pipe) : -1, 0) << output;
    const std::vector<CsvRow> rows = Rows(f.Run({"show", "example", "--format", "csv"}).out);
    // The declared commodity shows thousands with commas.
    output.erase(std::remove(output.begin(), output.end(), ','), output.end());
    EXPECT_NE(output.find("$" + rows[52].fields[5] + "  assets:budget"), std::string::npos) << output;
}

// Every account and the commodity are declared: the strict checks take the journal, for
// the sample and for purposes that would otherwise be read as sub-accounts, comments or
// virtual postings.
TEST(Subcommands, JournalPassesTheStrictChecks) {
    CliFixture f;
    REQUIRE_BINARY(f);
    if (std::system("hledger --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "hledger is not installed";
    f.Write("odd.csv", "kind,purpose,quantity,first_week,last_week,amount\r\n"
                       "RECUR,(MISC) FEES,4,2,,10.00\r\nRECUR,[CLUB]: A;B,1,9,,25.00\r\n"
                       "TERM,LOAN  OLD,12,,30,100.00\r\n");
    ASSERT_EQ(f.Run({"import", "odd2027", "odd.csv", "--year", "2027", "--owner", "A B"}).status, 0);
    for (const char* name : {"example", "odd2027"}) {
        const Outcome journal = f.Run({"export", name, "--format", "journal", "-o", "plan.journal"});
        ASSERT_EQ(journal.status, 0) << journal.err;
        const std::string path = (f.h.dir / "plan.journal").string();
        EXPECT_EQ(Shell("hledger -f '" + path + "' check accounts commodities 2>&1; echo status $?"), "status 0\n")
            << name;
        if (std::system("ledger --version >/dev/null 2>&1") != 0) continue;
        const std::string ledger = Shell("ledger --pedantic -f '" + path + "' balance 2>&1; echo status $?");
        EXPECT_TRUE(ledger.ends_with("status 0\n")) << name << "\n" << ledger;
        EXPECT_EQ(ledger.find("Error"), std::string::npos) << ledger;
    }
    EXPECT_NE(f.Text("plan.journal").find("account expenses:%28MISC) FEES\n"), std::string::npos) << f.Text("plan.journal");
}

// Purposes that differ only in a character an account name cannot hold as it is are
// still different accounts, the same ones in the journal and in the rules.
TEST(Subcommands, EveryPurposeIsAnAccountOfItsOwn) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const std::vector<std::string> purposes = {"A;B", "A:B", "A-B", "A%3AB", "A  B", "A B", "(A", "%28A", " A", "A"};
    std::string csv = "kind,purpose,quantity,first_week,last_week,amount\n";
    for (const std::string& purpose : purposes) csv += "RECUR,\"" + purpose + "\",1,5,,10.00\n";
    f.Write("alike.csv", csv);
    ASSERT_EQ(f.Run({"import", "alike", "alike.csv", "--year", "2027", "--owner", "A B"}).status, 0);
    for (const char* format : {"journal", "rules"}) {
        const std::string out = f.Run({"export", "alike", "--format", format}).out;
        std::set<std::string> accounts;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("    expenses:");
            if (at == std::string::npos) continue;
            const std::string account = line.substr(at + 4);
            accounts.insert(account.substr(0, account.find("  ")));
        }
        EXPECT_EQ(accounts.size(), purposes.size()) << format << "\n" << out;
        EXPECT_EQ(accounts.count("expenses:A%3BB") + accounts.count("expenses:A%3AB") +
                      accounts.count("expenses:A%253AB") + accounts.count("expenses:A %20B"),
                  4u)
            << format;
    }
}

// "$1,234.56", "$-100.00" or "0", as hledger's CSV shows an amount, in cents.
long HledgerCents(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '$' || c == ','; }), text.end());
    if (text == "0" || text.empty()) return 0;
    return CentsOf(text);
}

std::string SevenDaysAfter(const std::string& iso) {
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(iso.substr(0, 4))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(iso.substr(5, 2)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(iso.substr(8, 2)))}};
    const std::chrono::year_month_day later{std::chrono::sys_days{day} + std::chrono::days{7}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(later.year()),
                  static_cast<unsigned>(later.month()), static_cast<unsigned>(later.day()));
    return text;
}

// The rules as hledger's budget report reads them, in periods of the budget's weeks:
// each week's goals are the income set aside and the expenses that zbudget show gives
// for that week, to the cent, in a 52-week and a 53-week year.
TEST(Subcommands, RulesAreEachWeeksGoalsInTheBudgetReport) {
    CliFixture f;
    REQUIRE_BINARY(f);
    if (std::system("hledger --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "hledger is not installed";
    f.Write("items.csv", f.Run({"export", "example"}).out + "TERM,Lease,6,40,53,125.50\r\n");
    ASSERT_EQ(f.Run({"import", "y1992", "items.csv", "--year", "1992", "--owner", "Al Bo"}).status, 0);
    for (const char* name : {"example", "y1992"}) {
        const Outcome rules = f.Run({"export", name, "--format", "rules", "-o", "rules.journal"});
        ASSERT_EQ(rules.status, 0) << rules.err;
        const std::vector<CsvRow> weeks = Rows(f.Run({"show", name, "--format", "csv"}).out);
        const size_t count = weeks.size() - 1;
        const std::string period = "every 7 days from " + weeks[1].fields[1] + " to " +
                                   SevenDaysAfter(weeks[count].fields[1]);
        const std::string path = (f.h.dir / "rules.journal").string();
        EXPECT_EQ(Shell("hledger -f '" + path + "' check accounts commodities 2>&1"), "");
        // Every amount is written as the file declares the dollar: $1,000.00.
        EXPECT_FALSE(std::regex_search(f.Text("rules.journal"), std::regex(R"(\$-?[0-9]{4})"))) << name;
        EXPECT_TRUE(std::regex_search(f.Text("rules.journal"), std::regex(R"(\$[0-9]{1,3},[0-9]{3}\.[0-9]{2}\n)"))) << name;
        const std::vector<CsvRow> report =
            Rows(Shell("hledger -f '" + path + "' balance --budget -p '" + period + "' -O csv 2>&1"));
        ASSERT_FALSE(report.empty());
        ASSERT_EQ(report[0].fields.size(), 1 + 2 * count) << name;  // actual and goal of each week
        std::map<std::string, std::vector<std::string>> rows;
        for (const CsvRow& row : report) rows[row.fields[0]] = row.fields;
        ASSERT_TRUE(rows.count("expenses") && rows.count("income:set aside")) << name;
        long setAside = 0, expenses = 0;
        for (size_t week = 1; week <= count; ++week) {
            EXPECT_EQ(HledgerCents(rows["expenses"][2 * week]), CentsOf(weeks[week].fields[3])) << name << " " << week;
            EXPECT_EQ(-HledgerCents(rows["income:set aside"][2 * week]), CentsOf(weeks[week].fields[4]))
                << name << " " << week;
            setAside += CentsOf(weeks[week].fields[4]);
            expenses += CentsOf(weeks[week].fields[3]);
        }
        EXPECT_GT(setAside, 0);
        EXPECT_GT(expenses, 0);
    }
    EXPECT_EQ(Rows(f.Run({"show", "y1992", "--format", "csv"}).out).size(), 54u);
}

// A day as the printouts date it: "DEC 24, 2026".
std::string PrintedDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return std::string(months[local.tm_mon]) + " " + std::to_string(local.tm_mday) + ", " +
           std::to_string(local.tm_year + 1900);
}

// The days a run of the program can have dated its printout: the day it began or, past
// midnight, the day it ended.
struct RunDays {
    std::string began = PrintedDate(std::time(nullptr));
    std::string ended;
    void End() { ended = PrintedDate(std::time(nullptr)); }
    bool DatedIn(const std::string& text) const {
        return text.find(began) != std::string::npos || text.find(ended) != std::string::npos;
    }
};

TEST(Subcommands, PrintMakesThePrintoutsMenusJobs) {
    CliFixture f;
    REQUIRE_BINARY(f);
    // The raw bytes at a path target: the printer's reset first, today's date, a form
    // feed last, and the same bytes every time.
    const std::string raw = (f.h.dir / "raw.prn").string();
    RunDays rawDays;
    ASSERT_EQ(f.Run({"--lpt1", raw, "print", "example", "--compact"}).status, 0);
    rawDays.End();
    const std::string once = f.Text("raw.prn");
    std::filesystem::remove(raw);
    const Outcome again = f.Run({"print", "Example", "--compact", "--lpt1", raw});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "Printer bytes sent to " + raw + "\n");
    EXPECT_EQ(f.Text("raw.prn"), once);
    EXPECT_TRUE(once.starts_with("\x1b@")) << once.substr(0, 8);
    EXPECT_EQ(once.back(), '\f');
    EXPECT_NE(once.find("2027 ZERO-BASE BUDGET FOR JORDAN K. SAMPLE"), std::string::npos);
    EXPECT_TRUE(rawDays.DatedIn(once)) << rawDays.began;

    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    // A verbose budget to a PDF file of the caller's: the compact pages and every
    // week's cross-section.
    RunDays verboseDays;
    const Outcome verbose = f.Run({"print", "example", "--verbose", "-o", "verbose.pdf"});
    verboseDays.End();
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(verbose.out, "Printed to verbose.pdf\n");
    const std::string text = Shell("pdftotext -layout '" + (f.h.dir / "verbose.pdf").string() + "' -");
    EXPECT_NE(text.find("2027 ZERO-BASE BUDGET FOR JORDAN K. SAMPLE"), std::string::npos);
    EXPECT_NE(text.find("WEEK 52, DEC 26, EXPENSES OF"), std::string::npos);
    EXPECT_TRUE(verboseDays.DatedIn(text)) << verboseDays.began;

    // Selected weeks through the port's own target: a PDF in PRINTS/.
    const Outcome weeks = f.Run({"print", "example", "--weeks", "1,5-6"});
    ASSERT_EQ(weeks.status, 0) << weeks.err;
    ASSERT_TRUE(weeks.out.starts_with("Printed to PRINTS/EXAMPLE-")) << weeks.out;
    const std::string file = weeks.out.substr(11, weeks.out.size() - 12);
    const std::string chosen = Shell("pdftotext -layout '" + (f.h.dir / "data" / file).string() + "' -");
    for (const char* week : {"WEEK 1, JAN 3, EXPENSES OF $3,144.50", "WEEK 5, JAN 31, EXPENSES OF $3,504.50",
                             "WEEK 6, FEB 7,"}) {
        EXPECT_NE(chosen.find(week), std::string::npos) << week << "\n" << chosen;
    }
    EXPECT_EQ(chosen.find("WEEK 2,"), std::string::npos);

    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"print", "example"}, "give one of --compact, --verbose and --weeks LIST"},
        {{"print", "example", "--compact", "--verbose"}, "give one of"},
        {{"print", "example", "--weeks", "3,60"}, "not \"60\""},
        {{"print", "example", "--weeks", "5-2"}, "not \"5-2\""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = f.Run(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

// Every way of naming the output file gives the same bytes as standard output, and
// "-o -" is standard output for every subcommand that writes one, pictures and PDFs too.
TEST(Subcommands, OutputOptionsOfEverySubcommand) {
    CliFixture f;
    REQUIRE_BINARY(f);
    const std::string weeks = f.Run({"show", "example", "--format", "csv"}).out;
    ASSERT_FALSE(weeks.empty());
    const std::vector<std::vector<std::string>> forms = {
        {"-oweeks.csv"}, {"-o", "weeks.csv"}, {"--output", "weeks.csv"}, {"--output=weeks.csv"}};
    for (const std::vector<std::string>& form : forms) {
        std::vector<std::string> words = {"show", "example", "--format", "csv"};
        words.insert(words.begin() + 1, form.begin(), form.end());  // before the name, too
        const Outcome written = f.Run(words);
        EXPECT_EQ(written.status, 0) << form[0] << written.err;
        EXPECT_EQ(written.out, "") << form[0];
        EXPECT_EQ(f.Text("weeks.csv"), weeks) << form[0];
        std::filesystem::remove(f.h.dir / "weeks.csv");
    }
    EXPECT_EQ(f.Run({"show", "example", "--format", "csv", "-o", "-"}).out, weeks);
    EXPECT_EQ(f.Run({"list", "-o", "names.txt", "--names"}).status, 0);
    EXPECT_EQ(f.Text("names.txt"), "EXAMPLE\n");
    EXPECT_EQ(f.Run({"export", "example", "--output=items.json", "--format", "json"}).status, 0);
    EXPECT_EQ(f.Text("items.json"), f.Run({"export", "example", "--format", "json"}).out);

    const Outcome pdf = f.Run({"print", "example", "--compact", "-o", "-"});
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_TRUE(pdf.out.starts_with("%PDF-")) << pdf.out.substr(0, 40);
    const Outcome png = f.Run({"graph", "example", "-o-"});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_TRUE(png.out.starts_with("\x89PNG\r\n")) << png.out.substr(0, 40);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "-"));

    // "--" ends the options: a file whose name begins with "-" can be imported.
    f.Write("-items.csv", f.Run({"export", "example"}).out);
    const Outcome imported = f.Run({"import", "jks2027a", "--year", "2027", "--owner", "Jordan Sample", "--",
                                    "-items.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const Outcome unwritable = f.Run({"show", "example", "-o", "no/such/dir/x.txt"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write no/such/dir/x.txt"), std::string::npos) << unwritable.err;
}

// The pictures: PNG files of 640 x 480 as the program saves them, the overview and each
// quarter a picture of its own. (The key's sample curve is drawn afresh from the clock
// each time, as in the program, so two runs need not give the same bytes.)
TEST(Subcommands, GraphSavesThePresentationsAsPictures) {
    CliFixture f;
    REQUIRE_BINARY(f);
    auto size = [](const std::string& png) {
        if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") return std::string("not a PNG");
        auto word = [&](size_t at) {
            return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
                   (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
        };
        return std::to_string(word(16)) + "x" + std::to_string(word(20));
    };
    std::set<std::string> pictures;
    for (const char* quarter : {"", "1", "2", "3", "4"}) {
        std::vector<std::string> words = {"graph", "example", "-o", "picture.png"};
        if (*quarter) words.insert(words.end(), {"--quarter", quarter});
        const Outcome drawn = f.Run(words);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_EQ(drawn.out, "Picture saved as picture.png\n");
        const std::string png = f.Text("picture.png");
        EXPECT_EQ(size(png), "640x480");
        EXPECT_TRUE(pictures.insert(png).second) << "quarter " << quarter;
    }

    const Outcome saved = f.Run({"graph", "example", "--quarter", "2"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(saved.out.starts_with("Picture saved as PRINTS/EXAMPLE-")) << saved.out;
    EXPECT_EQ(size(f.Text("data/" + saved.out.substr(17, saved.out.size() - 18))), "640x480");

    EXPECT_EQ(f.Run({"graph", "example", "--quarter", "5"}).status, 2);
}

// A budget without items: all-zero results with their dates, an item list of its header
// alone, and nothing to print or draw. (The import refuses to make one: its file and its
// registry entry are put in place here as the new-budget dialogue leaves them.)
TEST(Subcommands, ABudgetWithoutItems) {
    CliFixture f;
    REQUIRE_BINARY(f);
    std::vector<uint8_t> file = f.Bytes("data/BUDGETS/EXAMPLE.BGT");
    file.resize(120);
    const std::string header = "EMPTY.BGT   ";
    std::copy(header.begin(), header.end(), file.begin());
    file[12] = 3;
    f.h.WriteBytes("data/BUDGETS/EMPTY.BGT", file);
    std::vector<uint8_t> registry = f.Bytes("data/REGISTRY.BGT");
    ++registry[12];
    for (char c : std::string("EMPTY   ")) registry.push_back(static_cast<uint8_t>(c));
    f.h.WriteBytes("data/REGISTRY.BGT", registry);
    f.h.WriteBytes("data/BACKUP/REGISTRY.BAK", registry);
    const std::vector<CsvRow> rows = Rows(f.Run({"show", "empty", "--format", "csv"}).out);
    ASSERT_EQ(rows.size(), 53u);
    EXPECT_EQ(rows[52].fields, (std::vector<std::string>{"52", "2027-12-26", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(f.Run({"export", "empty"}).out, "kind,purpose,quantity,first_week,last_week,amount\r\n");
    EXPECT_EQ(Json(f.Run({"export", "empty", "--format", "json"}).out).Member("items")->elements.size(), 0u);
    EXPECT_NE(f.Run({"print", "empty", "--compact"}).err.find("has no items to print"), std::string::npos);
    EXPECT_NE(f.Run({"graph", "empty", "-o", "e.png"}).err.find("has no items to draw"), std::string::npos);

    const std::vector<CsvRow> listed = Rows(f.Run({"list", "--format", "csv"}).out);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].fields, (std::vector<std::string>{"name", "year", "owner", "item_count", "last_change"}));
    EXPECT_EQ(std::vector<std::string>(listed[2].fields.begin(), listed[2].fields.begin() + 4),
              (std::vector<std::string>{"EMPTY", "2027", "Jordan K. Sample", "0"}));
    const JsonValue json = Json(f.Run({"list", "--format", "json"}).out);
    ASSERT_EQ(json.elements.size(), 2u);
    EXPECT_EQ(json.elements[0].Member("owner")->text, "Jordan K. Sample");
    EXPECT_EQ(json.elements[1].Member("item_count")->text, "0");
    EXPECT_EQ(json.elements[1].Member("items"), nullptr);
}

// Files that hold no items, numbers and texts the import could read wrongly: each is
// refused, says where and why, and changes nothing, for a budget replaced and a new one.
TEST(Subcommands, HostileImportsChangeNothing) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    ASSERT_EQ(f.Run({"import", "abc2027a", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    const auto before = f.Snapshot();
    const std::string header = "kind,purpose,quantity,first_week,last_week,amount\n";
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<std::string> said;
    } cases[] = {
        {"empty.csv", "", {"empty.csv holds no items: nothing was changed"}},
        {"bom.csv", "\xEF\xBB\xBF", {"bom.csv holds no items"}},
        {"blank.csv", "\r\n\n  \n", {"blank.csv holds no items"}},
        {"header.csv", header, {"header.csv holds no items"}},
        {"nohead.csv", "RECUR,Rent,12,1,,5\n", {"nohead.csv line 1: no header row", "nohead.csv holds no items"}},
        {"noitems.json", "{\"year\": 2027}", {"line 1: the document is an object with an \"items\" list",
                                              "noitems.json holds no items"}},
        {"zero.json", "{\"items\": []}", {"zero.json holds no items"}},
        {"decimal.csv", header + "RECUR,Rent,12,1,,\"12,50\"\n", {"decimal.csv line 2: amount 12,50: use a point for cents"}},
        {"commas.csv", header + "RECUR,Rent,12,1,,\"1,2,3\"\n",
         {"line 2: amount 1,2,3: a comma stands only between groups of three digits"}},
        {"short.csv", header + "RECUR,Rent,12,1,,\"1,68.00\"\n", {"line 2: amount 1,68.00: a comma stands only"}},
        {"semicolon.csv", "kind;purpose;quantity;first_week;last_week;amount\nRECUR;Rent;12;1;;1680,00\n",
         {"semicolon.csv line 2: amount 1680,00: use a point for cents"}},
        {"grouped.csv", "kind;purpose;quantity;first_week;last_week;amount\nRECUR;Rent;12;1;;1,680\n",
         {"grouped.csv line 2: amount 1,680: in a file separated by semicolons a comma may be a decimal comma"}},
        {"disagree.json", "{\"items\": [{\"kind\": \"RECUR\", \"purpose\": \"Rent\", \"quantity\": 12,\n"
                          "  \"first_week\": 1, \"amount\": {\"cents\": 10000, \"dollars\": \"700.00\"}}]}",
         {"disagree.json line 1: the amount's cents 10000 and its dollars \"700.00\" disagree"}},
        {"twice.json", "{\"items\": [],\n \"items\": [{\"kind\": \"RECUR\"}]}",
         {"twice.json line 2: the member \"items\" is given twice"}},
        {"both.json", "{\"items\": [{\"kind\": \"RECUR\", \"purpose\": \"Rent\", \"quantity\": 12,\n"
                      "  \"first_week\": 1, \"firstWeek\": 9, \"amount\": \"5\"}]}",
         {"both.json line 1: \"first_week\" is given twice, once as \"firstWeek\""}},
        {"twice.csv", "kind,purpose,amount,quantity,first_week,Amount\nRECUR,Rent,5,12,1,500\n",
         {"twice.csv line 1: the header row names the column Amount twice (columns 3 and 6)"}},
        {"latin1.csv", header + "RECUR,Caf\xE9,12,1,,5\n",
         {"latin1.csv line 2: the file is not UTF-8: byte 0xE9 at column 10"}},
        {"zero.csv", header + "RECUR,Rent,12,1,,0\n", {"line 2: DATA IS INCOMPLETE: the amount is missing or 0"}},
    };
    for (const Case& c : cases) {
        f.Write(c.file, c.bytes);
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"import", "abc2027a", c.file, "--replace"},
              std::vector<std::string>{"import", "new2027x", c.file, "--year", "2027", "--owner", "Jo Doe"}}) {
            const Outcome refused = f.Run(words);
            EXPECT_EQ(refused.status, 1) << c.file << " " << words[1];
            for (const std::string& said : c.said) EXPECT_NE(refused.err.find(said), std::string::npos) << refused.err;
            EXPECT_EQ(f.Snapshot(), before) << c.file << " " << words[1];
        }
    }
    // Input far larger than any budget's items is not read to its end.
    f.Write("huge.csv", header + std::string(5 << 20, '\n'));
    for (const auto& [file, input, said] : {std::tuple<std::string, std::string, std::string>{"huge.csv", "", "huge.csv"},
                                            {"-", "huge.csv", "standard input"},
                                            {"/dev/zero", "", "/dev/zero"}}) {
        const Outcome huge = f.Run({"import", "abc2027a", file, "--replace"}, input);
        EXPECT_EQ(huge.status, 1) << file;
        EXPECT_NE(huge.err.find(said + " holds more than 4 MB, far more than the items of a budget take"),
                  std::string::npos)
            << huge.err;
    }
    EXPECT_EQ(f.Snapshot(), before);
    // A closed standard input is not read as whatever file is opened next.
    const Outcome closed = f.Run({"import", "abc2027a", "-", "--replace"}, test::kClosedInput);
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("cannot read standard input: it is closed; nothing was changed"), std::string::npos)
        << closed.err;
    EXPECT_EQ(f.Snapshot(), before);
}

// What a spreadsheet of another locale writes is read where it is plain: a header row
// separated by semicolons, thousands commas in groups of three; a missing folder is
// named as the part that is missing.
TEST(Subcommands, ImportReadsSemicolonsAndNamesWhatIsMissing) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("sheet.csv", "\"Kind\";\"Purpose\";Quantity;First week;Last week;Amount\r\n"
                         "RECUR;\"Rent; flat\";12;1;;\"$1,680.00\"\r\nTERM;Loan, car;4;10;40;12,345.5\r\n");
    const Outcome read = f.Run({"import", "sem2027a", "sheet.csv", "--year", "2027", "--owner", "Ann Lee"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(f.Run({"export", "sem2027a"}).out, "kind,purpose,quantity,first_week,last_week,amount\r\n"
                                                 "RECUR,Rent; flat,12,1,,1680.00\r\n"
                                                 "TERM,\"Loan, car\",4,10,40,12345.50\r\n");

    const Outcome missing = f.Run({"import", "sem2027b", "no/such/items.csv", "--year", "2027", "--owner", "A B"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read " + (f.h.dir / "no/such/items.csv").string() + ": No such file or directory (" +
                               (f.h.dir / "no").string() + " is missing)"),
              std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.err.find("(error"), std::string::npos);

    // The years of the new-budget dialogue, no others.
    for (const char* year : {"1582", "10000"}) {
        EXPECT_NE(f.Run({"import", "sem2027c", "sheet.csv", "--year", year, "--owner", "A B"})
                      .err.find("--year: the year is a number from 1583 to 9999"),
                  std::string::npos);
    }
    EXPECT_EQ(f.Run({"import", "old1583a", "sheet.csv", "--year", "1583", "--owner", "A B"}).status, 0);
}

// The temporary files that a killed import or save leaves are removed by the next
// import, which holds the lock as the program does, once they are an hour old; a
// younger one (another machine's write under way, brought by a sync tool) and other
// files stay.
TEST(Subcommands, ImportRemovesTemporariesLeftByAKilledRun) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    for (const char* name : {"data/BACKUP/.zbtmp-a1B2c3", "data/BUDGETS/.zbtmp-XyZ789", "data/.zbtmp-000000",
                             "data/BACKUP/.zbtmp-longer1", "data/BUDGETS/.zbtmp-Fresh1"}) {
        f.Write(name, "part of a file");
        // Ages by the clock the program reads (a run with the clock moved reads it too).
        const auto age = std::string(name).ends_with("Fresh1") ? std::chrono::hours(0) : std::chrono::hours(2);
        std::filesystem::last_write_time(f.h.dir / name, std::filesystem::file_time_type::clock::now() - age);
    }
    ASSERT_EQ(f.Run({"import", "abc2027a", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BACKUP/.zbtmp-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/BUDGETS/.zbtmp-XyZ789"));
    EXPECT_FALSE(std::filesystem::exists(f.h.dir / "data/.zbtmp-000000"));
    EXPECT_TRUE(std::filesystem::exists(f.h.dir / "data/BACKUP/.zbtmp-longer1")) << "not a name the program makes";
    EXPECT_TRUE(std::filesystem::exists(f.h.dir / "data/BUDGETS/.zbtmp-Fresh1")) << "a write that may be under way";
}

// Replacing the items of a budget whose file is damaged keeps its sound backup.
TEST(Subcommands, ImportKeepsTheLastSoundBackup) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    ASSERT_EQ(f.Run({"import", "abc2027a", "items.csv", "--year", "2027", "--owner", "Jo Doe"}).status, 0);
    const std::vector<uint8_t> backup = f.Bytes("data/BACKUP/ABC2027A.BAK");
    std::vector<uint8_t> damaged = f.Bytes("data/BUDGETS/ABC2027A.BGT");
    damaged.push_back('x');  // a partial record at the end
    f.h.WriteBytes("data/BUDGETS/ABC2027A.BGT", damaged);
    const Outcome replaced = f.Run({"import", "abc2027a", "items.csv", "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("BUDGETS/ABC2027A.BGT is damaged; BACKUP/ABC2027A.BAK, the last sound copy, is kept"),
              std::string::npos)
        << replaced.err;
    EXPECT_EQ(f.Bytes("data/BACKUP/ABC2027A.BAK"), backup);
    EXPECT_EQ(f.Bytes("data/BUDGETS/ABC2027A.BGT"), backup) << "the same items, filed whole again";
}

// REGISTRY would have the registry's backup for its own: no subcommand makes a budget of
// that name, and one listed by an older registry is never replaced.
TEST(Subcommands, NoBudgetIsNamedAsTheProgramsOwnFiles) {
    CliFixture f;
    REQUIRE_BINARY(f);
    f.Write("items.csv", f.Run({"export", "example"}).out);
    const auto before = f.Snapshot();
    for (const char* name : {"registry", "REGISTRY"}) {
        const Outcome refused = f.Run({"import", name, "items.csv", "--year", "2027", "--owner", "Jo Doe"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("REGISTRY is the name of the program's own files"), std::string::npos) << refused.err;
    }
    EXPECT_NE(f.Run({"copy", "example", "registry"}).err.find("the name of the program's own files"), std::string::npos);
    EXPECT_EQ(f.Snapshot(), before);
}

}  // namespace
}  // namespace zb
