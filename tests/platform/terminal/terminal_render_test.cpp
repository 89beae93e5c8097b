#include "platform/terminal/terminal_render.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/small_terminal.h"

namespace zb {
namespace {

// xterm's descriptions of the capabilities the renderer uses.
TerminalCaps Xterm() {
    TerminalCaps caps;
    caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    caps.exitAttributes = "\x1b(B\x1b[m";
    caps.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    caps.bold = "\x1b[1m";
    caps.blink = "\x1b[5m";
    caps.reverse = "\x1b[7m";
    caps.underline = "\x1b[4m";
    caps.eraseCharacters = "\x1b[%p1%dX";
    caps.backColourErase = true;
    caps.autoMargins = true;
    caps.eatNewlineGlitch = true;
    caps.colours = 16;
    return caps;
}

// The cells need real spaces, because a zeroed page would hold character code 0 and not a blank.
RenderPage BlankPage(uint8_t attribute = 0x07) {
    RenderPage page{};
    for (size_t i = 0; i < page.size(); i += 2) {
        page[i] = ' ';
        page[i + 1] = attribute;
    }
    return page;
}

// There is no bounds check: text that passes the end of a row goes on in the next row, so callers
// keep it inside the page. Row 10, column 23 starts at byte (10 * 80 + 23) * 2 = 1646.
void Put(RenderPage& page, int row, int column, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t at = static_cast<size_t>(row * kRenderColumns + column + static_cast<int>(i)) * 2;
        page[at] = static_cast<uint8_t>(text[i]);
        page[at + 1] = attribute;
    }
}

// The colour look of a PC attribute on a sixteen-colour terminal.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An ASSERT here leaves only this function, so a caller that should stop must look at
// HasFatalFailure itself. Attribute 0x8E, for example, must show as blinking, background 0 and
// foreground kAnsi[6] + 8 = 11.
void ExpectScreenShows(const test::SmallTerminal& screen, const RenderPage& page, const std::string& where) {
    ASSERT_TRUE(screen.problems.empty()) << where << ": " << screen.problems.front();
    for (int i = 0; i < kRenderRows * kRenderColumns; ++i) {
        const uint8_t character = page[static_cast<size_t>(i) * 2];
        const uint8_t attribute = page[static_cast<size_t>(i) * 2 + 1];
        const test::TerminalCell& cell = screen.At(i / kRenderColumns, i % kRenderColumns);
        const int fg = attribute & 15;
        SCOPED_TRACE(where + " cell " + std::to_string(i / kRenderColumns + 1) + "," +
                     std::to_string(i % kRenderColumns + 1));
        ASSERT_EQ(cell.glyph, Cp437ToUnicode(character));
        ASSERT_EQ(cell.background, kAnsi[(attribute >> 4) & 7]);
        ASSERT_EQ(cell.blink, (attribute & 0x80) != 0);
        ASSERT_FALSE(cell.underline || cell.reverse || cell.bold || cell.invisible) << "colour needs no video attribute";
        // A blank shows no foreground, so the renderer may leave whatever foreground is in force;
        // demanding one would forbid that saving.
        if (character != ' ') {
            ASSERT_EQ(cell.foreground, kAnsi[fg & 7] + (fg >= 8 ? 8 : 0));
        }
    }
}

// One RenderState goes through three presents: a first one that has to draw the page, one with
// nothing changed, and one with two changed cells.
TEST(TerminalRender, OnlyChangedCellsAreSentAndNothingIsResetAtTheEnd) {
    const TerminalCaps caps = Xterm();
    RenderState state;
    RenderPage page = BlankPage();
    Put(page, 10, 22, "MENU", 0x1B);
    std::string out;
    RenderChanges(caps, page.data(), false, state, out);
    test::SmallTerminal screen;
    screen.Feed(out);
    ExpectScreenShows(screen, page, "first present");

    out.clear();
    RenderChanges(caps, page.data(), false, state, out);
    EXPECT_EQ(out, "") << "an unchanged page sends nothing";

    Put(page, 10, 23, "A", 0x1B);  // same look as the cell before it
    Put(page, 11, 0, "x", 0x1E);   // only the foreground differs from the look in force
    out.clear();
    RenderChanges(caps, page.data(), false, state, out);
    // The first present ended on cells of look 0x07, so the A needs both colours: 0x1B is
    // foreground 3 + 8, mapped to 14 and sent as 96, on background 44. The x keeps the blue
    // background, so 93 goes alone.
    EXPECT_EQ(out, "\x1b[11;24H\x1b[96;44mA\x1b[12;1H\x1b[93mx");
}

// The whole page has one look, which stays in force after the first present; that is why the
// expected bytes hold no colour sequence.
TEST(TerminalRender, ShortGapsAreRewrittenAndLongBlankRunsErased) {
    const TerminalCaps caps = Xterm();
    RenderState state;
    RenderPage page = BlankPage(0x1B);
    std::string out;
    RenderChanges(caps, page.data(), false, state, out);

    Put(page, 3, 10, "a", 0x1B);
    Put(page, 3, 12, "b", 0x1B);  // one unchanged cell between: written, not jumped
    out.clear();
    RenderChanges(caps, page.data(), false, state, out);
    // Rewriting the unchanged blank costs one byte, while a second cursor address, ESC [4;13H,
    // would cost seven.
    EXPECT_EQ(out, "\x1b[4;11Ha b");

    // Fills the row first so that the blanks put there next are real changes; the output of this
    // present is thrown away.
    Put(page, 5, 0, std::string(80, 'x'), 0x1B);
    out.clear();
    RenderChanges(caps, page.data(), false, state, out);
    Put(page, 5, 0, "y" + std::string(79, ' '), 0x1B);
    out.clear();
    RenderChanges(caps, page.data(), false, state, out);
    // Five bytes stand for 79 spaces. This relies on backColourErase: the erased cells take the
    // background in force, which here is already the blue the page wants.
    EXPECT_EQ(out, "\x1b[6;1Hy\x1b[79X") << "blanks to the end of a row are erased in one sequence";
}

TEST(TerminalRender, VideoAttributesAndTheMonochromeLook) {
    const TerminalCaps caps = Xterm();
    RenderState state;
    RenderPage page = BlankPage();
    Put(page, 0, 0, "u", 0x01);   // blue on black: underlined in monochrome
    Put(page, 0, 1, "R", 0x70);   // black on white: reverse video
    Put(page, 0, 2, "B", 0x0F);   // bright white: bold
    std::string out;
    RenderChanges(caps, page.data(), true, state, out);
    test::SmallTerminal screen;
    screen.Feed(out);
    // The reset's ESC (B is no SGR sequence, so it stays in front, while its ESC [m becomes the
    // leading 0 of the joined sequence. All three looks use colours 37 and 40; only the video
    // attribute tells them apart.
    EXPECT_NE(out.find("\x1b(B\x1b[0;4;37;40mu"), std::string::npos);
    EXPECT_NE(out.find("\x1b(B\x1b[0;7;37;40mR"), std::string::npos);
    EXPECT_NE(out.find("\x1b(B\x1b[0;1;37;40mB"), std::string::npos);
    // The page has no capital X of its own, so one in the output could only be the end of an erase
    // sequence.
    EXPECT_EQ(out.find("X"), std::string::npos) << "no erasing in monochrome: underlined blanks must show";

    out.clear();
    // The page is the same and only the monochrome flag changes, yet the cells must be drawn
    // again. ExpectScreenShows then also fails if an underline, reverse or bold is left over.
    RenderChanges(caps, page.data(), false, state, out);
    screen.Feed(out);
    ExpectScreenShows(screen, page, "back in colour");
}

// A cell whose colours hide it (a box taken away in black on black, blanks in the colour
// of their background) is sent as a blank in every look, so that a terminal without
// colours or without a way to hide text never prints it. Only its background shows.
TEST(TerminalRender, CellsHiddenByTheirColoursAreSentAsBlanks) {
    struct Case {
        uint8_t attribute;
        bool monochrome;
        int background;  // what the terminal shows: its colour, or -2 for reverse video
    };
    const Case cases[] = {
        {0x00, false, 0}, {0x33, false, 6}, {0x11, false, 4}, {0x77, false, 7}, {0x80, false, 0},
        {0x00, true, 0},  {0x33, true, 0},  {0x77, true, -2},
    };
    for (const Case& c : cases) {
        TerminalCaps caps = Xterm();
        RenderState state;
        RenderPage page = BlankPage();
        Put(page, 4, 33, "\xC9\xCD\xCD\xBB", c.attribute);
        std::string out;
        RenderChanges(caps, page.data(), c.monochrome, state, out);
        test::SmallTerminal screen;
        screen.Feed(out);
        for (int column = 33; column < 37; ++column) {
            const test::TerminalCell& cell = screen.At(4, column);
            SCOPED_TRACE(std::to_string(c.attribute) + (c.monochrome ? " monochrome" : " colour"));
            EXPECT_EQ(cell.glyph, U' ');
            EXPECT_FALSE(cell.blink || cell.underline || cell.bold);
            EXPECT_EQ(cell.reverse, c.background == -2);
            if (c.background >= 0 && !c.monochrome) {
                EXPECT_EQ(cell.background, c.background);
            }
        }
    }
    // Bright on the same colour is no hidden cell.
    RenderState state;
    RenderPage page = BlankPage();
    Put(page, 0, 0, "x", 0x19);
    std::string out;
    RenderChanges(Xterm(), page.data(), true, state, out);
    EXPECT_NE(out.find('x'), std::string::npos);
}

// Attribute changes go as one SGR where the description spells each capability as a
// plain SGR sequence, and as the separate capabilities where it does not.
TEST(TerminalRender, AttributeChangesJoinIntoOneSgrWhereTheDescriptionAllows) {
    struct Case {
        const char* what;
        std::string exitAttributes, underline, foreground;
        std::string expected;  // the bytes before the glyph
    };
    // A part that is not plain SGR splits the join at its place. With a trailing shift-in or ESC
    // (0 the reset stands alone and the rest is joined after it; with colons the reset and
    // underline join, then each colour goes separately.
    const Case cases[] = {
        {"xterm", "\x1b(B\x1b[m", "\x1b[4m", "\x1b[3%p1%dm", "\x1b(B\x1b[0;4;37;40m"},
        {"a reset that shifts in", "\x1b[m\x0f", "\x1b[4m", "\x1b[3%p1%dm", "\x1b[m\x0f\x1b[4;37;40m"},
        {"colours with colons", "\x1b[m", "\x1b[4m", "\x1b[38:5:%p1%dm", "\x1b[0;4m\x1b[38:5:7m\x1b[40m"},
        {"no plain reset", "\x1b[0m\x1b(0", "\x1b[4m", "\x1b[3%p1%dm", "\x1b[0m\x1b(0\x1b[4;37;40m"},
    };
    for (const Case& c : cases) {
        TerminalCaps caps = Xterm();
        caps.exitAttributes = c.exitAttributes;
        caps.underline = c.underline;
        caps.foreground = c.foreground;
        // The state is filled in by hand as if a blank monochrome page had just been shown. Only
        // one cell then differs, so the output is exactly one cursor move, the look and the glyph.
        RenderState state;
        state.valid = true;
        state.monochrome = true;
        state.shown = BlankPage();
        RenderPage page = BlankPage();
        Put(page, 0, 0, "u", 0x01);
        std::string out;
        RenderChanges(caps, page.data(), true, state, out);
        EXPECT_EQ(out, "\x1b[1;1H" + c.expected + "u") << c.what;
    }
}

// With automatic margins but without the newline glitch, a glyph in row 25, column 80 wraps at
// once and scrolls the screen up. The cell is left undrawn rather than lose the top row.
TEST(TerminalRender, TheLastCellIsLeftAloneWhereWritingItWouldScroll) {
    TerminalCaps caps = Xterm();
    caps.eatNewlineGlitch = false;
    RenderState state;
    RenderPage page = BlankPage();
    Put(page, 24, 79, "z", 0x07);
    std::string out;
    RenderChanges(caps, page.data(), false, state, out);
    EXPECT_EQ(out.find('z'), std::string::npos);
}

// Delays in a description are honoured the way tputs does, and never sent as text.
TEST(TerminalRender, DelaysArePaddedOrDroppedNeverPrinted) {
    // Each variant copies an earlier one and changes a single field, so the order of these lines
    // matters. padCharacter starts from noFlowControl and so does not take over the padding baud
    // rate of slowLine.
    Padding xon;  // flow control: delays need no pad characters
    xon.baudRate = 9600;
    Padding noFlowControl = xon;
    noFlowControl.flowControl = false;
    Padding slowLine = noFlowControl;
    slowLine.paddingBaudRate = 19200;
    Padding padCharacter = noFlowControl;
    padCharacter.padCharacter = '*';
    struct Case {
        std::string text;
        Padding padding;
        std::string expected;
    } cases[] = {
        {"\x1b[m\x0f$<2>", xon, "\x1b[m\x0f"},
        {"\x1b[H\x1b[J$<50>", xon, "\x1b[H\x1b[J"},
        {"\x1b[1m$<2>", noFlowControl, "\x1b[1m" + std::string(2, '\0')},  // 2 ms at 960 characters a second
        {"a$<10/>b", xon, "a" + std::string(10, '\0') + "b"},         // mandatory: even with flow control
        {"a$<1.5*>b", noFlowControl, "a" + std::string(2, '\0') + "b"},
        {"a$<5>b", slowLine, "ab"},                                   // below the padding baud rate
        {"a$<1>b", padCharacter, "a*b"},
        {"a$<>b$<x>c$<3", noFlowControl, "a$<>b$<x>c$<3"},            // no delays: text
        {"a$<5>b", Padding{}, "ab"},                                  // an unknown line speed: dropped
    };
    // Pad counts are rounded up at 960 characters a second: 10 ms is 9.6 and gives 10, 1.5 ms is
    // 1.44 and gives 2, 1 ms is 0.96 and gives 1.
    for (const Case& c : cases) EXPECT_EQ(ApplyPadding(c.text, c.padding), c.expected) << c.text;
    EXPECT_EQ(ExpandCapability("\x1b[%i%p1%d;%p2%dH$<5>", 2, 3), "\x1b[3;4H");
}

// Leaving puts back the user's own cursor shape: DECSCUSR 0 where the styles are
// DECSCUSR, not the steady block xterm's Se names.
TEST(TerminalRender, CursorStyleResetIsTheTerminalsOwnDefault) {
    EXPECT_EQ(CursorStyleReset("\x1b[1 q", "\x1b[2 q"), "\x1b[0 q");
    EXPECT_EQ(CursorStyleReset("\x1b[1 q", ""), "\x1b[0 q");
    EXPECT_EQ(CursorStyleReset("\x1b]50;CursorShape=1\x07", "\x1b]50;CursorShape=0\x07"), "\x1b]50;CursorShape=0\x07");
    EXPECT_EQ(CursorStyleReset("\x1b[1 q", "\x1b[?12l"), "\x1b[?12l") << "a reset of its own form";
    EXPECT_EQ(CursorStyleReset("", "\x1b[2 q"), "");
}

void ExpectLinesFitWithoutEscapes(const std::string& notice) {
    size_t start = 0;
    for (size_t end = notice.find("\r\n"); start < notice.size(); end = notice.find("\r\n", start)) {
        const size_t line = (end == std::string::npos ? notice.size() : end) - start;
        EXPECT_LT(line, 80u) << notice.substr(start, line);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    EXPECT_EQ(notice.find('\033'), std::string::npos);
}

// The notice of a small terminal fits 80 columns, tells the sizes, the key that asks the
// terminal to grow and how to resize by hand.
TEST(TerminalRender, EnlargeNoticeOffersTheKeyAndTheWaysByHand) {
    for (const std::string& notice : {EnlargeNotice(80, 24), EnlargeNotice(80, 24, true)}) {
        for (const char* part : {"80 x 25", "80 x 24", "tmux resize-window -x 80 -y 25", "Esc or Q"}) {
            EXPECT_NE(notice.find(part), std::string::npos) << part;
        }
        ExpectLinesFitWithoutEscapes(notice);
    }
    EXPECT_NE(EnlargeNotice(80, 24).find("Press R"), std::string::npos);
    EXPECT_NE(EnlargeNotice(80, 24, true).find("did not grow"), std::string::npos);
}


// Random edits, presented one after another, leave the terminal showing every page.
// A highlight moving up a menu: the row left behind is drawn first, in the frame's look
// already needed for the new row's border, so the colours change twice, not three times.
TEST(TerminalRender, AFewChangedRowsGoInTheOrderOfFewestBytes) {
    const TerminalCaps caps = Xterm();
    RenderState state;
    test::SmallTerminal screen;
    // Both rows keep their border in look 0x1B and only the text from column 24 on takes the
    // highlight 0x5E, so a highlighted row needs two looks.
    auto menu = [](int highlighted) {
        RenderPage page = BlankPage(0x1B);
        for (int row = 10; row <= 11; ++row) {
            Put(page, row, 22, row == highlighted ? "\xD7 " : "\xBA ", 0x1B);  // the border marks the row
            Put(page, row, 24, row == 10 ? " QUIT.   " : " SAVE.   ", row == highlighted ? 0x5E : 0x1B);
        }
        return page;
    };
    std::string out;
    // The second present ends in the highlight's look. For the third, drawing row 11 first needs
    // 0x1B once for all of it and for the border of row 10, then 0x5E: two changes. Row 10 first
    // would need 0x1B, 0x5E and 0x1B again.
    for (int highlighted : {10, 11, 10}) {  // down, then up: the highlight's look in force
        const RenderPage page = menu(highlighted);
        out.clear();
        RenderChanges(caps, page.data(), false, state, out);
        screen.Feed(out);
        ExpectScreenShows(screen, page, "highlight on row " + std::to_string(highlighted));
    }
    size_t colourChanges = 0;
    // Both looks have bright foregrounds, 96 and 93, so a colour change starts with ESC [9, while
    // the cursor moves to rows 11 and 12 start with ESC [1 and are not counted.
    for (size_t at = out.find("\x1b[9"); at != std::string::npos; at = out.find("\x1b[9", at + 1)) ++colourChanges;
    EXPECT_EQ(colourChanges, 2u) << out;
    EXPECT_LT(out.find("\x1b[12;"), out.find("\x1b[11;")) << "the row left behind first: " << out;
    const RenderPage page = menu(10);
    RenderState fresh;
    std::string whole;
    RenderChanges(caps, page.data(), false, fresh, whole);
    test::SmallTerminal redrawn;
    redrawn.Feed(whole);
    ExpectScreenShows(redrawn, page, "whole page");
}

TEST(TerminalRender, IncrementalPresentsDrawEveryPage) {
    const TerminalCaps caps = Xterm();
    // A fixed seed, with plain remainders instead of library distributions, gives the same edits
    // on every run, so a failing step number can be reproduced.
    std::mt19937 random(7);
    const std::vector<uint8_t> attributes{0x07, 0x1B, 0x1E, 0x5E, 0x70, 0x0F, 0x8E, 0x21};
    const std::string characters = std::string("  abcXYZ.:") + "\xBA\xCD\xC9\xBB";
    RenderState state;
    test::SmallTerminal screen;
    RenderPage page = BlankPage();
    for (int step = 0; step < 300; ++step) {
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const int row = static_cast<int>(random() % kRenderRows);
            const int column = static_cast<int>(random() % kRenderColumns);
            // The length is limited to what is left of the row, at least 1, so Put never runs into
            // the next row.
            const int length = 1 + static_cast<int>(random() % (kRenderColumns - column));
            const uint8_t attribute = attributes[random() % attributes.size()];
            std::string text;
            for (int i = 0; i < length; ++i) text += characters[random() % characters.size()];
            Put(page, row, column, text, attribute);
        }
        std::string out;
        RenderChanges(caps, page.data(), false, state, out);
        screen.Feed(out);
        ExpectScreenShows(screen, page, "step " + std::to_string(step));
        // Stops at the first wrong step; later ones build on the same state and screen and would
        // only repeat the failure.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace zb
