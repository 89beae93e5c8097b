/*
 * Runs ShowHelp with scripted keys and compares the screens it leaves at its key waits. A test
 * writes a help file, queues the keys with Press, calls Show and then reads h.pagesAtWaits, where
 * page 0 is the screen before the first key and page i the one after i keys. The tests cover
 * full-screen topics, topics drawn over a view, topics in the item form, and the notice shown when
 * a topic can't be had.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_fixture.h"
#include "platform/platform.h"
#include "util/screen.h"

namespace zb {
namespace {

using test::Headless;
using test::PageRow;
using test::RunEnd;

class ShowHelpTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetHelp(); }
    Headless h;

    // Shows the topic the way the callers do: the screen is saved just before.
    RunEnd Show(const std::string& topic) {
        return h.Run([&] {
            // ShowHelp brings this saved screen back when it leaves, so the save has to come
            // first.
            ScreenStack(Stack::Put);
            ShowHelp(topic);
        });
    }
    // The line numbers of "LINE n" texts at the top and bottom of a window, 0 for blank.
    static int LineNumberAt(const std::string& page, int row, int column) {
        const std::string text = Utf8Substr(PageRow(page, row), column);
        const size_t at = text.find("LINE ");
        return at == std::string::npos || at > 1 ? 0 : std::stoi(text.substr(at + 5));
    }
    static std::string Utf8Substr(const std::string& row, int column) {
        // Rows are UTF-8; the fixtures' text is ASCII, and so is every column before it
        // on these screens except the frame's one box character.
        size_t bytes = 0;
        // The lead byte tells how long a UTF-8 character is. Column 7 behind five ASCII characters
        // and one three-byte box character starts at byte 8.
        for (int c = 1; c < column && bytes < row.size(); ++c) {
            auto lead = static_cast<unsigned char>(row[bytes]);
            bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        }
        // substr throws when the start lies beyond the end, so a short row gives an empty string
        // instead.
        return row.substr(std::min(bytes, row.size()));
    }
};

TEST_F(ShowHelpTest, PagingKeysFollowThePageEndLines) {
    test::WriteHelpFile(h, {{"main", test::NumberedLines(75, {21, 42, 63})}});
    h.Press("PgDn PgDn PgDn PgUp PgUp PgUp End Home Down Up Up Esc");
    ASSERT_EQ(Show("MAIN"), RunEnd::Returned);
    struct Shown {
        int top, bottom;
    };
    const std::vector<Shown> expected = {{1, 21},  {22, 42}, {43, 63}, {64, 75}, {43, 63}, {22, 42},
                                         {1, 21},  {64, 75}, {1, 21},  {2, 22},  {1, 21},  {1, 21}};
    ASSERT_EQ(h.pagesAtWaits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& page = h.pagesAtWaits[i];
        EXPECT_EQ(LineNumberAt(page, 3, 7), expected[i].top) << "after key " << i;
        const int lastRow = 3 + expected[i].bottom - expected[i].top;
        EXPECT_EQ(LineNumberAt(page, lastRow, 7), expected[i].bottom) << "after key " << i;
        for (int row = lastRow + 1; row <= 23; ++row) {
            EXPECT_EQ(Utf8Substr(PageRow(page, row), 7).substr(0, 68), std::string(68, ' ')) << row;
        }
    }
    // The page-end character shows as a blank; Up at the top does nothing, not even chirp.
    EXPECT_EQ(Utf8Substr(PageRow(h.pagesAtWaits[0], 23), 7).substr(0, 8), " LINE 21");
    EXPECT_EQ(platform.tuneCount, 0);
}

TEST_F(ShowHelpTest, FullScreenLayoutAndTheScreenComesBack) {
    test::WriteHelpFile(h, {{"out", test::NumberedLines(30)}});
    WriteAt(10, 10, "the view below");
    const std::string before = h.Page();
    h.Press("End PgUp PgDn F5");
    ASSERT_EQ(Show("out"), RunEnd::Returned);
    const std::string& first = h.pagesAtWaits[0];
    EXPECT_EQ(PageRow(first, 1).substr(30, 20), " OUTPUT INFORMATION ");
    EXPECT_EQ(Utf8Substr(PageRow(first, 25), 24).substr(0, 16), "  PgDn   PgUp   ");
    EXPECT_EQ(Utf8Substr(PageRow(first, 25), 70).substr(0, 8), "Esc:EXIT");
    EXPECT_EQ(PageRow(first, 2).substr(0, 4), "    ");
    // Without page-end lines, End and PgDn show the last window-full; PgUp goes to the top.
    EXPECT_EQ(LineNumberAt(h.pagesAtWaits[1], 3, 7), 10);
    EXPECT_EQ(LineNumberAt(h.pagesAtWaits[2], 3, 7), 1);
    EXPECT_EQ(LineNumberAt(h.pagesAtWaits[3], 3, 7), 10);
    EXPECT_EQ(h.Page(), before);
}

TEST_F(ShowHelpTest, ShortTopicHasNoPagingAndRefusesPagingKeys) {
    test::WriteHelpFile(h, {{"in", test::NumberedLines(12)}});
    // All 12 lines fit into the 21 rows, so PgDn and Down have nowhere to go; each chirps and
    // leaves the page as it was.
    h.Press("PgDn Down Esc");
    ASSERT_EQ(Show("in"), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 3u);
    const std::string& page = h.pagesAtWaits[0];
    EXPECT_EQ(LineNumberAt(page, 14, 7), 12);
    for (int row = 15; row <= 23; ++row) {
        EXPECT_EQ(Utf8Substr(PageRow(page, row), 7).substr(0, 68), std::string(68, ' ')) << row;
    }
    EXPECT_EQ(Utf8Substr(PageRow(page, 25), 24).substr(0, 34), std::string(34, ' '));
    EXPECT_EQ(platform.tuneCount, 2);  // both keys chirped
    EXPECT_EQ(h.pagesAtWaits[2], page);
}

TEST_F(ShowHelpTest, WindowTopicsDrawOverTheViewAndLeaveOnlyWithF1OrEsc) {
    test::WriteHelpFile(h, {{"quarters", test::NumberedLines(15, {10})}});
    WriteAt(1, 1, "the quarterly view");
    h.Press("F5 PgDn F1");
    ASSERT_EQ(Show("QUARTERS"), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 3u);
    const std::string& first = h.pagesAtWaits[0];
    EXPECT_EQ(PageRow(first, 1).substr(0, 18), "the quarterly view");
    EXPECT_EQ(PageRow(first, 8).substr(4, 8), " LINE 1 ");  // one blank in front
    EXPECT_EQ(PageRow(first, 17).substr(4, 9), "  LINE 10");  // the page-end mark as a blank
    const std::string legend = "   PgDn  PgUp   ↓ ↑   End  Home   F1:EXIT HELP   ";
    // size() counts bytes, three for each arrow, and substr cuts bytes too, so the two lengths
    // agree.
    EXPECT_EQ(Utf8Substr(PageRow(first, 19), 2).substr(0, legend.size()), legend);
    EXPECT_EQ(platform.tuneCount, 1);  // F5 is no leaving key here
    const std::string& paged = h.pagesAtWaits[2];
    EXPECT_EQ(PageRow(paged, 8).substr(4, 9), " LINE 11 ");
    EXPECT_EQ(PageRow(paged, 12).substr(4, 9), " LINE 15 ");
    EXPECT_EQ(PageRow(paged, 13).substr(4, 44), std::string(44, ' '));
    EXPECT_EQ(PageRow(paged, 17).substr(4, 44), std::string(44, ' '));
}

TEST_F(ShowHelpTest, ItemFormTopicsUseTheBottomRowAndTheFormsKeyArea) {
    test::WriteHelpFile(h, {{"recur", test::NumberedLines(11)}, {"term", test::NumberedLines(3)}});
    h.Press("Esc");
    ASSERT_EQ(Show("recur"), RunEnd::Returned);
    const std::string& page = h.pagesAtWaits[0];
    EXPECT_EQ(PageRow(page, 15).substr(8, 8), " LINE 1 ");
    EXPECT_EQ(PageRow(page, 25).substr(8, 9), " LINE 11 ");
    // The legend shows although all eleven lines already fit on rows 15 to 25.
    const std::string legend = "↓ ↑  PgDn  PgUp   End  Home";
    EXPECT_EQ(Utf8Substr(PageRow(page, 11), 2).substr(0, legend.size()), legend);
    EXPECT_EQ(Utf8Substr(PageRow(page, 13), 9).substr(0, 12), "F1:EXIT Help");
    EXPECT_EQ(Utf8Substr(PageRow(page, 12), 2).substr(0, 27), std::string(27, ' '));
}

TEST_F(ShowHelpTest, WithoutAHelpFileEveryRequestShowsTheNoticeAndOnlyTheFirstLooks) {
    // Each request takes one key, since any key dismisses the notice.
    h.Press("x y");
    ASSERT_EQ(Show("MAIN"), RunEnd::Returned);
    EXPECT_TRUE(help.helpUnavailable);
    // A file that appears later is not looked for again in this run.
    test::WriteHelpFile(h, {{"main", {"text"}}});
    ASSERT_EQ(Show("in"), RunEnd::Returned);
    EXPECT_FALSE(help.helpReady);
    ASSERT_EQ(h.pagesAtWaits.size(), 2u);
    for (const std::string& page : h.pagesAtWaits) {
        EXPECT_EQ(Utf8Substr(PageRow(page, 25), 1),
                  std::string(9, ' ') + "Help facility is not available.  Press any key to continue." +
                      std::string(12, ' '));
    }
    EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' '));
}

TEST_F(ShowHelpTest, TopicMissingFromTheFileShowsTheNoticeAndOthersStillWork) {
    test::WriteHelpFile(h, {{"main", {"only the main topic"}}});
    // The first Esc dismisses the notice for term, the second leaves main. A topic missing from a
    // readable file doesn't set helpUnavailable, so the next request still gets its text.
    h.Press("Esc Esc");
    ASSERT_EQ(Show("term"), RunEnd::Returned);
    EXPECT_TRUE(help.helpReady);
    EXPECT_FALSE(help.helpUnavailable);
    EXPECT_NE(PageRow(h.pagesAtWaits[0], 25).find("Help facility is not available."), std::string::npos);
    ASSERT_EQ(Show("Main"), RunEnd::Returned);
    EXPECT_EQ(Utf8Substr(PageRow(h.pagesAtWaits[1], 3), 7).substr(0, 19), "only the main topic");
}

TEST_F(ShowHelpTest, ShippedMainTopicFirstPage) {
    h.WriteBytes("VELHELP.TXT", test::BuiltHelpFile());
    h.Press("Esc");
    ASSERT_EQ(Show("MAIN"), RunEnd::Returned);
    // Uses the file made by the build, so a change to the first page of the shipped text shows up
    // here.
    test::ExpectPageMatchesGolden(h.pagesAtWaits[0], "help_main_first_page.txt");
}

}  // namespace
}  // namespace zb
