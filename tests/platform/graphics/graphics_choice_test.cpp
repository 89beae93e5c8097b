// How the way of showing graphics is chosen, and the start-up queries that help choose it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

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
        {"a chosen pixel way inside tmux is wrapped", P::Kitty, "tmux-256color", "", "", true, true, none, P::Kitty, true},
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
        EXPECT_EQ(complete, c.complete) << c.what;
        EXPECT_EQ(replies.answered, c.complete) << c.what;
        EXPECT_EQ(replies.kittyGraphics, c.kitty) << c.what;
        EXPECT_EQ(replies.sixel, c.sixel) << c.what;
        EXPECT_EQ(replies.version, c.version) << c.what;
        EXPECT_EQ(replies.cellWidth, c.cellWidth) << c.what;
        EXPECT_EQ(replies.cellHeight, c.cellHeight) << c.what;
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
        {"\033P>", K::Partial, 0, false},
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
    EXPECT_TRUE(queries.ends_with("\033[c"));
}

// A pseudo-terminal: the program's side (as a terminal) and the terminal's side.
struct Pty {
    int terminal = -1;  // what the terminal emulator holds
    int program = -1;   // what the program reads keys from
    Pty() {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return;
        program = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (program >= 0) close(program);
        if (terminal >= 0) close(terminal);
    }
    // What the terminal has received so far.
    std::string Received(int waitMs) const {
        std::string bytes;
        pollfd ready{terminal, POLLIN, 0};
        while (poll(&ready, 1, waitMs) > 0) {
            char buffer[256];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            waitMs = 20;
        }
        return bytes;
    }
    void Send(std::string_view bytes) const { ASSERT_EQ(write(terminal, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    bool ProgramHasInput() const {
        pollfd ready{program, POLLIN, 0};
        return poll(&ready, 1, 50) > 0;
    }
};

// A terminal that answers the queries, the last reply in two pieces, and a paste arriving
// with it: the replies are read, and nothing is left waiting to be read as keys.
TEST(TerminalQuery, AnswersAreReadAndNothingIsLeftAsKeys) {
    Pty pty;
    ASSERT_GE(pty.program, 0);
    termios before{};
    tcgetattr(pty.program, &before);
    std::string queries;
    std::thread emulator([&] {
        queries = pty.Received(2000);
        pty.Send("\033_Gi=31;OK\033\\\033P>|kitty(0.31)\033\\\033[6;20;10t\033[?62;");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.Send("4c" + std::string(1500, 'x'));  // the end of the attributes, and a paste meanwhile
    });
    const TerminalReplies replies = QueryTerminal(pty.program, pty.program, 1.0);
    emulator.join();
    EXPECT_EQ(queries, TerminalQueries()) << "the queries go out unechoed";
    EXPECT_TRUE(replies.answered);
    EXPECT_TRUE(replies.kittyGraphics);
    EXPECT_TRUE(replies.sixel);
    EXPECT_EQ(replies.version, "kitty(0.31)");
    EXPECT_EQ(replies.cellWidth, 10);
    EXPECT_FALSE(pty.ProgramHasInput());
    termios after{};
    tcgetattr(pty.program, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's modes are put back";
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

// A terminal that answers only part before the time runs out: the query gives up with
// what it knows and discards the part, so it never reaches the program as keys.
TEST(TerminalQuery, TimeOutDiscardsAPartialReply) {
    Pty pty;
    ASSERT_GE(pty.program, 0);
    std::thread emulator([&] {
        pty.Received(2000);
        pty.Send("\033P>|XTerm(390)\033\\\033[?64;1;");  // the attributes never end
    });
    const TerminalReplies replies = QueryTerminal(pty.program, pty.program, 0.2);
    emulator.join();
    EXPECT_FALSE(replies.answered);
    EXPECT_EQ(replies.version, "XTerm(390)");
    EXPECT_FALSE(pty.ProgramHasInput());
}

TEST(TerminalQuery, SilentTerminalTimesOut) {
    Pty pty;
    ASSERT_GE(pty.program, 0);
    const TerminalReplies replies = QueryTerminal(pty.program, pty.program, 0.1);
    EXPECT_FALSE(replies.answered);
    EXPECT_FALSE(replies.kittyGraphics || replies.sixel);
    EXPECT_EQ(pty.Received(100), TerminalQueries());
}

}  // namespace
}  // namespace zb
