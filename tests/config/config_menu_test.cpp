#include "config/config_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "filing/screen_answers.h"
#include "menus/menu.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "store/registry.h"
#include "support/headless.h"
#include "support/highlight.h"
#include "util/config.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::HighlightedRow;
using test::RunEnd;

// A registry on disk and a configuration of known values; the menu opens on SET
// SYSTEM DATE (row 7).
struct ConfigMenu : ::testing::Test {
    Headless h;
    std::vector<int> highlights;  // the highlighted menu row at every key wait in the menu
    ConfigMenu() {
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"ABC1990B"}));
        EXPECT_TRUE(ReadRegistryHeader(OnScreen()));
        configuration.alertChirp = false;
        configuration.firstDisplay = true;
        configuration.screenGraphics = true;
        configuration.fieldBackground = 7;
        configuration.cursorStartLine = 5;
        ApplyDisplayMode();
        h.atKeyWait = [this] {
            if (h.Row(4).find("PROGRAM CONFIGURATION") != std::string::npos) highlights.push_back(HighlightedRow(h));
        };
    }
    void Run(const std::string& keys) {
        h.Press(keys);
        ASSERT_EQ(h.Run([] { ConfigurationMenu(); }), RunEnd::Returned);
    }
    uint8_t StoredByte(int offset) { return h.ReadBytes("REGISTRY.BGT")[static_cast<size_t>(offset)]; }
};

TEST(NextFieldBackground, CyclesThroughTheSixBackgrounds) {
    const std::vector<std::pair<int, int>> cases{{7, 2}, {2, 3}, {3, 6}, {6, 5}, {5, 4}, {4, 7}, {1, 0}};
    for (auto [from, to] : cases) EXPECT_EQ(NextFieldBackground(from), to) << from;
}

TEST_F(ConfigMenu, BSixTimesShowsEveryColourAndComesBackUnchanged) {
    std::vector<std::string> shown;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(3).find("COLOR CONFIGURATION") != std::string::npos) shown.push_back(h.Text(16, 63, 10));
    };
    Run("Down Down Down Down Enter b B b B b B a Esc");
    EXPECT_EQ(shown, (std::vector<std::string>{" (color 7)", " (color 2)", " (color 3)", " (color 6)",
                                               " (color 5)", " (color 4)", " (color 7)"}));
    EXPECT_EQ(configuration.fieldBackground, 7);
    EXPECT_FALSE(configurationMenu.revisionsPending) << "the colour ended where it started";
    EXPECT_EQ(h.ReadBytes("REGISTRY.BGT"), NewRegistryBytes({"ABC1990B"})) << "nothing stored";
}

TEST_F(ConfigMenu, RTogglesMonochromeAtOnceAndNoPutsTheShownColourBack) {
    // The dialog's screen at each of its key waits, and whether the display was monochrome.
    std::vector<std::string> dialogPages;
    std::vector<bool> monochrome;
    bool asked = false;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(3).find(" CONFIGURATION ") != std::string::npos) {
            dialogPages.push_back(h.Page());
            monochrome.push_back(platform.monochrome);
        }
        if (h.Row(13).find("Save revisions? (Y/N)") != std::string::npos) asked = true;
    };
    Run("Down Down Down Down Enter R R a Esc n");
    ASSERT_EQ(dialogPages.size(), 3u);
    EXPECT_NE(dialogPages[0].find(" COLOR CONFIGURATION "), std::string::npos);
    EXPECT_NE(dialogPages[1].find(" MONOCHROME CONFIGURATION "), std::string::npos);
    EXPECT_TRUE(monochrome[1]) << "the monochrome look is drawn at once";
    EXPECT_NE(dialogPages[2].find(" COLOR CONFIGURATION "), std::string::npos);
    EXPECT_FALSE(monochrome[2]);
    EXPECT_NE(dialogPages[2].find(" (color 2)"), std::string::npos) << "R from monochrome gives background 2";
    EXPECT_EQ(highlights.back(), 15) << "with a revision pending the menu opens on SAVE REVISIONS";
    EXPECT_TRUE(asked);
    EXPECT_EQ(configuration.fieldBackground, 7) << "N restores the colour already shown";
    EXPECT_FALSE(platform.monochrome);
}

