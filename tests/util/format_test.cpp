/*
 * Pins down how numbers and texts are laid out by templates and by the smaller money, padding and
 * printable-text helpers. Most FormatText cases are table rows run through ExpectAll, while a
 * sweep compares its rounding with snprintf. WriteFormatted needs a Headless screen, because its
 * result is the drawn cells and the cursor position; the other helpers are checked on their
 * returned text.
 */
#include "util/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "platform/platform.h"
#include "support/headless.h"

namespace zb {
namespace {

// One table row; the values fill the pattern's fields from left to right.
struct TemplateCase {
    std::string pattern;
    std::vector<FormatValue> values;
    std::string expected;
};

void ExpectAll(const std::vector<TemplateCase>& cases) {
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
        // names the template that failed.
        EXPECT_EQ(FormatText(c.pattern, c.values), c.expected) << "template [" << c.pattern << "]";
    }
}

TEST(FormatText, MoneyFieldsRoundPadAndOverflow) {
    // Each character of a number field, comma and point included, counts towards its width.
    // "#####,.##" is 9 wide, so 99,999.99 just fits, while 100,000.00 needs 10 and is printed in
    // full behind a "%". The comma before the point asks for thousands separators.
    ExpectAll({
        {"#####,.##", {1234567.891}, "%1,234,567.89"},
        {"#####,.##", {0.5}, "     0.50"},
        {"#####,.##", {12.345f}, "    12.35"},  // the single-precision value lies above the half
        {"#####,.##", {-12.5}, "   -12.50"},
        {"#####,.##", {99999.99f}, "99,999.99"},
        {"#####,.##", {100000.0}, "%100,000.00"},
        {"#####,.##", {-0.001}, "     0.00"},  // no sign on a value shown as zero
        {"######,.##", {999999.99}, "999,999.99"},
        {"######,.##", {1234.5}, "  1,234.50"},
        {"######,.##", {-1234.5}, " -1,234.50"},
        {" #########.#", {1234567.25}, "   1234567.2"},  // an exact half goes to the even digit
        {" #########.#", {1234567.35}, "   1234567.4"},
        {"#.##", {0.125}, "0.12"},
        {"#.##", {0.375}, "0.38"},
        {".##", {0.5}, ".50"},
        {".##", {1.5}, "%1.50"},
    });
}

// The whole-number path must round exactly as printf does on the binary value: a sweep of
// thousandths, binary halves (0.125, 0.375 ...), float money values and large numbers.
TEST(FormatText, RoundingAgreesWithPrintfOverASweep) {
    struct Shape {
        const char* pattern;
        // The width is the length of the whole pattern with its point, as printf counts it:
        // "#######.##" is 7 + 1 + 2 = 10. A new shape must keep both numbers in step with its
        // pattern.
        int width;
        int decimals;
    };
    const Shape shapes[] = {{"####", 4, 0}, {"#######.#", 9, 1}, {"#######.##", 10, 2},
                            {"####.####", 9, 4}};
    std::vector<double> values;
    for (int i = -3000; i <= 3000; ++i) values.push_back(i / 1000.0);
    // Eighths are exact in binary, so they produce true ties: 2.5 with no decimals and 0.125 with
    // two.
    for (int i = -400; i <= 400; ++i) values.push_back(i / 8.0);
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<float>(static_cast<float>(i) * 1.005f + 0.015f));
    // The extremes: 2.0e18 times 100 would no longer fit a 64-bit integer, and 5e-324 is the
    // smallest positive double, which must show as zero.
    values.insert(values.end(), {2.5, 3.5, 1234567.25, 9999999.5, 1e15, 1.5e17, 2.0e18, 1e-300, 5e-324});
    for (const Shape& shape : shapes) {
        for (double value : values) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%*.*f", shape.width, shape.decimals, value);
            std::string text = expected;
            // printf keeps the minus of a value rounded to zero, as in "-0.00", so a text without
            // a digit from 1 to 9 is printed again from 0.0.
            if (text.find_first_of("123456789") == std::string::npos) {  // no sign on a zero
                std::snprintf(expected, sizeof expected, "%*.*f", shape.width, shape.decimals, 0.0);
                text = expected;
            }
            // The printf width is only a minimum, so a longer text means overflow: 1234567.25 in
            // "####" gives "1234567", expected as "%1234567".
            if (static_cast<int>(text.size()) > shape.width) text = "%" + text;
            // ASSERT stops at the first mismatch; with 8,811 values for each of four shapes, one
            // rounding error could otherwise flood the log.
            ASSERT_EQ(FormatText(shape.pattern, {value}), text) << shape.pattern << " " << value;
        }
    }
}

