/*
 * Checks that packing a line of bytes and unpacking it gives back the same line, and that the
 * length computed from the packed form agrees. A packed line opens with two marker bytes. If they
 * are equal, a run is stored as marker, count, character; if they differ, both markers stand
 * before the count. Fixed cases pin the exact bytes, seeded random ones cover odd mixtures, and
 * the shipped help texts go through the same round trip.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "help/help.h"
#include "help_fixture.h"

namespace zb {
namespace {

using namespace std::string_literals;

// Leaves no byte value free to serve as a single marker, which forces BunchLine to use a pair.
std::string AllBytes() {
    std::string text;
    for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
    return text;
}

TEST(BunchLine, PacksTheBlankRunWithTheFirstFreeByte) {
    const std::string text = "ABC      D";
    const std::string packed = BunchLine(text);
    // The s suffix keeps the zero bytes; a plain literal would end at the first one. Six blanks
    // become 00 06 20, so 3 + 6 + 1 gives the length 10 below.
    EXPECT_EQ(packed, "\x00\x00\x41\x42\x43\x00\x06\x20\x44"s);
    EXPECT_EQ(UnbunchLine(packed), text);
    EXPECT_EQ(UnbunchedLength(packed), 10);
}

TEST(BunchLine, RunsAndMarkers) {
    // Some literals are split in two because a hex escape would otherwise take a following letter
    // such as A or B as another digit.
    struct Case {
        std::string text;
        std::string packed;
    } cases[] = {
        {"", "\x00\x00"s},                               // two markers alone
        {"AAA", "\x00\x00" "AAA"s},                      // three equal bytes stay plain
        {"AAAA", "\x00\x00\x00\x04" "A"s},               // four make a run
        {"\x00" "BBBBB"s, "\x01\x00\x00\x01\x05" "B"s},  // byte 0 in the line: marker 1
        {std::string(300, '-'), "\x00\x00\x00\xff-\x00\x2d-"s},  // 255, then a run of 45
        {std::string(258, '-'), "\x00\x00\x00\xff-" "---"s},     // 255, then 3 plain
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BunchLine(c.text), c.packed) << c.text.size() << " bytes";
        EXPECT_EQ(UnbunchLine(c.packed), c.text);
        EXPECT_EQ(UnbunchedLength(c.packed), static_cast<int>(c.text.size()));
    }
}

TEST(BunchLine, LinesHoldingEveryByteUseAMarkerPair) {
    // Every byte once, in order: the first pair tried, M1 2 and M2 1, is never adjacent.
    std::string text = AllBytes() + std::string(6, 'x');
    std::string packed = BunchLine(text);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed.substr(0, 2), "\x02\x01"s);
    EXPECT_EQ(packed.substr(packed.size() - 4), "\x02\x01\x06x"s);
    EXPECT_EQ(UnbunchLine(packed), text);

    // With 2 followed by 1 in the line, the next pair is 3, 1.
    text = AllBytes() + "\x02\x01"s;
    packed = BunchLine(text);
    EXPECT_EQ(packed.substr(0, 2), "\x03\x01"s);
    EXPECT_EQ(UnbunchLine(packed), text);

    // A run of 4 is not worth a 4-byte run with a pair; 5 is.
    text = AllBytes() + "yyyy";
    EXPECT_EQ(BunchLine(text).size(), 2 + text.size());
}

TEST(BunchLine, RandomLinesOfAllBytesRoundTrip) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        std::string text = AllBytes();
        std::shuffle(text.begin(), text.end(), random);
        const int runs = static_cast<int>(random() % 4);
        for (int r = 0; r < runs; ++r) {
            // Runs of 3 to 302 bytes fall on both sides of the shortest run worth packing and of
            // the 255 limit of one count.
            text.insert(random() % text.size(), std::string(3 + random() % 300, static_cast<char>(random())));
        }
        const std::string packed = BunchLine(text);
        ASSERT_FALSE(packed.empty());
        ASSERT_EQ(UnbunchLine(packed), text) << "round " << round;
    }
}

TEST(UnbunchLine, MarkerPairTwoOne) {
    // A lone 2 (not followed by 1) stands for itself.
    const std::string packed = "\x02\x01" "X\x02\x01\x07Y\x02Z"s;
    // The header yields no text, so the length is 1 for X, 7 for the run, then 2 and Z: 10.
    EXPECT_EQ(UnbunchLine(packed), "X" + std::string(7, 'Y') + "\x02Z"s);
    EXPECT_EQ(UnbunchedLength(packed), 10);
}

TEST(UnbunchLine, RunCutShortByTheEndOfTheLineIsPlain) {
    struct Case {
        std::string packed;
        std::string text;
    } cases[] = {
        {"", ""},
        {"\x00"s, ""},
        {"\x00\x00\x00\x05"s, "\x00\x05"s},
        {"\x02\x01" "a\x02\x01\x09"s, "a\x02\x01\x09"s},
        {"\x02\x01\x02\x01"s, "\x02\x01"s},
        {"\x00\x00\x00\x00\x41"s, ""},  // a run of no characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnbunchLine(c.packed), c.text);
        EXPECT_EQ(UnbunchedLength(c.packed), static_cast<int>(c.text.size()));
    }
}

TEST(UnbunchedLength, AgreesWithUnbunchLineOnRandomBytes) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 40, '\0');
        // Small values make equal and unequal headers, zero counts and cut-off runs all likely.
        for (char& c : bytes) c = static_cast<char>(random() % 6);  // markers and runs often
        ASSERT_EQ(UnbunchedLength(bytes), static_cast<int>(UnbunchLine(bytes).size()));
    }
}

TEST(ShippedHelpTexts, EveryLinePacksAndUnpacksToItself) {
    for (const HelpTopicLayout& topic : kHelpTopics) {
        const std::vector<std::string> lines = test::ShippedLines(topic.name);
        // Without lines the loop below would check nothing and still pass.
        ASSERT_FALSE(lines.empty()) << topic.name;
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string packed = BunchLine(lines[k]);
            // The limit includes the two header bytes, so a line without runs may have at most
            // 253.
            EXPECT_LE(packed.size(), 255u);
            EXPECT_EQ(UnbunchLine(packed), lines[k]) << topic.name << " line " << k + 1;
            EXPECT_LE(UnbunchedLength(packed), topic.width) << topic.name << " line " << k + 1;
        }
    }
}

}  // namespace
}  // namespace zb