// Under NO_COLOR the stored colour (7) is monochrome in memory: choosing the colour look
// and saving stores what was there, and only what the user changed changes.
TEST(ConfigMenuNoColour, TheColourLookKeepsTheStoredBackground) {
    const struct {
        const char* keys;
        uint8_t stored;
    } cases[] = {
        {"Down Down Down Down Enter R a Esc y", 0xF0},
        {"Down Down Down Down Enter R b a Esc y", 0xA0},  // then B: 7 becomes 2
    };
    for (const auto& c : cases) {
        Headless h;
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"ABC1990B"}));
        platform.noColour = true;
        ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
        ASSERT_EQ(configuration.fieldBackground, 0);
        h.Press(c.keys);
        ASSERT_EQ(h.Run([] { ConfigurationMenu(); }), RunEnd::Returned) << c.keys;
        EXPECT_EQ(h.ReadBytes("REGISTRY.BGT")[kDisplayByteOffset], c.stored) << c.keys;
    }
}

TEST_F(ConfigMenu, CursorLineWrapsBothWaysAndIsSavedOnLeaving) {
    struct Case {
        int start;
        const char* key;
        int expected;
    };
    for (const Case& c : {Case{15, "+", 0}, Case{0, "-", 15}}) {
        SCOPED_TRACE(c.key);
        configuration.cursorStartLine = c.start;
        int shownLine = -1;
        std::string legend;
        auto menuCheck = h.atKeyWait;
        h.atKeyWait = [&] {
            menuCheck();
            if (h.Row(3).find("CURSOR CONFIGURATION") == std::string::npos) return;
            shownLine = platform.cursorStartLine;
            legend = TrimRight(h.Text(16, 22, 50));
        };
        Run(std::string("Down Down Down Down Down Enter ") + c.key + " x A Esc y");
        h.atKeyWait = menuCheck;
        EXPECT_EQ(configuration.cursorStartLine, c.expected);
        EXPECT_EQ(shownLine, c.expected) << "the cursor is redrawn on its new line";
        EXPECT_EQ(legend, "\u2514\u2500\u2500 Blinking cursor is in position " + std::to_string(c.expected) + ".");
        EXPECT_EQ(StoredByte(kSettingsByteOffset), 128 + 16 + c.expected) << "saved on leaving with Y";
    }
}

TEST_F(ConfigMenu, EscInTheCursorDialogChirpsThenPutsTheLineBack) {
    configuration.alertChirp = true;
    int tunesAtEsc = -1;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(3).find("CURSOR CONFIGURATION") != std::string::npos) tunesAtEsc = platform.tuneCount;
    };
    Run("Down Down Down Down Down Enter + + Esc Esc");
    EXPECT_EQ(configuration.cursorStartLine, 5);
    EXPECT_FALSE(configurationMenu.revisionsPending);
    EXPECT_GT(platform.tuneCount, tunesAtEsc) << "Esc sounds the chirp";
}

TEST_F(ConfigMenu, ChirpOnAndBackOffStaysPendingUntilSaved) {
    Run("Down Enter y Up Up Up Up Up Up Up Enter n Enter Enter");
    // After each dialog the menu opens on SAVE REVISIONS; after the save on EXIT.
    ASSERT_GE(highlights.size(), 4u);
    EXPECT_EQ(highlights[2], 15);
    EXPECT_EQ(highlights[highlights.size() - 2], 15);
    EXPECT_EQ(highlights.back(), 14);
    EXPECT_FALSE(configuration.alertChirp);
    EXPECT_FALSE(configurationMenu.revisionsPending);
    EXPECT_EQ(StoredByte(kSettingsByteOffset), 128 + 16 + 5) << "SAVE REVISIONS wrote the settings byte";
    EXPECT_EQ(StoredByte(kDisplayByteOffset), NewRegistryBytes({})[kDisplayByteOffset])
        << "the display byte was not touched";
}

