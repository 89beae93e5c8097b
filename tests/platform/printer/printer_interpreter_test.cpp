#include "platform/printer/printer_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace zb {
namespace {

const std::string kEsc = "\x1b";
const std::string kEpsonSetUp = kEsc + "@" + kEsc + "O" + kEsc + "2" + kEsc + "C" + std::string(1, '\0') +
                                "\x0b" + kEsc + "x\x01" + kEsc + "k" + std::string(1, '\0') + kEsc + "P" +
                                kEsc + "p" + std::string(1, '\0');
const std::string kIbmSetUp = kEsc + "@" + kEsc + "O" + kEsc + "A\x0c" + kEsc + "2" + kEsc + "C" +
                              std::string(1, '\0') + "\x0b" + kEsc + "x" + std::string(1, '\0') + kEsc +
                              "k" + std::string(1, '\0') + kEsc + "M" + kEsc + "p" + std::string(1, '\0');

std::vector<PrintedPage> Print(const std::string& bytes) {
    PrinterInterpreter printer;
    ResetPrinter(printer);
    for (char c : bytes) FeedPrinter(printer, static_cast<uint8_t>(c));
    return FinishPrinting(printer);
}

// A line as columns of the given pitch: its text, and its styles ('.' plain, 'B' bold,
// 'U' underlined, '*' both; blank where nothing was printed).
struct LineView {
    std::string text;
    std::string styles;
};
LineView View(const PrintedLine& line, double perInch = 10) {
    LineView view;
    for (const PrintedChar& c : line.chars) {
        const size_t column = static_cast<size_t>(std::lround(c.x * perInch));
        if (view.text.size() <= column) {
            view.text.resize(column + 1, ' ');
            view.styles.resize(column + 1, ' ');
        }
        view.text[column] = static_cast<char>(c.byte);
        view.styles[column] = c.bold ? (c.underline ? '*' : 'B') : (c.underline ? 'U' : '.');
    }
    return view;
}

TEST(PrinterInterpreter, SetUpOfBothMakesPrintsNothingAndLinesCarryTheirStyles) {
    for (const std::string& setUp : {kEpsonSetUp, kIbmSetUp}) {
        const bool elite = setUp == kIbmSetUp;
        const auto pages = Print(setUp + "  Week " + kEsc + "E12" + kEsc + "F " + kEsc + "-\x01" + "due" +
                                 kEsc + "-" + std::string(1, '\0') + "\r\n" + kEsc + "E" + kEsc + "-1ab\r\n");
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(pages[0].lines.size(), 66u);
        const LineView first = View(pages[0].lines[0], elite ? 12 : 10);
        EXPECT_EQ(first.text, "  Week 12 due");
        EXPECT_EQ(first.styles, ".......BB.UUU");
        const LineView second = View(pages[0].lines[1], elite ? 12 : 10);
        EXPECT_EQ(second.text, "ab");
        EXPECT_EQ(second.styles, "**");  // emphasis carries over the line end; ESC - '1' also underlines
        for (size_t n = 2; n < 66; ++n) EXPECT_TRUE(pages[0].lines[n].chars.empty()) << n;
    }
}

TEST(PrinterInterpreter, PitchDecidesWhereEachColumnLies) {
    struct Case {
        std::string pitch;
        std::string margin;
        double width;
        double firstX;
    } cases[] = {
        {kEsc + "P", std::string(7, ' '), 0.1, 0.7},
        {kEsc + "M", std::string(15, ' '), 1 / 12.0, 1.25},  // the margin 8 wider at 12 per inch
        {kEsc + ":", std::string(12, ' '), 1 / 12.0, 1.0},   // the Proprinter's own 12 per inch
        {kEsc + "P\x0f", std::string(12, ' '), 0.7 / 12, 0.7},  // condensed pica, 17.14 per inch
        {kEsc + "W1", std::string(2, ' '), 0.2, 0.4},         // double width
    };
    for (const Case& c : cases) {
        const auto pages = Print(c.pitch + c.margin + "AB");
        const auto& chars = pages.at(0).lines[0].chars;
        ASSERT_EQ(chars.size(), c.margin.size() + 2);
        EXPECT_NEAR(chars[c.margin.size()].x, c.firstX, 1e-9) << c.margin.size();
        EXPECT_NEAR(chars.back().width, c.width, 1e-9) << c.margin.size();
        EXPECT_NEAR(chars.back().x - chars[c.margin.size()].x, c.width, 1e-9) << c.margin.size();
    }
}

TEST(PrinterInterpreter, PagesEndAtFormFeedsAndAfterSixtySixLines) {
    std::string bytes;
    for (int n = 1; n <= 70; ++n) bytes += "L" + std::to_string(n) + "\r\n";
    bytes += "\fafter feed\r\n\f";
    const auto pages = Print(bytes);
    ASSERT_EQ(pages.size(), 3u);  // the last form feed ends page 3 and starts no fourth
    EXPECT_EQ(View(pages[0].lines[0]).text, "L1");
    EXPECT_EQ(View(pages[0].lines[65]).text, "L66");
    EXPECT_EQ(View(pages[1].lines[0]).text, "L67");
    EXPECT_EQ(View(pages[1].lines[3]).text, "L70");
    EXPECT_TRUE(pages[1].lines[4].chars.empty());
    EXPECT_EQ(View(pages[2].lines[0]).text, "after feed");

    EXPECT_EQ(Print("a\f\fb").size(), 3u);  // a form feed at the top of a page feeds a blank one
    EXPECT_EQ(Print("").size(), 0u);
    // The page length command makes the current place the top of a page of that length.
    const auto shorter = Print(kEsc + "C\x03" + "1\r\n2\r\n3\r\n4");
    ASSERT_EQ(shorter.size(), 2u);
    EXPECT_EQ(shorter[0].lines.size(), 3u);
    EXPECT_EQ(View(shorter[1].lines[0]).text, "4");
    // A reset on a short page brings back 66 lines from the current place on; the short
    // page keeps its length and nothing is written past its end.
    std::string reset = kEsc + "C\x04" + "1\r\n2\r\n" + kEsc + "@";
    for (int n = 3; n <= 10; ++n) reset += std::to_string(n) + "\r\n";
    const auto afterReset = Print(reset);
    ASSERT_EQ(afterReset.size(), 2u);
    EXPECT_EQ(afterReset[0].lines.size(), 4u);
    EXPECT_EQ(afterReset[1].lines.size(), 66u);
    EXPECT_EQ(View(afterReset[1].lines[7]).text, "10");
}

TEST(PrinterInterpreter, FullLinesWrapAndTheHeadMovesBackAndToTabs) {
    const auto pages = Print(std::string(85, 'x') + "\r\n" + "ab\bc\r_\r\n" + "a\tb");
    const auto& lines = pages.at(0).lines;
    EXPECT_EQ(View(lines[0]).text, std::string(80, 'x'));
    EXPECT_EQ(View(lines[1]).text, "xxxxx");
    EXPECT_EQ(lines[2].chars.size(), 4u);  // overprinted characters are all kept
    EXPECT_NEAR(lines[2].chars[2].x, 0.1, 1e-9);
    EXPECT_NEAR(lines[2].chars[3].x, 0.0, 1e-9);
    EXPECT_NEAR(lines[3].chars[1].x, 0.8, 1e-9);
}

TEST(PrinterInterpreter, ModesFromMasterSelectDoubleStrikeAndReset) {
    const auto pages = Print(kEsc + "!" + std::string(1, static_cast<char>(1 | 8 | 128)) + "a" + kEsc + "!" +
                             std::string(1, '\0') + kEsc + "Gb" + kEsc + "Hc" + kEsc + "E" + kEsc + "@d");
    const auto& chars = pages.at(0).lines[0].chars;
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_TRUE(chars[0].bold && chars[0].underline);
    EXPECT_NEAR(chars[0].width, 1 / 12.0, 1e-9);
    EXPECT_TRUE(chars[1].bold && !chars[1].underline);  // double strike prints bold
    EXPECT_NEAR(chars[1].width, 0.1, 1e-9);
    EXPECT_FALSE(chars[2].bold);
    EXPECT_FALSE(chars[3].bold);  // the reset ended the emphasis
}

TEST(PrinterInterpreter, UnknownSequencesAndTheirDataAreSkipped) {
    const std::string graphics = kEsc + "K\x03" + std::string(1, '\0') + "abc";  // 3 columns of dots
    const std::string tabs = kEsc + "D\x05\x0a" + std::string(1, '\0');
    const std::string extended = kEsc + "[@\x02" + std::string(1, '\0') + "zz";
    const std::string unknown = kEsc + "y" + kEsc + "\x7f";
    const auto pages = Print(graphics + "1" + tabs + "2" + extended + "3" + unknown + "4" + kEsc);
    EXPECT_EQ(View(pages.at(0).lines[0]).text, "1234");

    // An unfinished sequence at the end of a job is dropped; the next job starts clean.
    PrinterInterpreter printer;
    ResetPrinter(printer);
    for (char c : kEsc + "K\xff\xff" + "lost") FeedPrinter(printer, static_cast<uint8_t>(c));
    FinishPrinting(printer);
    ResetPrinter(printer);
    for (char c : std::string("ok")) FeedPrinter(printer, static_cast<uint8_t>(c));
    EXPECT_EQ(View(FinishPrinting(printer).at(0).lines[0]).text, "ok");
}

TEST(PrinterInterpreter, AnyByteStreamStaysOnThePaper) {
    std::mt19937 random(7);
    std::string bytes(200000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 8 == 0 ? 27 : random() % 256);
    for (const PrintedPage& page : Print(bytes)) {
        ASSERT_GE(page.lines.size(), 1u);
        for (const PrintedLine& line : page.lines) {
            for (const PrintedChar& c : line.chars) {
                ASSERT_GE(c.x, 0);
                ASSERT_LE(c.x + c.width, kPrinterLineWidth + 1e-9);
            }
        }
    }
}

// Pages handed over as each is finished are the pages the job keeps, in order, and the
// interpreter holds no more than the current page meanwhile; a reset keeps the receiver.
TEST(PrinterInterpreter, PagesHandedOverAsTheyFinishAreThePagesKept) {
    std::mt19937 random(11);
    std::string noise(50000, '\0');
    for (char& c : noise) c = static_cast<char>(random() % 8 == 0 ? 27 : random() % 256);
    std::string long_job;
    for (int n = 1; n <= 140; ++n) long_job += "L" + std::to_string(n) + "\r\n";
    const std::string streams[] = {long_job + "\fafter feed\r\n\f", "a\f\fb", "", "no feed at the end",
                                   kEsc + "C\x03" + "1\r\n2\r\n3\r\n4", kEsc + "C\x04" + "1\r\n" + kEsc + "@2\r\n",
                                   kEpsonSetUp + "text\f", noise};
    for (const std::string& bytes : streams) {
        std::vector<PrintedPage> handed;
        PrinterInterpreter printer;
        printer.pageFinished = [&handed](const PrintedPage& page) { handed.push_back(page); };
        ResetPrinter(printer);
        size_t most = 0;
        for (char c : bytes) {
            FeedPrinter(printer, static_cast<uint8_t>(c));
            most = std::max(most, printer.pages.size());
        }
        EXPECT_TRUE(FinishPrinting(printer).empty());
        EXPECT_LE(most, 1u);
        const std::vector<PrintedPage> kept = Print(bytes);
        ASSERT_EQ(handed.size(), kept.size()) << bytes.substr(0, 40);
        for (size_t n = 0; n < kept.size(); ++n) {
            ASSERT_EQ(handed[n].lines.size(), kept[n].lines.size());
            for (size_t l = 0; l < kept[n].lines.size(); ++l) {
                const auto& a = handed[n].lines[l].chars;
                const auto& b = kept[n].lines[l].chars;
                ASSERT_EQ(a.size(), b.size());
                for (size_t i = 0; i < a.size(); ++i) {
                    EXPECT_TRUE(a[i].x == b[i].x && a[i].width == b[i].width && a[i].byte == b[i].byte &&
                                a[i].bold == b[i].bold && a[i].underline == b[i].underline);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zb
