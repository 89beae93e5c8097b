// How the way of showing graphics is chosen, and the start-up queries that help choose it.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics_present.h"

namespace zb {
namespace {

using P = GraphicsProtocol;

TEST(GraphicsChoice, Table) {
    TerminalReplies none;
    TerminalReplies kitty;
    kitty.answered = kitty.kittyGraphics = true;
    TerminalReplies sixel;
    sixel.answered = sixel.sixel = true;
    TerminalReplies iterm;
    iterm.answered = true;
    iterm.version = "iTerm2 3.5.0";
    TerminalReplies plainXterm;
    plainXterm.answered = true;
    plainXterm.version = "XTerm(379)";

    struct Case {
        const char* what;
        std::optional<P> chosen;
        const char* term;
        const char* termProgram;
        const char* lcTerminal;
        bool tmux;
        bool utf8;
        TerminalReplies replies;
        P protocol;
        bool passthrough;
    } cases[] = {
        {"the user's choice wins over the answers", P::Sixel, "xterm-kitty", "", "", false, true, kitty, P::Sixel, false},
        {"the user's text choice wins too", P::Text, "xterm-kitty", "", "", false, true, kitty, P::Text, false},
        {"a chosen pixel way inside tmux without passthrough: text", P::Kitty, "tmux-256color", "", "", true, true, none, P::Text, false},
        {"a chosen text way needs UTF-8", P::Text, "xterm", "", "", false, false, none, P::None, false},
        {"inside tmux: text, whatever tmux answers", std::nullopt, "tmux-256color", "", "", true, true, sixel, P::Text, false},
        {"inside tmux without UTF-8: nothing", std::nullopt, "screen", "", "", true, false, none, P::None, false},
        {"kitty's answer", std::nullopt, "xterm-256color", "", "", false, true, kitty, P::Kitty, false},
        {"an iTerm2 version", std::nullopt, "xterm-256color", "", "", false, true, iterm, P::Iterm, false},
        {"attribute 4: sixel", std::nullopt, "xterm", "", "", false, true, sixel, P::Sixel, false},
        {"the answers come before the environment", std::nullopt, "xterm-kitty", "", "", false, true, sixel, P::Sixel, false},
        {"no answers: TERM says kitty", std::nullopt, "xterm-kitty", "", "", false, true, none, P::Kitty, false},
        {"no answers: TERM_PROGRAM says iTerm2", std::nullopt, "xterm-256color", "iTerm.app", "", false, true, none, P::Iterm, false},
        {"no answers: LC_TERMINAL says iTerm2", std::nullopt, "xterm-256color", "", "iTerm2", false, true, plainXterm, P::Iterm, false},
        {"an ordinary xterm: text", std::nullopt, "xterm-256color", "", "", false, true, plainXterm, P::Text, false},
        {"no pixels and no UTF-8: nothing", std::nullopt, "vt100", "", "", false, false, plainXterm, P::None, false},
        {"no UTF-8 but sixel: sixel", std::nullopt, "vt340", "", "", false, false, sixel, P::Sixel, false},
    };
    for (const Case& c : cases) {
        GraphicsSurroundings surroundings;
        surroundings.chosen = c.chosen;
        surroundings.term = c.term;
        surroundings.termProgram = c.termProgram;
        surroundings.lcTerminal = c.lcTerminal;
        surroundings.insideTmux = c.tmux;
        surroundings.utf8 = c.utf8;
        const GraphicsChoice choice = ChooseGraphicsProtocol(surroundings, c.replies);
        EXPECT_EQ(choice.protocol, c.protocol) << c.what;
        EXPECT_EQ(choice.tmuxPassthrough, c.passthrough) << c.what;
        EXPECT_EQ(TerminalRepliesMatter(surroundings), !c.chosen && !c.tmux) << c.what;
    }
}

// Inside tmux, what tmux answers decides: a picture only where passthrough is allowed,
// in the way the terminal outside offers (or the one chosen); braille text otherwise,
// with the notice where a picture was asked for.
TEST(GraphicsChoice, InsideTmuxByWhatTmuxAnswers) {
    struct Case {
        const char* what;
        std::optional<P> chosen;
        const char* answer;  // tmux display-message's output
        P protocol;
        bool passthrough, blocked;
    } cases[] = {
        {"sixel chosen, passthrough off", P::Sixel, "0\nxterm-256color\nXTerm(379)\n256,sixel\n", P::Text, false, true},
        {"sixel chosen, passthrough on", P::Sixel, "1\nxterm-256color\nXTerm(379)\n256\n", P::Sixel, true, false},
        {"tmux 3.4 spells it on", P::Kitty, "on\n\n\n\n", P::Kitty, true, false},
        {"tmux could not be asked", P::Sixel, "", P::Text, false, true},
        {"outside: kitty by its TERM", std::nullopt, "1\nxterm-kitty\n\n256,RGB\n", P::Kitty, true, false},
        {"outside: kitty by its version", std::nullopt, "all\nxterm-256color\nkitty(0.26.5)\n\n", P::Kitty, true, false},
        {"outside: iTerm2", std::nullopt, "1\nxterm-256color\niTerm2 3.5.0\n\n", P::Iterm, true, false},
        {"outside: sixel among the features", std::nullopt, "1\nxterm\nXTerm(379)\n256,RGB,sixel,title\n", P::Sixel, true, false},
        {"outside: no pixels", std::nullopt, "1\nxterm\nXTerm(379)\n256,sixelish\n", P::Text, false, false},
        {"outside offers sixel, passthrough off", std::nullopt, "0\nxterm\nXTerm(379)\nsixel\n", P::Text, false, false},
    };
    for (const Case& c : cases) {
        GraphicsSurroundings surroundings;
        surroundings.chosen = c.chosen;
        surroundings.term = "tmux-256color";
        surroundings.insideTmux = true;
        TakeTmuxAnswer(c.answer, surroundings);
        const GraphicsChoice choice = ChooseGraphicsProtocol(surroundings, TerminalReplies{});
        EXPECT_EQ(choice.protocol, c.protocol) << c.what;
        EXPECT_EQ(choice.tmuxPassthrough, c.passthrough) << c.what;
        EXPECT_EQ(choice.pictureBlocked, c.blocked) << c.what;
    }
    EXPECT_LE(PictureBlockedNotice().size(), 80u);
}

TEST(GraphicsChoice, ProtocolNames) {
    EXPECT_EQ(GraphicsProtocolNamed("sixel"), P::Sixel);
    EXPECT_EQ(GraphicsProtocolNamed("Kitty"), P::Kitty);
    EXPECT_EQ(GraphicsProtocolNamed("ITERM"), P::Iterm);
    EXPECT_EQ(GraphicsProtocolNamed("text"), P::Text);
    for (const char* wrong : {"", "none", "braille", "sixels"}) EXPECT_FALSE(GraphicsProtocolNamed(wrong)) << wrong;
}

TEST(TerminalReplies, CannedAnswers) {
    struct Case {
        const char* what;
        std::string bytes;
        bool complete, kitty, sixel;
        const char* version;
        int cellWidth, cellHeight;
    } cases[] = {
        {"kitty", "\033_Gi=31;OK\033\\\033P>|kitty(0.31.0)\033\\\033[6;20;10t\033[?62;c", true, true, false,
         "kitty(0.31.0)", 10, 20},
        {"xterm with sixel", "\033P>|XTerm(390)\033\\\033[6;17;9t\033[?64;1;2;4;6;9;15;18;21;22c", true, false, true,
         "XTerm(390)", 9, 17},
        {"a VT100: class 1, attribute 2", "\033[?1;2c", true, false, false, "", 0, 0},
        {"class 4 alone is no sixel", "\033[?4c", true, false, false, "", 0, 0},
        {"kitty's refusal", "\033_Gi=31;ENOTSUPPORTED:no\033\\\033[?62;22c", true, false, false, "", 0, 0},
        {"a version ended by BEL", "\033P>|WezTerm 2024\a\033[?65;4c", true, false, true, "WezTerm 2024", 0, 0},
        {"keys pressed among the replies", "ab\033[Aq\033[?62;4c", true, false, true, "", 0, 0},
        {"nothing yet", "", false, false, false, "", 0, 0},
        {"cut off inside the version", "\033_Gi=31;OK\033\\\033P>|XTer", false, true, false, "", 0, 0},
        {"cut off inside the attributes", "\033[?62;4", false, false, false, "", 0, 0},
        {"a cell size of zero is none", "\033[6;0;0t\033[?62c", true, false, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        bool complete = !c.complete;
        const TerminalReplies replies = ParseTerminalReplies(c.bytes, complete);
        EXPECT_EQ(replies.cursorStyle, 0) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
        EXPECT_EQ(replies.answered, c.complete) << c.what;
        EXPECT_EQ(replies.kittyGraphics, c.kitty) << c.what;
        EXPECT_EQ(replies.sixel, c.sixel) << c.what;
        EXPECT_EQ(replies.version, c.version) << c.what;
        EXPECT_EQ(replies.cellWidth, c.cellWidth) << c.what;
        EXPECT_EQ(replies.cellHeight, c.cellHeight) << c.what;
    }
}

// The cursor shape in force, told by DECRQSS: a valid answer with a known style only.
TEST(TerminalReplies, CursorStyleInForce) {
    const std::pair<std::string, int> cases[] = {
        {"\033P1$r4 q\033\\\033[?62c", 4}, {"\033P1$r2 q\033\\", 2}, {"\033P0$r\033\\", 0},
        {"\033P1$r9 q\033\\", 0},        {"\033P1$r0;1m\033\\", 0},
    };
    for (const auto& [bytes, style] : cases) {
        bool complete = false;
        EXPECT_EQ(ParseTerminalReplies(bytes, complete).cursorStyle, style) << bytes.substr(1);
    }
}

// A reply that comes after the wait is told from keys as it arrives, byte by byte.
TEST(TerminalReplies, ReplyAtTheStartOfWhatArrives) {
    using K = ReplyAtStart::Kind;
    struct Case {
        std::string bytes;  // what has arrived
        K kind;
        size_t length;      // of the whole reply at the start
        bool last;
    };
    const std::string da1 = "\033[?62;4c", cell = "\033[6;20;10t", kitty = "\033_Gi=31;OK\033\\",
                      version = "\033P>|XTerm(390)\033\\";
    const Case cases[] = {
        {"\033", K::Partial, 0, false},
        {"\033[", K::Partial, 0, false},
        {"\033[?62;4", K::Partial, 0, false},
        {da1, K::Whole, da1.size(), true},
        {"\033[?1;2cab", K::Whole, 7, true},
        {cell, K::Whole, cell.size(), false},
        {"\033_Gi=31;OK", K::Partial, 0, false},
        {"\033_Gi=31;OK\033", K::Partial, 0, false},
        {kitty + "x", K::Whole, kitty.size(), false},
        {version, K::Whole, version.size(), false},
        {"\033P1$r2 q\033\\", K::Whole, 10, false},
        {"\033P0$r\033\\", K::Whole, 7, false},
        {"\033P1$r2 ", K::Partial, 0, false},
        {"\033P>", K::Partial, 0, false},
        {"\033[?2;0;800;480S", K::Whole, 15, false},
        {"\033[?2;3;0S", K::Whole, 9, false},
        // Keys: Esc alone then a letter, cursor and page keys, Alt-letters.
        {"\033x", K::None, 0, false},
        {"\033[A", K::None, 0, false},
        {"\033[6~", K::None, 0, false},
        {"\033[6;5~", K::None, 0, false},
        {"\033OP", K::None, 0, false},
        {"\033_x", K::None, 0, false},
        {"\033Pq", K::None, 0, false},
        {"\033[?62;\r", K::None, 0, false},
        {"a", K::None, 0, false},
    };
    for (const Case& c : cases) {
        const ReplyAtStart reply = TerminalReplyAt(c.bytes);
        EXPECT_EQ(reply.kind, c.kind) << c.bytes.substr(1);
        EXPECT_EQ(reply.length, c.length) << c.bytes.substr(1);
        EXPECT_EQ(reply.last, c.last) << c.bytes.substr(1);
    }
}

TEST(TerminalReplies, QueriesEndWithTheAttributesEveryTerminalAnswers) {
    const std::string queries = TerminalQueries();
    EXPECT_NE(queries.find("\033_G"), std::string::npos);
    EXPECT_NE(queries.find("\033[>0q"), std::string::npos);
    EXPECT_NE(queries.find("\033[16t"), std::string::npos);
    EXPECT_NE(queries.find("\033[?2;1;0S"), std::string::npos);
    EXPECT_NE(queries.find("\033P$q q\033\\"), std::string::npos);
    EXPECT_TRUE(queries.ends_with("\033[c"));
}

// The sixel geometry is kept only from a reply that says it succeeded; later replies add
// to what earlier ones told.
TEST(TerminalReplies, GraphicsGeometryAndMerging) {
    bool complete = false;
    TerminalReplies known = ParseTerminalReplies("\033[?2;0;800;480S", complete);
    EXPECT_EQ(known.graphicsWidth, 800);
    EXPECT_EQ(known.graphicsHeight, 480);
    EXPECT_EQ(ParseTerminalReplies("\033[?2;3;0S", complete).graphicsWidth, 0) << "a refusal tells no size";
    EXPECT_EQ(ParseTerminalReplies("\033[?1;0;256S", complete).graphicsWidth, 0) << "colour registers are no size";
    MergeReplies(known, ParseTerminalReplies("\033[6;20;10t", complete));
    MergeReplies(known, ParseTerminalReplies("\033[?64;4c", complete));
    EXPECT_EQ(known.graphicsWidth, 800);
    EXPECT_EQ(known.cellWidth, 10);
    EXPECT_TRUE(known.answered && known.sixel);
}

}  // namespace
}  // namespace zb
