#include "platform/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <langinfo.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>

#include "platform/cp437.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/system/interrupted.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal_render.h"
#include "platform/platform.h"
#include "platform/graphics/terminal_graphics.h"
#include "platform/system/signals.h"

namespace zb {

namespace {

// ncurses owns the terminal's modes and the keyboard; the page is drawn by our own
// renderer (terminal_render.h), which knows the page cell by cell and so sends only
// what changed. ncurses' own screen is never touched after the start, so it never
// draws over the page.
struct TerminalState {
    bool active = false;
    bool utf8 = false;
    int cursorStyle = -1;         // the last DECSCUSR style sent
    int cursorShown = -1;         // the visibility last sent; -1 unknown
    bool cursesDrawing = false;   // curses drew the graphics screen last, and knows what it shows
    TerminalCaps caps;
    std::string clearScreen, cursorInvisible, cursorNormal;
    std::string cursorStyleTemplate, cursorStyleReset;  // Ss and Se, where the description has them
    RenderState render;
    bool enlargeNoticeShown = false;  // since the last resize
    // R was pressed on the notice and no resize has come since, until the deadline;
    // after it the notice says the terminal did not grow.
    bool growAsked = false;
    bool growRefused = false;
    std::chrono::steady_clock::time_point growAnswerBy;
    bool leaveAsked = false;  // Esc or Q on the notice
};
TerminalState terminal;

// Sends bytes to the terminal; a terminal that has gone away takes nothing more.
void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            RetryInterrupted([&] { return ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done); });
        if (wrote <= 0) return;
        done += static_cast<size_t>(wrote);
    }
}

void RestoreTerminal() {
    if (!terminal.active) return;
    terminal.active = false;
    HideGraphics();
    std::string out = terminal.caps.exitAttributes + terminal.cursorNormal;
    if (terminal.cursorStyle >= 0) {
        // The shape the user had, where the terminal told it, else its own default.
        const int before = CursorStyleAtStart();
        out += before > 0 ? ExpandCapability(terminal.cursorStyleTemplate, before, 0, terminal.caps.padding)
                          : terminal.cursorStyleReset;
    }
    Send(out);
    curs_set(1);
    endwin();
}

extern "C" void OnFatalSignal(int signalNumber) {
    RestoreTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// The ending signals are noted (signals.h) and acted on at the key wait; the others end
// the program at once with the terminal restored.
void InstallSignalHandlers() {
    InstallEndingSignalHandlers();
    SetInsistingSignalAction(OnFatalSignal);
    for (int s : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(s, &action, nullptr);
    }
}

void ChooseLocale() {
    std::setlocale(LC_ALL, "");
    bool unconfigured = !std::getenv("LC_ALL") && !std::getenv("LC_CTYPE") && !std::getenv("LANG");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && unconfigured) {
        // Nothing says what the terminal speaks; today's terminals speak UTF-8.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    terminal.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Reads what the renderer needs from the terminal's description.
void ReadCapabilities() {
    terminal.caps = CapabilitiesOfDescription(terminal.utf8, !platform.noColour);
    platform.terminalColours = terminal.caps.colours;
    terminal.caps.padding = DescriptionPadding(baudrate());
    const Padding& padding = terminal.caps.padding;
    terminal.clearScreen = DescriptionString("clear", padding);
    terminal.cursorInvisible = DescriptionString("civis", padding);
    terminal.cursorNormal = DescriptionString("cnorm", padding);
    terminal.cursorStyleTemplate = DescriptionString("Ss", {});
    terminal.cursorStyleReset = CursorStyleReset(ExpandCapability(terminal.cursorStyleTemplate, 1, 0, padding),
                                                 DescriptionString("Se", padding));
}

bool LargeEnough() { return LINES >= kScreenRows && COLS >= kScreenColumns; }

// The terminal shows something other than the page from here on: the next present
// clears it and draws every cell.
void ForgetShownPage() {
    terminal.cursesDrawing = false;
    terminal.render.valid = false;
    terminal.render.attribute = -1;
    terminal.render.row = terminal.render.column = -1;
}

void ShowEnlargeNotice() {
    if (terminal.enlargeNoticeShown) return;
    ForgetShownPage();
    terminal.enlargeNoticeShown = true;
    Send(terminal.caps.exitAttributes + terminal.clearScreen + EnlargeNotice(COLS, LINES, terminal.growRefused));
}

// How long a terminal that honours the request takes at most to resize.
constexpr auto kGrowAnswerTime = std::chrono::milliseconds(1000);

// The user asked for the terminal to grow: rows and columns each at least the page's,
// never fewer than it has (xterm-like terminals honour this where window operations
// are allowed; the resize then arrives as any other).
void AskToGrow() {
    Send("\033[8;" + std::to_string(std::max(LINES, kScreenRows)) + ";" +
         std::to_string(std::max(COLS, kScreenColumns)) + "t");
    terminal.growAsked = true;
    terminal.growAnswerBy = std::chrono::steady_clock::now() + kGrowAnswerTime;
}

// Milliseconds the key wait may sleep: until the terminal's answer to R is due, or
// without limit.
int KeyWaitLimit() {
    if (!terminal.growAsked) return -1;
    const auto left = terminal.growAnswerBy - std::chrono::steady_clock::now();
    return std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
}

// No resize came in time: the notice says so, and how to grow the window by hand.
void NoteGrowAnswer() {
    if (!terminal.growAsked || std::chrono::steady_clock::now() < terminal.growAnswerBy) return;
    terminal.growAsked = false;
    if (LargeEnough()) return;
    terminal.growRefused = true;
    terminal.enlargeNoticeShown = false;
}

// A terminal description without cursor addressing (dumb, a printing terminal) cannot
// show the page: the plain message, before curses takes the terminal.
void RefuseTerminalThatCannotShowThePage() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || !UseDescriptionNamed(term)) return;  // initscr tells what is wrong
    const bool usable = CanShowPage(CapabilitiesOfDescription(terminal.utf8, false));
    del_curterm(cur_term);
    cur_term = nullptr;
    if (usable) return;
    std::fputs(UnusableTerminalMessage(term).c_str(), stderr);
    std::exit(1);
}

