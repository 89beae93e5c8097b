// The looks of the screens: the colours of every cell of the main screens, forms and
// selections of sessions with the sample, in the colour look and in the monochrome
// look, against golden pages of attributes (two hexadecimal digits a cell: blink,
// background, foreground).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "main/program.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/config.h"

namespace zb {
namespace {

std::string AttributePage() {
    std::string out;
    char hex[3];
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            std::snprintf(hex, sizeof hex, "%02X", platform.page[static_cast<size_t>((row * kScreenColumns + column) * 2 + 1)]);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

// The attribute pages of a session with the sample, at the key waits kept (counted
// from 1); the session ends at its last wait, when the keys have run out.
std::string SessionLooks(bool monochrome, std::string_view keys, const std::set<int>& kept, int waits) {
    test::Headless h;
    std::filesystem::copy(ZB_TEMPLATE_DIR, h.dir, std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
    if (monochrome) {  // the registry's field background 0: the monochrome look
        auto bytes = h.ReadBytes("REGISTRY.BGT");
        bytes[11] = static_cast<uint8_t>(bytes[11] & 0x8F);
        h.WriteBytes("REGISTRY.BGT", bytes);
    }
    std::string pages;
    int wait = 0;
    platform.onKeyWait = [&] {
        ++wait;
        if (kept.count(wait)) pages += "wait " + std::to_string(wait) + "\n" + AttributePage();
    };
    h.Press(keys);
    const std::string end(1, kFieldEnd);
    h.Run([&] { ProgramEntry(end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end); });
    platform.onKeyWait = nullptr;
    EXPECT_EQ(wait, waits);
    EXPECT_EQ(ColourDisplay(), !monochrome);
    return pages;
}

// The configuration display, the main menu, the name list, the intermediate menu, the
// results menu, the income requirements and the quarterly budget: one key a screen.
std::string MainScreenLooks(bool monochrome) {
    return SessionLooks(monochrome, "x Up Enter Enter Enter Enter F5 Down Enter", {1, 2, 4, 5, 6, 7, 10}, 10);
}

// The forms and selections: the recurring items' list, a new item's form and its
// notice of incomplete data, the identification form asking whether it is right, the
// week selection with two weeks chosen and the look's configuration page after two
// changes of the field background.
std::string FormLooks(bool monochrome) {
    return SessionLooks(monochrome,
                        "x Up Enter Enter Up Enter Enter F4 F2 x F5 F5 Down Down Enter y Down Down Down Enter "
                        "Down Down Enter Down Enter Enter Right Right Enter Down Enter F5 Esc Esc Esc "
                        "Up Up Enter Down Down Down Down Enter b b a Esc",
                        {8, 9, 10, 16, 32, 46}, 48);
}

TEST(ScreenLooks, ColourAndMonochromeSessionsKeepTheirColours) {
    test::ExpectPageMatchesGolden(MainScreenLooks(false), "looks_colour.txt");
    test::ExpectPageMatchesGolden(MainScreenLooks(true), "looks_monochrome.txt");
}

TEST(ScreenLooks, FormsAndSelectionsKeepTheirColours) {
    test::ExpectPageMatchesGolden(FormLooks(false), "looks_forms_colour.txt");
    test::ExpectPageMatchesGolden(FormLooks(true), "looks_forms_monochrome.txt");
}

}  // namespace
}  // namespace zb