TEST(FormatText, WholeNumberFields) {
    // A minus takes up one of the places: -5 fills "##", but -10 needs three and overflows. An
    // unused comma becomes a blank, so 999 in "##,###" gets three blanks in front.
    ExpectAll({
        {"##", {7.0}, " 7"},
        {"##", {123.0}, "%123"},
        {"##", {0.0}, " 0"},
        {"##", {-5.0}, "-5"},
        {"##", {-10.0}, "%-10"},
        {"##", {6.5}, " 6"},  // halves to even
        {"##", {7.5}, " 8"},
        {"###", {42.0}, " 42"},
        {"####", {1990.0}, "1990"},
        {"     ##     ", {5.0}, "      5     "},
        {" ##   ", {12.0}, " 12   "},
        {"##      -  -      -  - ", {4.0}, " 4      -  -      -  - "},
        {"## ", {9.0}, " 9 "},
        {"###  ", {7.0}, "  7  "},
        {"Year ####", {1990.0}, "Year 1990"},
        {"JAN ##", {3.0}, "JAN  3"},
        {"TARGET:WK ##", {12.0}, "TARGET:WK 12"},
        {"RECUR ###", {4.0}, "RECUR   4"},
        {" TERM ###", {17.0}, " TERM  17"},
        {"  ##,###", {12345.0}, "  12,345"},
        {"  ##,###", {999.0}, "     999"},
        {"##,###", {1234567.0}, "%1,234,567"},
    });
}

TEST(FormatText, FloatingDollarAndTrailingComma) {
    // "$$" adds two places to the field, one of them for the dollar sign, which is printed right
    // before the number and after any minus. "$$##.##" is thus 7 wide: $12.50 gets one blank,
    // while $1234.50 needs 8 and overflows. A comma with no point after it in the pattern is
    // printed as it stands.
    ExpectAll({
        {" $$##.##", {12.5}, "  $12.50"},
        {" $$##.##", {0.25}, "   $0.25"},
        {" $$##.##", {1234.5}, " %$1234.50"},
        {" $$##.##", {-1.5}, "  -$1.50"},
        {"   ##.##", {7.5}, "    7.50"},
        {"$$#####,", {123456.0}, "$123456,"},
        {"$$#####,", {12.0}, "    $12,"},
        {"$#####,.##", {0.0}, "$     0.00"},  // a single "$" is a literal
        {"$$", {}, "$$"},
    });
}

TEST(FormatText, TextFieldsAndLiterals) {
    // A backslash field is as wide as the blanks between the backslashes plus the two themselves,
    // so four blanks give 6 characters, and the text is cut or padded to fit. "&" inserts the text
    // at its own length, so an empty one leaves no gap.
    ExpectAll({
        {"\\    \\", {std::string("ABCDEFGH")}, "ABCDEF"},
        {"\\    \\", {std::string("AB")}, "AB    "},
        {"\\\\", {std::string("XYZ")}, "XY"},
        {"a\\ b \\\\", {std::string("Q")}, "a\\ b Q "},  // an unclosed backslash is a literal
        {" ##   \\    \\ ", {3.0, std::string("JAN 17")}, "  3   JAN 17 "},
        {"&## & ", {std::string(""), 5.0, std::string("JAN 04")}, " 5 JAN 04 "},
        {"&## & ", {std::string(" "), 12.0, std::string("DEC 30")}, " 12 DEC 30 "},
        {"Item & of & &   ", {std::string("3"), std::string("12"), std::string("RECUR")},
         "Item 3 of 12 RECUR   "},
        {"#) &printer on port &,", {1.0, std::string("Epson "), std::string("LPT1")},
         "1) Epson printer on port LPT1,"},
        {"#) Blinking cursor location: - -", {3.0}, "3) Blinking cursor location: - -"},
        {"#) Screen graphics is &abled.", {3.0, std::string("en")}, "3) Screen graphics is enabled."},
        {"#) The alert chirp is turned &.", {4.0, std::string("off")},
         "4) The alert chirp is turned off."},
        {" (color #)", {1.0}, " (color 1)"},
        {"BRING FORWARD INTO CURRENT YEAR &:- $######,.##", {std::string("1990"), 1234.56},
         "BRING FORWARD INTO CURRENT YEAR 1990:- $  1,234.56"},
        {"Week ##.", {9.0}, "Week  9."},  // a full stop after a number stays a full stop
    });
}

