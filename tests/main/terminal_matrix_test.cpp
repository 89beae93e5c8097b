// The renderer over the terminal descriptions of the system's terminfo database: real
// pages of the program (the title, the configuration display, the main menu, an item
// list, the income view; in colour, in the monochrome look and with NO_COLOR), drawn
// whole and one after another, must show on a small terminal exactly as the page says,
// with no padding text and no sequence the description does not define.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "main/program.h"
#include "main/title.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_render.h"
#include "store/registry.h"
#include "support/headless.h"
#include "support/small_terminal.h"
#include "util/text.h"

namespace zb {
namespace {

struct ProgramPage {
    RenderPage cells;
    bool monochrome;
    std::string text;  // as UTF-8, to find the page by
};

ProgramPage PageNow() {
    ProgramPage page;
    std::copy_n(platform.page.begin(), page.cells.size(), page.cells.begin());
    page.monochrome = platform.monochrome;
    page.text = test::VisiblePage();
    return page;
}

std::string Tail() {
    const std::string end(1, kFieldEnd);
    return end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
}

// The pages at every key wait of the whole program walked with these keys, on a data
// directory made from the templates, after the title's logo.
std::vector<ProgramPage> WalkedPages(const std::string& keys, bool noColour) {
    test::Headless h;
    std::filesystem::copy(ZB_TEMPLATE_DIR, h.dir, std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
    platform.noColour = noColour;
    std::vector<ProgramPage> pages;
    std::mt19937 random(3);
    h.Run([&] {
        ClearScreen();
        RevealLogo([&] { return static_cast<double>(random() % 1000) / 1000.0; });
    });
    pages.push_back(PageNow());
    h.atKeyWait = [&] { pages.push_back(PageNow()); };
    h.Press(keys);
    h.Run([] { ProgramEntry(Tail()); });
    return pages;
}

const std::vector<ProgramPage>& Pages() {
    static const std::vector<ProgramPage> pages = [] {
        std::vector<ProgramPage> all;
        // To the item list of the sample, then to its income view; the same in the
        // monochrome look that NO_COLOR asks for.
        for (bool noColour : {false, true}) {
            // And into a graph and back (F5), which leaves a frame taken away in black.
            for (const char* keys : {"x Home Enter Enter Up Enter Enter", "x Home Enter Enter Enter Enter",
                                     "x Home Enter Enter Enter Down Down Down Down Enter F5"}) {
                for (ProgramPage& page : WalkedPages(keys, noColour)) all.push_back(std::move(page));
            }
        }
        return all;
    }();
    return pages;
}

bool UseDescription(const std::string& name) { return UseDescriptionNamed(name); }

// Every sequence the description defines for what the renderer does, with the
// parameters the page can need, cut into tokens; and the parameters of those that are
// one plain SGR (ESC [ Ps m), which a terminal takes joined into one sequence.
struct Defined {
    std::set<std::string> tokens;
    std::set<std::string> sgrParameters;

    // A token the description spells, or an SGR joined from parameters it spells.
    bool Contains(const std::string& token) const {
        if (tokens.contains(token)) return true;
        if (token.size() < 3 || token[1] != '[' || token.back() != 'm') return false;
        return Joined(token.substr(2, token.size() - 3));
    }

private:
    // Whether the fields can be cut, at their ';', into defined parameter lists.
    bool Joined(const std::string& parameters) const {
        std::vector<bool> reachable(parameters.size() + 2, false);
        reachable[0] = true;
        for (size_t start = 0; start <= parameters.size(); ++start) {
            if (!reachable[start]) continue;
            for (size_t end = start; end <= parameters.size(); ++end) {
                if (end < parameters.size() && parameters[end] != ';') continue;
                const std::string piece = parameters.substr(start, end - start);
                if (sgrParameters.contains(piece) || (piece == "0" && sgrParameters.contains(""))) {
                    if (end == parameters.size()) return true;
                    reachable[end + 1] = true;
                }
            }
        }
        return false;
    }
};

Defined DefinedBy(const TerminalCaps& caps) {
    std::vector<std::string> strings{caps.exitAttributes, caps.bold, caps.blink, caps.reverse, caps.underline};
    for (int row = 0; row < kRenderRows; ++row) {
        for (int column = 0; column < kRenderColumns; ++column) {
            strings.push_back(ExpandCapability(caps.cursorAddress, row, column, caps.padding));
        }
    }
    for (int colour = 0; colour < 16; ++colour) {
        strings.push_back(ExpandCapability(caps.foreground, colour, 0, caps.padding));
        strings.push_back(ExpandCapability(caps.background, colour, 0, caps.padding));
    }
    for (int run = 1; run <= kRenderColumns; ++run) {
        strings.push_back(ExpandCapability(caps.eraseCharacters, run, 0, caps.padding));
    }
    Defined defined;
    for (const std::string& s : strings) {
        for (std::string& token : test::ControlTokens(s)) {
            if (token.size() >= 3 && token[1] == '[' && token.back() == 'm' &&
                token.find_first_not_of("0123456789;", 2) == token.size() - 1) {
                defined.sgrParameters.insert(token.substr(2, token.size() - 3));
            }
            defined.tokens.insert(std::move(token));
        }
    }
    return defined;
}

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell the page shows as nothing but its background: its colours hide it.
bool Hidden(uint8_t attribute) { return (attribute & 15) == ((attribute >> 4) & 7); }

// What a person sees in a cell of the terminal: its glyph, or a blank where the
// terminal hides it or draws it in its background's colour.
char32_t SeenGlyph(const test::TerminalCell& cell) {
    const bool sameColours = cell.foreground >= 0 && cell.foreground == cell.background && !cell.bold;
    return cell.invisible || sameColours ? U' ' : cell.glyph;
}

// How a PC attribute must look: colours where the terminal has them and the look is in
// colour (bright foregrounds bold on eight colours); otherwise reverse for black on
// white, underline for blue, bold for bright, in light on dark or in the terminal's own
// colours.
test::TerminalCell Expected(const TerminalCaps& caps, uint8_t attribute, bool monochrome, bool withColour) {
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    const bool colours = withColour && caps.colours > 0;
    test::TerminalCell look;
    look.blink = (attribute & 0x80) != 0;
    if (!monochrome && colours) {
        look.background = kAnsi[bg];
        look.foreground = kAnsi[fg & 7] + (fg >= 8 && caps.colours >= 16 ? 8 : 0);
        look.bold = fg >= 8 && caps.colours < 16;
        return look;
    }
    look.reverse = bg == 7 && (fg & 7) == 0;
    look.underline = !look.reverse && (fg & 7) == 1;
    look.bold = fg >= 8;
    if (colours) {
        look.foreground = 7;
        look.background = 0;
    }
    return look;
}

// A hidden cell shows its background only: in colour that colour, in monochrome reverse
// video for a white one.
void ExpectBackgroundOnly(const TerminalCaps& caps, const test::TerminalCell& got, uint8_t attribute,
                          bool monochrome, bool withColour) {
    const int bg = (attribute >> 4) & 7;
    ASSERT_EQ(SeenGlyph(got), U' ');
    ASSERT_FALSE(got.underline);
    if (!monochrome && withColour && caps.colours > 0) {
        ASSERT_EQ(got.background, kAnsi[bg]);
        ASSERT_FALSE(got.reverse);
    } else {
        ASSERT_EQ(got.reverse, bg == 7);
    }
}

void ExpectShows(const test::SmallTerminal& screen, const TerminalCaps& caps, const ProgramPage& page,
                 bool monochrome, bool withColour) {
    ASSERT_TRUE(screen.problems.empty()) << screen.problems.front();
    const bool erases = !monochrome && withColour && caps.colours > 0 && caps.backColourErase && !caps.eraseCharacters.empty();
    for (int row = 0; row < kRenderRows; ++row) {
        for (int column = 0; column < kRenderColumns; ++column) {
            // A terminal that wraps at once after the last column cannot be given the last cell.
            if (row == kRenderRows - 1 && column == kRenderColumns - 1 && caps.autoMargins && !caps.eatNewlineGlitch) {
                continue;
            }
            const size_t at = static_cast<size_t>(row * kRenderColumns + column) * 2;
            const uint8_t character = page.cells[at];
            const uint8_t attribute = page.cells[at + 1];
            const test::TerminalCell& got = screen.At(row, column);
            SCOPED_TRACE("cell " + std::to_string(row + 1) + "," + std::to_string(column + 1));
            if (Hidden(attribute)) {
                ExpectBackgroundOnly(caps, got, attribute, monochrome, withColour);
                continue;
            }
            const test::TerminalCell want = Expected(caps, attribute, monochrome, withColour);
            const char32_t glyph = caps.utf8 ? Cp437ToUnicode(character) : static_cast<char32_t>(AsciiFallback(character));
            ASSERT_EQ(SeenGlyph(got), glyph);
            ASSERT_EQ(got.background, want.background);
            ASSERT_EQ(got.reverse, want.reverse);
            ASSERT_EQ(got.underline, want.underline);
            // An erased blank carries only its background.
            if (character == ' ' && erases) continue;
            ASSERT_EQ(got.blink, want.blink);
            if (character == ' ' && !monochrome) continue;
            ASSERT_EQ(got.bold, want.bold);
            ASSERT_EQ(got.foreground, want.foreground);
        }
    }
}

struct Look {
    const char* what;
    bool utf8, withColour, monochrome;
};

TEST(TerminalMatrix, RealPagesShowExactlyOnEveryDescription) {
    const std::vector<ProgramPage>& pages = Pages();
    for (const char* needed : {"CURRENT PROGRAM CONFIGURATION", "MAIN MENU", "Pmts/Yr", "ZERO-BASE BUDGET REQUIREMENTS",
                               "RESULTS MENU"}) {
        bool found = false;
        for (const ProgramPage& page : pages) found = found || page.text.find(needed) != std::string::npos;
        ASSERT_TRUE(found) << "the walk did not reach " << needed;
    }
    // The pages hold text that their colours hide, in both looks, or the test proves nothing.
    for (bool monochrome : {false, true}) {
        bool hiddenText = false;
        for (const ProgramPage& page : pages) {
            for (size_t at = 0; at < page.cells.size() && page.monochrome == monochrome; at += 2) {
                hiddenText = hiddenText || (Hidden(page.cells[at + 1]) && page.cells[at] != ' ');
            }
        }
        ASSERT_TRUE(hiddenText) << (monochrome ? "monochrome" : "colour");
    }
    const Look looks[] = {
        {"colour", true, true, false},
        {"the monochrome look", true, true, true},
        {"NO_COLOR", true, false, true},
        {"an ASCII locale", false, true, false},
    };
    int described = 0;
    for (const char* name : {"xterm", "xterm-256color", "screen", "screen-256color", "tmux-256color", "vt100", "vt220",
                             "linux", "rxvt-unicode-256color", "putty-256color", "ansi"}) {
        const std::string term = name;
        if (!UseDescription(name)) {
            // Terminals without colour, or without a way to hide text, must be there.
            ASSERT_FALSE(term == "vt100" || term == "linux") << name << " is not described";
            continue;
        }
        ++described;
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(name) + ", " + look.what);
            TerminalCaps caps = CapabilitiesOfDescription(look.utf8, look.withColour);
            caps.padding = DescriptionPadding(38400);
            ASSERT_TRUE(CanShowPage(caps));
            const Defined defined = DefinedBy(caps);
            const std::string clear = DescriptionString("clear", caps.padding);
            RenderState carried;
            test::SmallTerminal carriedScreen(caps.autoMargins, caps.eatNewlineGlitch);
            carriedScreen.Feed(clear);
            for (size_t p = 0; p < pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p));
                const ProgramPage& page = pages[p];
                if (page.monochrome != look.monochrome && look.withColour) continue;  // another look's walk
                if (!look.withColour && !page.monochrome) continue;
                // Whole, on a cleared screen, and after the page before it.
                RenderState fresh;
                std::string whole;
                RenderChanges(caps, page.cells.data(), look.monochrome, fresh, whole);
                std::string changes;
                RenderChanges(caps, page.cells.data(), look.monochrome, carried, changes);
                for (const std::string* bytes : {&whole, &changes}) {
                    ASSERT_EQ(bytes->find("$<"), std::string::npos) << "padding sent as text";
                    for (const std::string& token : test::ControlTokens(*bytes)) {
                        ASSERT_TRUE(defined.Contains(token)) << "not in the description: " << Utf8FromCp437(token.substr(1));
                    }
                }
                test::SmallTerminal wholeScreen(caps.autoMargins, caps.eatNewlineGlitch);
                wholeScreen.Feed(clear + whole);
                ExpectShows(wholeScreen, caps, page, look.monochrome, look.withColour);
                carriedScreen.Feed(changes);
                ExpectShows(carriedScreen, caps, page, look.monochrome, look.withColour);
                if (HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GE(described, 8) << "the terminfo database lacks most descriptions (ncurses-term)";
}

// NO_COLOR: the program starts in the monochrome look and the registry keeps its colour
// setting.
TEST(NoColour, StartsInTheMonochromeLookAndLeavesTheRegistry) {
    test::Headless h;
    std::filesystem::copy(ZB_TEMPLATE_DIR, h.dir, std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
    const std::vector<uint8_t> registryBefore = h.ReadBytes("REGISTRY.BGT");
    platform.noColour = true;
    std::vector<bool> monochrome;
    h.atKeyWait = [&] { monochrome.push_back(platform.monochrome); };
    h.Press("x");
    h.Run([] { ProgramEntry(Tail()); });
    ASSERT_FALSE(h.pagesAtWaits.empty());
    EXPECT_NE(h.pagesAtWaits[0].find("2) Monochrome mode (NO_COLOR is set)."), std::string::npos) << h.pagesAtWaits[0];
    for (bool mono : monochrome) EXPECT_TRUE(mono);
    EXPECT_EQ(h.ReadBytes("REGISTRY.BGT"), registryBefore);
}

// A description that cannot place the cursor gets the plain message instead of the page.
TEST(TerminalMatrix, DumbGetsThePlainMessage) {
    if (!UseDescription("dumb")) GTEST_SKIP() << "no dumb description";
    EXPECT_FALSE(CanShowPage(CapabilitiesOfDescription(true, true)));
    const std::string message = UnusableTerminalMessage("dumb");
    EXPECT_NE(message.find("\"dumb\""), std::string::npos);
    EXPECT_EQ(message.find('\033'), std::string::npos);
}

}  // namespace
}  // namespace zb