void AddCursorStyle(std::string& out) {
    // A PC cursor is one scan line of the cell; the nearest modern shapes are a
    // blinking block for the upper lines and a blinking underline for the lower ones.
    int style = platform.cursorStartLine <= 7 ? 1 : 3;
    if (style == terminal.cursorStyle || terminal.cursorStyleTemplate.empty()) return;
    terminal.cursorStyle = style;
    out += ExpandCapability(terminal.cursorStyleTemplate, style, 0, terminal.caps.padding);
}

void AddCursorVisibility(bool visible, std::string& out) {
    if (terminal.cursorShown == (visible ? 1 : 0)) return;
    terminal.cursorShown = visible ? 1 : 0;
    out += visible ? terminal.cursorNormal : terminal.cursorInvisible;
}

// The PC key text of one ncurses key; empty for keys the program has no use for.
std::string DecodeFunctionKey(wint_t key) {
    if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10))) {
        return ExtendedKey(scan::kF1 + static_cast<int>(key - KEY_F(1)));
    }
    switch (key) {
        case KEY_HOME: case KEY_FIND: case KEY_A1: return ExtendedKey(scan::kHome);
        case KEY_UP: return ExtendedKey(scan::kUp);
        case KEY_PPAGE: case KEY_A3: return ExtendedKey(scan::kPgUp);
        case KEY_LEFT: return ExtendedKey(scan::kLeft);
        case KEY_RIGHT: return ExtendedKey(scan::kRight);
        case KEY_END: case KEY_SELECT: case KEY_C1: return ExtendedKey(scan::kEnd);
        case KEY_DOWN: return ExtendedKey(scan::kDown);
        case KEY_NPAGE: case KEY_C3: return ExtendedKey(scan::kPgDn);
        case KEY_IC: return ExtendedKey(scan::kIns);
        case KEY_DC: return ExtendedKey(scan::kDel);
        case KEY_BTAB: return ExtendedKey(scan::kShiftTab);
        case KEY_BACKSPACE: return kBackspaceKey;
        case KEY_ENTER: return kEnterKey;
        default: return {};
    }
}

std::string DecodeCharacter(wint_t key) {
    if (key == '\n' || key == '\r') return kEnterKey;
    if (key == 127) return kBackspaceKey;
    if (key < 32) return std::string(1, static_cast<char>(key));
    int byte = UnicodeToCp437(static_cast<char32_t>(key));
    if (byte <= 0) return {};
    return std::string(1, static_cast<char>(byte));
}

// Reads one key that is ready, without waiting. Returns empty when no usable key came.
std::string ReadReadyKey(bool& gotSomething) {
    timeout(0);
    wint_t key = 0;
    int kind = get_wch(&key);
    gotSomething = kind != ERR;
    if (kind == ERR) return {};
    if (kind == KEY_CODE_YES) {
        if (key == KEY_RESIZE) {
            untouchwin(stdscr);  // ncurses' own (blank) screen must not be drawn over the page
            ForgetShownPage();
            terminal.enlargeNoticeShown = false;
            terminal.growAsked = terminal.growRefused = false;
            GraphicsResized();
            TerminalPresent();
            return {};
        }
        return DecodeFunctionKey(key);
    }
    if (key == key::kEsc && TakeLateReply()) return {};
    return DecodeCharacter(key);
}

