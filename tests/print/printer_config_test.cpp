#include "print/printer_config.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "print/printer_table.h"
#include "support/headless.h"
#include "util/config.h"
#include "store/registry.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using Caller = PrinterConfigCaller;

int Edit(Headless& h, Caller caller, const std::string& keys) {
    int result = -1;
    h.Press(keys);
    EXPECT_EQ(h.Run([&] { result = EditPrinterParameters(caller); }), RunEnd::Returned) << keys;
    return result;
}

TEST(PrinterConfiguration, KeysAndResult) {
    struct Case {
        Caller caller;
        std::string keys;
        int result;
    };
    const std::vector<Case> cases = {
        {Caller::PrintoutsMenu, "Right Down Down Right F3", 16 + 1 + 4},
        {Caller::PrintoutsMenu, "Up Right Up Right F3", 16 + 8 + 4},       // up from the make wraps to pitch
        {Caller::PrintoutsMenu, "Down Down Down Down Right F3", 16 + 1},    // down from pitch wraps to make
        {Caller::PrintoutsMenu, "F3", 0},                                   // nothing changed
        {Caller::PrintoutsMenu, "Right Left F3", 0},                        // changed and changed back
        {Caller::PrintoutsMenu, "Right Enter F5", 0},                       // Enter chirps; F5 leaves
        {Caller::PrintoutsMenu, "Right Esc", 0},
        {Caller::ProgramConfiguration, "Right F5 PgDn Down Right F3", 16 + 1 + 2},  // F5 does nothing here
        {Caller::ProgramConfiguration, "Right Enter", 0},
    };
    for (const Case& c : cases) {
        Headless h;
        EXPECT_EQ(Edit(h, c.caller, c.keys), c.result) << c.keys;
        EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 1, 1, 1})) << "the table is not changed";
        EXPECT_EQ(registry.pendingPrinterValue, c.result);
    }
}

TEST(PrinterConfiguration, ScreenLooksAndLegends) {
    Headless h;
    configuration.fieldBackground = 1;
    configuration.printerSelections = {1, 2, 1, 1};
    std::vector<std::array<int, 4>> looks;  // make choice 1 and 2, port choice 1 and 2
    h.atKeyWait = [&] {
        looks.push_back({h.Attribute(8, 18), h.Attribute(8, 29), h.Attribute(9, 18), h.Attribute(9, 29)});
    };
    Edit(h, Caller::PrintoutsMenu, "Right Down Esc");
    ASSERT_EQ(h.pagesAtWaits.size(), 3u);
    const std::string& first = h.pagesAtWaits[0];
    EXPECT_NE(first.find(" PRINTER CONFIGURATION "), std::string::npos);
    EXPECT_NE(first.find(Utf8FromCp437(Cp437("│  PRINTER  │  Epson\u00A0  │  IBM Pro │██"))), std::string::npos) << first;
    EXPECT_NE(first.find(Utf8FromCp437(Cp437("│  PORTED   │  LPT1    │  LPT2    │██"))), std::string::npos);
    EXPECT_NE(first.find(Utf8FromCp437(" \x1a\x19\x18\x1b SELECT     F3:KEEP CHANGES ")), std::string::npos);
    EXPECT_NE(first.find("F5: LEAVE UNCHANGED"), std::string::npos);
    constexpr int kPlain = 0x70, kSelected = 0x5D, kCursor = 0x5B;  // 13 on 5, 11 on 5 in colour
    EXPECT_EQ(looks[0], (std::array<int, 4>{kCursor, kPlain, kPlain, kSelected}));
    EXPECT_EQ(looks[1], (std::array<int, 4>{kPlain, kCursor, kPlain, kSelected})) << "Right changes the row's choice";
    EXPECT_EQ(looks[2], (std::array<int, 4>{kPlain, kSelected, kPlain, kCursor})) << "Down leaves the choice selected";
    EXPECT_EQ(h.Text(7, 6, 68), std::string(68, ' ')) << "the panel is blanked on leaving";
    EXPECT_EQ(h.Attribute(7, 10), 0x00);
}

TEST(PrinterConfiguration, KeepingStoresTheRegistryByteAndTheTable) {
    struct Case {
        uint8_t stored;
        int result;
        uint8_t written;
    };
    const std::vector<Case> cases = {
        {0xF0, 16 + 5, 0xF5},
        {0xAF, 16 + 2, 0xA2},
        {0x30, 16 + 15, 0xDF},  // below 128: the upper bits are written as 1101
    };
    for (const Case& c : cases) {
        Headless h;
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"ABC2027A"}, c.stored));
        ASSERT_EQ(h.Run([&] { KeepPrinterSelection(c.result); }), RunEnd::Returned);
        EXPECT_EQ(h.ReadBytes("REGISTRY.BGT")[11], c.written);
        const int bits = c.result - 16;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(configuration.printerSelections[i], ((bits >> i) & 1) + 1);
        }
        EXPECT_EQ(registry.pendingPrinterValue, bits);
    }
}

TEST(PrinterConfiguration, MissingRegistryOffersRetryAndIgnoreChangesNothing) {
    Headless h;
    std::vector<std::string> bottom;
    h.atKeyWait = [&] { bottom.push_back(h.Row(25)); };
    h.Press("x i");
    ASSERT_EQ(h.Run([] { KeepPrinterSelection(16 + 3); }), RunEnd::Returned);
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(TrimRight(bottom[0]), "Unable to find REGISTRY.BGT.  <R> Retry   <I> Ignore   <Q> Quit");
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(std::filesystem::exists(h.File("REGISTRY.BGT")));

    // R tests again and finds the registry put back meanwhile.
    h.atKeyWait = [&] { h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({}, 0xF0)); };
    h.Press("r");
    ASSERT_EQ(h.Run([] { KeepPrinterSelection(16 + 3); }), RunEnd::Returned);
    EXPECT_EQ(h.ReadBytes("REGISTRY.BGT")[11], 0xF3);
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{2, 2, 1, 1}));
}

}  // namespace
}  // namespace zb
