// The graphics screen on a real terminal (tmux): shown as braille text with the labels
// as characters, redrawn after a resize, and the text page back whole afterwards, the
// terminal left as it was found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tmux_session.h"

namespace zb::test {
namespace {

const std::string kShowFrame = ZB_BINARY_DIR "/tests/show_graphics_frame";

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Braille characters (U+2800 to U+28FF) are E2 A0 80 to E2 A3 BF in UTF-8.
bool HasBraille(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\xE2' && (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xA0) return true;
    }
    return false;
}

class GraphicsOnTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/zbgraf.XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The helper program between two records of the terminal's settings.
    std::string Command(const std::string& way) const {
        const std::string d = ShellQuote(dir.string());
        return "sh -c " + ShellQuote("stty -g > " + d + "/before; " + ShellQuote(kShowFrame) + " " + way +
                                     " </dev/tty; stty -g > " + d + "/after");
    }
    bool TerminalRestored() const {
        const std::string before = Slurp(dir / "before");
        return !before.empty() && before == Slurp(dir / "after");
    }
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }
    // After the graphics screen: the text page whole again, then the way out.
    void ExpectTextPageBackAndSaneExit(TmuxSession& session) {
        session.SendKeys("x");
        ASSERT_TRUE(session.WaitFor("The text page, row 1.")) << session.Screen();
        const std::string screen = session.Screen();
        EXPECT_EQ(session.Row(1), "The text page, row 1.");
        EXPECT_EQ(session.Row(25), "The text page, row 25.");
        EXPECT_FALSE(HasBraille(screen)) << screen;
        EXPECT_EQ(screen.find("OVERVIEW"), std::string::npos) << screen;
        Pause();
        session.SendKeys("x");
        ASSERT_TRUE(session.WaitForExit());
        EXPECT_TRUE(TerminalRestored());
    }
    std::filesystem::path dir;
};

TEST_F(GraphicsOnTerminal, BrailleWithLabelsResizedAndLeft) {
    TmuxSession session(Command(""));  // inside tmux: braille text unless chosen otherwise
    ASSERT_TRUE(session.WaitFor("BUDGET OVERVIEW.")) << session.Screen();
    EXPECT_EQ(session.Row(11).substr(0, 29), "        1992 BUDGET OVERVIEW.");
    EXPECT_EQ(session.Row(23).substr(0, 7), " Week:-");
    EXPECT_EQ(session.Row(1), "") << "the text page is not shown meanwhile";
    // The box's left edge at x 75 (dots of the right half), its top edge at y 91.
    EXPECT_EQ(session.Row(13).substr(9, 3), "\u2847");
    EXPECT_EQ(session.Row(12).substr(9 + 3 * 3, 3), "\u2812") << "column 13, after the corner and two more";
    EXPECT_TRUE(HasBraille(session.Row(18)));

    session.Resize(70, 20);
    ASSERT_TRUE(session.WaitFor("enlarge")) << session.Screen();
    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitFor("BUDGET OVERVIEW.")) << session.Screen();
    EXPECT_EQ(session.Row(13).substr(9, 3), "\u2847");
    Pause();
    ExpectTextPageBackAndSaneExit(session);
}

// A pixel way chosen inside tmux without passthrough allowed: tmux would drop the
// picture and leave the screen empty, so the braille text shows, with a notice of what
// lets the picture through.
TEST_F(GraphicsOnTerminal, ChosenPixelWaysWithoutPassthroughShowBrailleAndSaySo) {
    for (const char* way : {"sixel", "kitty", "iterm"}) {
        SCOPED_TRACE(way);
        TmuxSession session(Command(way));
        ASSERT_TRUE(session.WaitFor("tmux set -g allow-passthrough on lets it")) << session.Screen();
        EXPECT_TRUE(HasBraille(session.Screen())) << session.Screen();
        Pause();
        ExpectTextPageBackAndSaneExit(session);
    }
}

// With passthrough allowed the chosen picture goes out wrapped for tmux, and no stray
// bytes show.
TEST_F(GraphicsOnTerminal, ChosenPictureGoesOutWrappedWhereTmuxLetsItThrough) {
    const std::string recorded = (dir / "output").string();
    TmuxSession session("sh -c " + ShellQuote("sleep 1; " + Command("sixel")));
    session.SetPaneOption("allow-passthrough", "on");
    session.RecordOutput(recorded);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));  // started, past the text page
    bool blank = false;
    for (int tries = 0; tries < 40 && !blank; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        blank = session.Screen().find_first_not_of(" \n") == std::string::npos;
    }
    EXPECT_TRUE(blank) << session.Screen();
    const std::string sent = Slurp(recorded);
    const size_t wrapped = sent.find("\033Ptmux;\033\033[?80h\033\033P0;1;0q");
    EXPECT_NE(wrapped, std::string::npos) << "the sixel picture, wrapped";
    Pause();
    ExpectTextPageBackAndSaneExit(session);
}

}  // namespace
}  // namespace zb::test
