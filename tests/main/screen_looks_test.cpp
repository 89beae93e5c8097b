// The looks of the screens: the colours of every cell of the main screens of a session
// with the sample, in the colour look and in the monochrome look, against golden pages
// of attributes (two hexadecimal digits a cell: blink, background, foreground).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

// The configuration display, the main menu, the name list, the intermediate menu, the
// results menu, the income requirements and the quarterly budget of the sample: one
// key a screen, and the last wait comes when the keys have run out.
std::string SessionLooks(bool monochrome) {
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
        if (wait == 3 || wait == 8 || wait == 9) return;  // a menu again, its highlight moved
        pages += "wait " + std::to_string(wait) + "\n" + AttributePage();
    };
    h.Press("x Up Enter Enter Enter Enter F5 Down Enter");
    const std::string end(1, kFieldEnd);
    h.Run([&] { ProgramEntry(end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end); });
    platform.onKeyWait = nullptr;
    EXPECT_EQ(wait, 10);
    EXPECT_EQ(ColourDisplay(), !monochrome);
    return pages;
}

TEST(ScreenLooks, ColourAndMonochromeSessionsKeepTheirColours) {
    test::ExpectPageMatchesGolden(SessionLooks(false), "looks_colour.txt");
    test::ExpectPageMatchesGolden(SessionLooks(true), "looks_monochrome.txt");
}

}  // namespace
}  // namespace zb