TEST(FormatText, MissingAndMismatchedValues) {
    // With no values left, "&" prints nothing and a number field prints 0. A value of the other
    // kind is converted: the text "42" fills "##", and 2.5 is written out for "&".
    ExpectAll({
        {"[&] ##", {}, "[]  0"},
        {"##", {std::string("42")}, "42"},
        {"[&]", {2.5}, "[2.5]"},
        {"##", {7.0, 8.0}, " 7"},  // values beyond the fields are not used
    });
}

TEST(WriteFormatted, WritesAtCursorAndEndsLineUnlessAsked) {
    test::Headless h;
    SetColours(14, 1);
    SetCursor(3, 10);
    WriteFormatted("JAN ##", {3.0}, true);
    EXPECT_EQ(h.Text(3, 10, 6), "JAN  3");
    // The attribute is background times 16 plus foreground: 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(h.Attribute(3, 10), 0x1E);
    EXPECT_EQ(CursorRow(), 3);
    // The true above keeps the cursor right behind the text, at 10 + 6 = 16; the next call leaves
    // it out and ends at column 1 of the row below.
    EXPECT_EQ(CursorColumn(), 16);
    WriteFormatted("&", {std::string("x")});
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(MoneyText, DigitCountsAndSeparators) {
    // Amounts are whole cents, and small ones still get a zero before the point. INT32_MIN is the
    // hard case, since its positive counterpart does not fit an int32_t.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "0.00"},
        {5, "0.05"},
        {45, "0.45"},
        {100, "1.00"},
        {12345, "123.45"},
        {123456, "1,234.56"},
        {1234567, "12,345.67"},
        {99999999, "999,999.99"},
        {123456789, "1,234,567.89"},
        {1000000000, "10,000,000.00"},
        {INT32_MAX, "21,474,836.47"},
        {-150, "-1.50"},
        {INT32_MIN, "-21,474,836.48"},
    };
    for (const auto& [cents, expected] : cases) EXPECT_EQ(MoneyText(cents), expected) << cents;
}

TEST(ZeroPaddedText, PadsPositiveAndBlanksTheRest) {
    EXPECT_EQ(ZeroPaddedText(3, 7), "007");
    EXPECT_EQ(ZeroPaddedText(5, 1234), "01234");
    // A number wider than asked is shown whole, without the "%" that FormatText would add.
    EXPECT_EQ(ZeroPaddedText(3, 12345), "12345");
    // Zero and negative numbers give blanks of the full width, so columns still line up.
    EXPECT_EQ(ZeroPaddedText(4, 0), "    ");
    EXPECT_EQ(ZeroPaddedText(4, -3), "    ");
}

TEST(PrintableText, TrimsArgumentAndDropsUnprintable) {
    // The literal is split because E is a hex digit and would otherwise become part of the \x07
    // escape; the same holds for B and C below.
    std::string name = "  ON\x07" "EIL ";
    EXPECT_EQ(PrintableText(name), "ONEIL");
    // The argument itself is changed too, but only trimmed: the control byte is missing from the
    // result and still present here.
    EXPECT_EQ(name, "ON\x07" "EIL");

    std::string mixed = "A\x7f" "B\xb3" "C~";
    // 0x7F and 0xB3 are dropped, while "~", the last printable ASCII character, stays.
    EXPECT_EQ(PrintableText(mixed), "ABC~");

    std::string blanks = "   ";
    EXPECT_EQ(PrintableText(blanks), "");
    EXPECT_EQ(blanks, "");
}

}  // namespace
}  // namespace zb