// Terminals and multiplexers do not all send the sequences their terminal type
// describes (an xterm type inside a multiplexer sends ESC [ 1 ~ for Home); without
// these, such a key would arrive as Esc followed by stray characters.
void DefineOtherKeySequences() {
    struct Sequence {
        const char* text;
        int key;
    };
    static const Sequence kSequences[] = {
        {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME},  {"\033OH", KEY_HOME},
        {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},   {"\033OF", KEY_END},
        {"\033[A", KEY_UP},    {"\033OA", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
        {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT}, {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},
        {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[2~", KEY_IC}, {"\033[3~", KEY_DC},
        {"\033OP", KEY_F(1)},  {"\033OQ", KEY_F(2)},  {"\033OR", KEY_F(3)},  {"\033OS", KEY_F(4)},
        {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
        {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
        {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
    };
    for (const Sequence& sequence : kSequences) {
        // A sequence the terminal type already names keeps its own meaning.
        if (key_defined(sequence.text) == 0) define_key(sequence.text, sequence.key);
    }
}

}  // namespace

void StartTerminal() {
    if (terminal.active) return;
    ChooseLocale();
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("zbudget must be run in a terminal.\n", stderr);
        std::exit(1);
    }
    const char* noColour = std::getenv("NO_COLOR");
    platform.noColour = noColour != nullptr && noColour[0] != '\0';
    RefuseTerminalThatCannotShowThePage();
    set_escdelay(25);  // Esc is a key of its own everywhere in the program
    if (!initscr()) {
        std::fputs("zbudget cannot use this terminal.\n", stderr);
        std::exit(1);
    }
    terminal.active = true;
    std::atexit(RestoreTerminal);
    InstallSignalHandlers();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    DefineOtherKeySequences();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, TRUE);
    if (has_colors() && !platform.noColour) start_color();
    ReadCapabilities();
    // Echo is off: the replies come in as input while the program starts, and the way of
    // showing graphics is settled from them when the first graph needs it.
    AskAboutGraphics(terminal.utf8);
    refresh();  // ncurses clears the screen once; from here on the renderer draws
    ForgetShownPage();
    platform.mode = PlatformMode::Terminal;
}

void StopTerminal() {
    RestoreTerminal();
    platform.mode = PlatformMode::Headless;
}

void ResetTerminalRecord() {
    if (!terminal.active) terminal = TerminalState{};
}

void TerminalPresent() {
    if (!terminal.active) return;
    if (!LargeEnough()) {
        HideGraphics();
        ShowEnlargeNotice();
        return;
    }
    if (graphicsFrame.active) {
        // Curses draws the graphics screen (or its braille) from plain attributes, and
        // the page is drawn whole when graphics ends.
        if (!terminal.cursesDrawing) {
            // Curses does not know what the terminal shows, nor where our renderer left
            // the cursor; it clears from where it last put the cursor itself, which may
            // be home. From home every move curses makes towards home is right.
            std::string out = terminal.caps.exitAttributes;
            terminal.render.row = terminal.render.column = -1;
            RenderCursorTo(terminal.caps, 0, 0, terminal.render, out);
            Send(out);
            clearok(curscr, TRUE);
        }
        ForgetShownPage();
        terminal.cursesDrawing = true;
        terminal.cursorShown = -1;  // curses hides the cursor for the picture
        PresentGraphics();
        return;
    }
    HideGraphics();
    terminal.cursesDrawing = false;
    std::string out;
    if (!terminal.render.valid) {
        out += terminal.caps.exitAttributes + terminal.clearScreen;
        terminal.render.row = terminal.render.column = 0;
    }
    RenderChanges(terminal.caps, platform.page.data(), platform.monochrome, terminal.render, out);
    if (platform.cursorVisible) {
        AddCursorStyle(out);
        RenderCursorTo(terminal.caps, platform.row - 1, platform.column - 1, terminal.render, out);
    }
    AddCursorVisibility(platform.cursorVisible, out);
    if (!out.empty()) Send(out);
}

std::string TerminalPollKey() {
    if (!terminal.active) return {};
    for (;;) {
        bool got = false;
        std::string key = ReadReadyKey(got);
        if (!got) return {};
        if (key.empty()) continue;
        if (LargeEnough()) return key;
        if (key == "r" || key == "R") AskToGrow();
        // Acted on at the key wait, where the program can end cleanly.
        if (key == "q" || key == "Q" || key == kEscKey) terminal.leaveAsked = true;
    }
}

bool TerminalLeaveAsked() { return terminal.leaveAsked; }

std::string TerminalWaitKey(int& endingSignal) {
    // Input that polls ready but yields no key this many times over is a terminal
    // that has gone away.
    constexpr int kEmptyReadsOfAGoneTerminal = 1000;
    int emptyReads = 0;
    for (;;) {
        endingSignal = PendingEndingSignal();
        if (endingSignal != 0) return {};
        NoteGrowAnswer();
        TerminalPresent();
        // Keys ncurses has read already do not make the descriptor ready again.
        if (std::string key = TerminalPollKey(); !key.empty()) return key;
        if (terminal.leaveAsked) return {};
        const int signalled = EndingSignalDescriptor();
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalled, POLLIN, 0}};
        if (poll(waits, signalled >= 0 ? 2 : 1, KeyWaitLimit()) <= 0) continue;  // a signal or the answer due
        if (waits[1].revents != 0) DrainEndingSignalDescriptor();
        const bool gone = (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
                          ((waits[0].revents & POLLIN) != 0 && ++emptyReads > kEmptyReadsOfAGoneTerminal);
        if (gone) {
            endingSignal = SIGHUP;
            return {};
        }
    }
}

int TerminalPendingSignal() { return PendingEndingSignal(); }

void TerminalBell() {
    if (terminal.active) beep();
}

}  // namespace zb