TEST_F(ConfigMenu, GraphicsAndFirstDisplayDialogs) {
    std::vector<std::string> graphicsPages;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(3).find(" SCREEN GRAPHICS CONFIGURATION ") != std::string::npos) graphicsPages.push_back(h.Page());
    };
    Run("Down Down Down Enter x F2 D A Up Up Up Up Up Up Enter y Esc y");
    EXPECT_FALSE(configuration.screenGraphics);
    EXPECT_FALSE(configuration.firstDisplay) << "Y by-passes the display";
    ASSERT_EQ(graphicsPages.size(), 4u);
    EXPECT_NE(graphicsPages[0].find("Screen graphics is enabled."), std::string::npos);
    EXPECT_NE(graphicsPages[0].find("Press <D> TO DISABLE SCREEN GRAPHICS."), std::string::npos);
    EXPECT_NE(graphicsPages[3].find("Screen graphics is disabled."), std::string::npos);
    EXPECT_NE(graphicsPages[3].find("Press <E> TO ENABLE SCREEN GRAPHICS."), std::string::npos);
    EXPECT_EQ(StoredByte(kSettingsByteOffset), 128 + 64 + 5);

    h.atKeyWait = menuCheck;
    Run("Down Down Down Enter E Esc Esc");
    EXPECT_FALSE(configuration.screenGraphics) << "Esc puts back the value saved last";
    EXPECT_FALSE(configurationMenu.revisionsPending);
}

TEST_F(ConfigMenu, APrinterSelectionIsStoredAtOnceAndKeptWhenRevisionsAreRefused) {
    const uint8_t displayBefore = StoredByte(kDisplayByteOffset);
    Run("Down Enter y Up Up Enter Right F3 Esc n");
    EXPECT_FALSE(configuration.alertChirp) << "the chirp revision was refused";
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{2, 1, 1, 1})) << "the printer change stays";
    EXPECT_EQ(StoredByte(kDisplayByteOffset), (displayBefore & 0xF0) | 1) << "make bit stored in the display byte";
    EXPECT_EQ(StoredByte(kSettingsByteOffset), NewRegistryBytes({})[kSettingsByteOffset]);
}

// Where graphics cannot be shown, the dialog tells so once and then reads its own keys:
// enabling again after a disable asks for no second dismissal.
TEST_F(ConfigMenu, TheGraphicsNoticeComesOnceAVisit) {
    graphicsDevice.headlessUnavailable = true;
    int notices = 0;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(25).find("cannot present budgets graphically. Press any key to continue.") != std::string::npos) ++notices;
    };
    Run("Down Down Down Enter x d e a Esc");
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(configuration.screenGraphics) << "the user's choice stands";
    EXPECT_FALSE(configurationMenu.revisionsPending);
}

// The registry gone at a save: leaving asks its question again after Retry and keeps
// the revisions in force after Ignore; SAVE REVISIONS tries again after Retry and
// forgets the revisions after Ignore.
TEST_F(ConfigMenu, SavesWhileTheRegistryIsGone) {
    std::filesystem::remove(h.File("REGISTRY.BGT"));
    int questions = 0, prompts = 0;
    auto menuCheck = h.atKeyWait;
    h.atKeyWait = [&] {
        menuCheck();
        if (h.Row(25).find("Unable to access REGISTRY.BGT.") != std::string::npos) {
            ++prompts;
        } else if (h.Row(13).find("Save revisions? (Y/N)") != std::string::npos) {
            ++questions;
        }
    };
    Run("Down Enter y Esc y r y i");
    EXPECT_EQ(questions, 2) << "asked again after Retry";
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(configuration.alertChirp) << "after Ignore the revision stays in force";

    questions = prompts = 0;
    Run("Down Down Enter y Enter r i Esc");
    EXPECT_EQ(prompts, 2) << "SAVE REVISIONS tries again after Retry";
    EXPECT_EQ(questions, 0) << "and its revisions are not asked about again";
    EXPECT_FALSE(configuration.firstDisplay);
    EXPECT_FALSE(std::filesystem::exists(h.File("REGISTRY.BGT")));
}

}  // namespace
}  // namespace zb
