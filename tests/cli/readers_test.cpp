// The CSV and JSON readers the import stands on, and the calendar dates of budget weeks.
#include <gtest/gtest.h>

#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "util/text.h"

namespace zb {
namespace {

TEST(CsvReader, QuotingLineEndsAndLineNumbers) {
    std::vector<CsvRow> rows;
    int line = 0;
    std::string problem;
    ASSERT_TRUE(ParseCsv("a,\"b, \"\"c\"\"\"\r\n\r\n\"two\nlines\",x\nlast,\"\"", rows, line, problem)) << problem;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b, \"c\""}));
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"two\nlines", "x"}));
    EXPECT_EQ(rows[2].line, 5);
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"last", ""}));
    EXPECT_EQ(CsvRecord({"plain", "a,b", "say \"hi\"", ""}), "plain,\"a,b\",\"say \"\"hi\"\"\",\r\n");
    // A field that begins with a byte order mark is quoted: a reader passes over a mark
    // at the start of a file.
    EXPECT_EQ(CsvRecord({"\xEF\xBB\xBFx"}), "\"\xEF\xBB\xBFx\"\r\n");
    ASSERT_TRUE(ParseCsv(CsvRecord({"\xEF\xBB\xBFx"}), rows, line, problem));
    EXPECT_EQ(rows[0].fields[0], "\xEF\xBB\xBFx");

    struct Bad {
        std::string text;
        int line;
    } bad[] = {{"ok\n\"open,\nstill", 2}, {"ok\nx\"y,z", 2}, {"\"a\"b", 1}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(ParseCsv(b.text, rows, line, problem)) << b.text;
        EXPECT_EQ(line, b.line) << b.text;
    }
}

TEST(JsonReader, ValuesEscapesAndErrors) {
    JsonValue value;
    int line = 0;
    std::string problem;
    ASSERT_TRUE(ParseJson("{\"a\": [1, -2.5e3, true, null],\n \"s\": \"\\u00e9\\ud83d\\ude00\\\"\"}", value, line,
                          problem))
        << problem;
    ASSERT_EQ(value.Member("a")->elements.size(), 4u);
    EXPECT_EQ(value.Member("a")->elements[1].text, "-2.5e3");
    EXPECT_EQ(value.Member("s")->text, "\xC3\xA9\xF0\x9F\x98\x80\"");
    EXPECT_EQ(value.Member("s")->line, 2);
    EXPECT_EQ(JsonString("a\"b\\\n\x01"), "\"a\\\"b\\\\\\n\\u0001\"");

    for (const char* text : {"{\"a\": 1,}", "[1 2]", "\"\\ud800\"", "{\"a\":\n\n01x}", "[1] 2", "\"tab\there\""}) {
        EXPECT_FALSE(ParseJson(text, value, line, problem)) << text;
    }
    EXPECT_FALSE(ParseJson("{\"a\":\n\n{", value, line, problem));
    EXPECT_EQ(line, 3);
    std::string deep(100, '[');
    EXPECT_FALSE(ParseJson(deep, value, line, problem));
}

// The first byte that is not UTF-8, as the import names it.
TEST(Utf8Check, FindsTheFirstByteThatIsNotUtf8) {
    struct Case {
        std::string text;
        size_t at;
    } cases[] = {
        {"plain", std::string::npos},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", std::string::npos},
        {"Caf\xE9", 3},                  // Latin-1
        {"a\xC0\x80", 1},                // an overlong NUL
        {"\xED\xA0\x80", 0},             // a surrogate
        {"ok\xE2\x82", 2},               // cut short at the end
        {"\x80", 0},                      // a stray continuation byte
        {"\xF4\x90\x80\x80", 0},         // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(FirstNonUtf8Byte(c.text), c.at) << c.text;
}

TEST(WeekDates, TheSundayEachWeekBegins) {
    struct Case {
        int year, week;
        const char* date;
    } cases[] = {
        {1990, 1, "1989-12-31"}, {1990, 2, "1990-01-07"}, {1992, 1, "1991-12-29"},
        {1992, 53, "1992-12-27"}, {1989, 52, "1989-12-24"}, {2027, 1, "2027-01-03"},
        {2028, 1, "2028-01-02"}, {2000, 9, "2000-02-27"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsoDate(WeekBeginDate(c.year, c.week)), c.date) << c.year << " " << c.week;
    EXPECT_EQ(IsoDate(DayAfter({2000, 2, 28})), "2000-02-29");
    EXPECT_EQ(IsoDate(DayAfter({1999, 12, 31})), "2000-01-01");
    EXPECT_EQ(PlainDollars(-5), "-0.05");
    EXPECT_EQ(PlainDollars(123456789), "1234567.89");
}

}  // namespace
}  // namespace zb
