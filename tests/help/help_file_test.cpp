/*
 * Checks how PrepareHelp turns VELHELP.TXT into the global help tables, for sound, missing and
 * damaged files. A test writes a file through Headless, calls PrepareHelp, then reads
 * help.helpReady and the lines of single topics. The files are the built one, small ones packed
 * from topic lines, damaged copies, or random bytes. Because help is a global, the tests that
 * prepare several files call ResetHelp before each, or lines left from the previous file could
 * satisfy the checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_fixture.h"
#include "platform/platform.h"

namespace zb {
namespace {

using test::Headless;

class PrepareHelpTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetHelp(); }
    Headless h;

    const std::vector<std::string>& Topic(const char* name) {
        // The index is used unchecked, so name has to be a known topic. The result refers into the
        // global help.
        return help.lines[static_cast<size_t>(HelpTopicIndex(name))];
    }
    // Every prepared line has exactly its topic's width.
    void ExpectTablesWellFormed() {
        // A topic without lines passes, so damaged files may leave topics empty. A failing ASSERT
        // ends only this helper, not the calling test.
        for (size_t t = 0; t < kHelpTopicCount; ++t) {
            for (const std::string& line : help.lines[t]) {
                ASSERT_EQ(line.size(), static_cast<size_t>(kHelpTopics[t].width)) << kHelpTopics[t].name;
            }
        }
    }
};

TEST_F(PrepareHelpTest, BuiltHelpFileHasEveryTopicInWholePages) {
    const std::vector<uint8_t> built = test::BuiltHelpFile();
    ASSERT_FALSE(built.empty()) << "the build writes templates/PROGRAM/VELHELP.TXT";
    h.WriteBytes("VELHELP.TXT", built);
    SetCursor(12, 1);
    PrepareHelp();
    ASSERT_TRUE(help.helpReady);
    ExpectTablesWellFormed();
    for (size_t t = 0; t < kHelpTopicCount; ++t) {
        const HelpTopicLayout& layout = kHelpTopics[t];
        const std::vector<std::string>& lines = help.lines[t];
        ASSERT_FALSE(lines.empty()) << layout.name;
        // Page-end lines close whole windows, so PgDn always shows a fresh page.
        for (size_t k = 0; k < lines.size(); ++k) {
            if (static_cast<uint8_t>(lines[k][0]) == kPageEndCharacter) {
                EXPECT_EQ((k + 1) % static_cast<size_t>(layout.height), 0u) << layout.name << " line " << k + 1;
            }
        }
        // Rounds up so that a partly filled last page counts: 75 lines at height 21 give 95 / 21 =
        // 4 pages, with page-end lines required at 21, 42 and 63 but not on the last page.
        const size_t pages = (lines.size() + layout.height - 1) / layout.height;
        for (size_t p = 1; p < pages; ++p) {
            EXPECT_EQ(static_cast<uint8_t>(lines[p * layout.height - 1][0]), kPageEndCharacter)
                << layout.name << " page " << p << " has no page-end line";
        }
    }
    // The progress of the last topic stays on the cursor's row.
    EXPECT_EQ(h.Text(12, 23, 27), "UnBunching \"term\" text∙∙∙∙∙");  // the count covers the rest
    EXPECT_EQ(h.Text(12, 50, 17), " 1 lines to go.  ");
}

TEST_F(PrepareHelpTest, LinesExpandIntoBlankLinesOfTheTopicWidth) {
    test::WriteHelpFile(h, {{"QUARTERS", {"ABC      D", "x"}}});
    PrepareHelp();
    ASSERT_TRUE(help.helpReady);
    ASSERT_EQ(Topic("quarters").size(), 2u);
    // 10 characters and 33 blanks, like 1 and 42 below, make this topic's 43 columns; the blanks
    // inside the line are kept.
    EXPECT_EQ(Topic("quarters")[0], "ABC      D" + std::string(33, ' '));
    EXPECT_EQ(Topic("quarters")[1], "x" + std::string(42, ' '));
    EXPECT_TRUE(Topic("main").empty());  // no entry names it
}

TEST_F(PrepareHelpTest, MissingFileLeavesHelpNotReady) {
    PrepareHelp();
    EXPECT_FALSE(help.helpReady);
}

TEST_F(PrepareHelpTest, EntriesThatAreNotTopicsAreReadThroughAndDropped) {
    test::WriteHelpFile(h, {{"extra", {"dropped", "too"}}, {"main", {"kept"}}});
    SetCursor(5, 1);
    PrepareHelp();
    ASSERT_TRUE(help.helpReady);
    ASSERT_EQ(Topic("main").size(), 1u);
    EXPECT_EQ(TrimRight(Topic("main")[0]), "kept");
}

// Damage in one topic's records makes that topic unavailable; the others stay.
TEST_F(PrepareHelpTest, DamagedTopicIsDroppedAndTheRestWorks) {
    const std::vector<HelpTopicText> topics = {{"main", {"first line", "second line"}},
                                               {"term", {"term line"}}};
    const std::vector<uint8_t> good = test::HelpFileOf(topics);
    // The file ends with the four-byte directory position, and the directory lies just before it.
    // main has the first entry, so its fields need no entry offset.
    const size_t directory = good.size() - 4 - kHelpDirectoryEntryBytes * kHelpTopicCount;
    const size_t mainFirst = 0;                         // main's first record
    // A record's first byte is the number of bytes after it, so the next record starts at 1 plus
    // that number.
    const size_t mainSecond = 1 + good[mainFirst];      // main's second record
    // The entry's bytes 8 and 9 hold the line count, low byte first: -3 becomes 253, 255.
    auto setCount = [&](std::vector<uint8_t>& b, int16_t count) {
        b[directory + 8] = static_cast<uint8_t>(count & 0xFF);
        b[directory + 9] = static_cast<uint8_t>((count >> 8) & 0xFF);
    };
    // Bytes 10 to 13 hold the first record's position, low byte first. Positions count from 1, so
    // 0 is damage even though main's record starts at index 0 of the vector.
    auto setFirst = [&](std::vector<uint8_t>& b, int32_t position) {
        for (int i = 0; i < 4; ++i) b[directory + 10 + i] = static_cast<uint8_t>((position >> (8 * i)) & 0xFF);
    };
    std::vector<std::pair<std::string, std::function<void(std::vector<uint8_t>&)>>> cases = {
        {"record of 2 bytes", [&](auto& b) { b[mainSecond] = 2; }},
        {"record past the end", [&](auto& b) { b[mainSecond] = 255; }},
        {"more lines than records", [&](auto& b) { setCount(b, 20000); }},
        {"line wider than 68", [&](auto& b) { b[mainFirst + 3] = 0; b[mainFirst + 4] = 69; }},
        {"no lines", [&](auto& b) { setCount(b, 0); }},
        {"negative line count", [&](auto& b) { setCount(b, -3); }},
        {"first record at position 0", [&](auto& b) { setFirst(b, 0); }},
        {"first record beyond the file", [&](auto& b) { setFirst(b, 1 << 30); }},
        {"first record at a negative position", [&](auto& b) { setFirst(b, -5); }},
    };
    for (auto& [what, damage] : cases) {
        test::ResetHelp();
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        h.WriteBytes("VELHELP.TXT", bytes);
        PrepareHelp();
        EXPECT_TRUE(help.helpReady) << what;
        EXPECT_TRUE(Topic("main").empty()) << what;
        ASSERT_EQ(Topic("term").size(), 1u) << what;
        EXPECT_EQ(TrimRight(Topic("term")[0]), "term line") << what;
    }
}

TEST_F(PrepareHelpTest, UnreadableDirectoryCountsAsNoHelpFile) {
    const std::vector<uint8_t> good = test::HelpFileOf({{"main", {"text"}}});
    auto withDirectoryAt = [&](int32_t position) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(good.size() - 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((position >> (8 * i)) & 0xFF));
        return bytes;
    };
    const int32_t size = static_cast<int32_t>(good.size());
    // The first two files are too short to hold the four-byte position. In the last one a
    // directory of E bytes starts at 1-based position size - E + 2, so its final byte would be at
    // size + 1, one past the end.
    const std::vector<std::vector<uint8_t>> files = {
        {}, {1, 0, 0}, withDirectoryAt(0), withDirectoryAt(-1), withDirectoryAt(size),
        withDirectoryAt(size - kHelpDirectoryEntryBytes * kHelpTopicCount + 2),  // runs past the end
    };
    for (size_t f = 0; f < files.size(); ++f) {
        test::ResetHelp();
        h.WriteBytes("VELHELP.TXT", files[f]);
        PrepareHelp();
        EXPECT_FALSE(help.helpReady) << "file " << f;
        EXPECT_TRUE(Topic("main").empty()) << "file " << f;
    }
}

// Truncated and randomly damaged copies of the real help file: never a crash or a read
// outside the file (the sanitizer build checks that), and the tables stay well formed.
TEST_F(PrepareHelpTest, DamagedHelpFilesNeverBreakThePreparation) {
    const std::vector<uint8_t> built = test::BuiltHelpFile();
    ASSERT_FALSE(built.empty());
    std::mt19937 random(1989);
    // The step allows at most 300 lengths: 30000 bytes give a step of 101 and 298 lengths. The
    // empty file is included, the whole file is not.
    for (size_t length = 0; length < built.size(); length += 1 + built.size() / 300) {
        test::ResetHelp();
        h.WriteBytes("VELHELP.TXT", std::vector<uint8_t>(built.begin(), built.begin() + static_cast<long>(length)));
        PrepareHelp();
        ExpectTablesWellFormed();
    }
    for (int round = 0; round < 300; ++round) {
        test::ResetHelp();
        std::vector<uint8_t> bytes = built;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f) {
            // Aim half of the damage at the directory and its position.
            const size_t tail = 4 + kHelpDirectoryEntryBytes * kHelpTopicCount;
            // The first choice hits the last tail bytes: for 1000 bytes and a tail of 100, indexes
            // 900 to 999.
            const size_t at = random() % 2 ? bytes.size() - 1 - random() % tail : random() % bytes.size();
            bytes[at] = static_cast<uint8_t>(random());
        }
        h.WriteBytes("VELHELP.TXT", bytes);
        PrepareHelp();
        ExpectTablesWellFormed();
    }
    // Pure noise of 0 to 399 bytes. helpReady is not checked; lines that do get in must have the
    // right width.
    for (int round = 0; round < 100; ++round) {
        test::ResetHelp();
        std::vector<uint8_t> bytes(random() % 400);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        h.WriteBytes("VELHELP.TXT", bytes);
        PrepareHelp();
        ExpectTablesWellFormed();
    }
}

}  // namespace
}  // namespace zb
