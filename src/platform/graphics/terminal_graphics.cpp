#include "platform/graphics/terminal_graphics.h"

#include <curses.h>
#include <term.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"
#include "platform/system/subprocess.h"

namespace zb {

namespace {

constexpr auto kRepliesAwaited = std::chrono::milliseconds(200);  // at the first graph, from the queries
constexpr int kDefaultCellWidth = 8;  // when the terminal tells no cell size
constexpr int kDefaultCellHeight = 16;
constexpr int kLateReplyGapMs = 60;  // longest pause inside one reply
constexpr auto kLateRepliesFor = std::chrono::seconds(5);
constexpr double kTmuxAnswerSeconds = 1.0;

struct GraphicsPresentation {
    std::optional<GraphicsProtocol> option;  // --graphics
    bool utf8 = true;
    bool settled = false;  // the choice below is made
    GraphicsChoice choice{GraphicsProtocol::Text, false};
    TerminalReplies replies;  // what the terminal has answered so far
    bool shown = false;  // the picture is on the terminal now
    bool stale = true;   // the terminal's picture must be sent again whole
    // The queries went out and their last reply has not come: replies may still come,
    // until this time.
    bool repliesPossible = false;
    std::chrono::steady_clock::time_point queriesSent;
    std::chrono::steady_clock::time_point lateRepliesUntil;
    bool tmuxAsked = false;  // tmux told what it lets through (below)
    GraphicsSurroundings tmuxAnswer;
};
GraphicsPresentation presentation;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

GraphicsSurroundings Surroundings(bool utf8) {
    GraphicsSurroundings surroundings;
    surroundings.chosen = presentation.option ? presentation.option
                                              : GraphicsProtocolNamed(Environment("ZBUDGET_GRAPHICS"));
    surroundings.term = Environment("TERM");
    surroundings.termProgram = Environment("TERM_PROGRAM");
    surroundings.lcTerminal = Environment("LC_TERMINAL");
    surroundings.insideTmux = !Environment("TMUX").empty();
    surroundings.utf8 = utf8;
    return surroundings;
}

// Inside tmux, what tmux lets through and knows of the terminal outside it; asked once,
// when the first graph needs it.
void AskTmux(GraphicsSurroundings& surroundings) {
    if (!surroundings.insideTmux) return;
    if (!presentation.tmuxAsked) {
        std::vector<std::string> command{"tmux"};
        for (std::string& argument : TmuxQuestion()) command.push_back(std::move(argument));
        const CommandResult result = RunCommand(command, kTmuxAnswerSeconds);
        if (result.exitCode == 0) TakeTmuxAnswer(result.output, presentation.tmuxAnswer);
        presentation.tmuxAsked = true;
    }
    const GraphicsSurroundings& answer = presentation.tmuxAnswer;
    surroundings.tmuxPassthrough = answer.tmuxPassthrough;
    surroundings.outerTerm = answer.outerTerm;
    surroundings.outerVersion = answer.outerVersion;
    surroundings.outerFeatures = answer.outerFeatures;
}

bool WindowCellSize(int& width, int& height) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    width = size.ws_xpixel / size.ws_col;
    height = size.ws_ypixel / size.ws_row;
    return width > 0 && height > 0;
}

// The 80 x 25 cell area in the terminal's pixels.
PixelSize CellAreaSize() {
    int width = 0, height = 0;
    if (!WindowCellSize(width, height)) {
        width = presentation.replies.cellWidth > 0 ? presentation.replies.cellWidth : kDefaultCellWidth;
        height = presentation.replies.cellHeight > 0 ? presentation.replies.cellHeight : kDefaultCellHeight;
    }
    return {width * kScreenColumns, height * kScreenRows};
}

PixelSize PictureSize() {
    const TerminalReplies& replies = presentation.replies;
    return PictureSizeFor(presentation.choice.protocol, CellAreaSize(),
                          {replies.graphicsWidth, replies.graphicsHeight});
}

void WriteAll(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// The cursor is hidden before the picture; mlterm still leaves a hollow cursor box at
// the picture's top left after a picture in sixel display mode and the cursor restore,
// until the cursor is hidden once more. Sent to the terminal the program draws on (tmux
// keeps its own cursor state for the terminal outside).
std::string HiddenCursorAgain() {
    const char* hide = tigetstr("civis");
    if (hide == nullptr || hide == reinterpret_cast<const char*>(-1)) return {};
    return hide;
}

// The picture's escapes, drawn from the top left with the cursor kept where curses left
// it. Inside tmux every escape is wrapped, so that it reaches the terminal outside.
std::string PictureBytes() {
    const PixelSize size = PictureSize();
    const bool wrap = presentation.choice.tmuxPassthrough;
    auto outside = [wrap](const std::string& sequence) { return wrap ? WrapForTmux(sequence) : sequence; };
    std::string image;
    switch (presentation.choice.protocol) {
        case GraphicsProtocol::Sixel:
            // Sixel display mode: the image sits at the top left and never scrolls the screen.
            image = outside("\033[?80h" + EncodeSixel(graphicsFrame, size) + "\033[?80l");
            break;
        case GraphicsProtocol::Kitty:
            image = KittyDeleteImages(wrap) + EncodeKitty(graphicsFrame, size, wrap);
            break;
        case GraphicsProtocol::Iterm:
            image = EncodeIterm(graphicsFrame, size, wrap);
            break;
        default:
            break;
    }
    return outside("\0337\033[H") + image + outside("\0338") + HiddenCursorAgain();
}

bool EmptyRow(const GraphicsFrame& frame, int row) {
    for (int c = 0; c < kScreenColumns; ++c) {
        if (BrailleCell(frame, row, c) != U' ') return false;
    }
    return true;
}

void PresentBraille() {
    // Why there is no picture, where the graph leaves the top row empty.
    const std::string notice = presentation.choice.pictureBlocked && EmptyRow(graphicsFrame, 0)
                                   ? PictureBlockedNotice() : std::string();
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            const bool inNotice = r == 0 && c < static_cast<int>(notice.size());
            wchar_t glyph[2] = {inNotice ? static_cast<wchar_t>(notice[static_cast<size_t>(c)])
                                         : static_cast<wchar_t>(BrailleCell(graphicsFrame, r, c)),
                                0};
            cchar_t cell{};
            setcchar(&cell, glyph, inNotice ? A_REVERSE : A_NORMAL, 0, nullptr);
            mvadd_wch(r, c, &cell);
        }
    }
    curs_set(0);
    refresh();
}

}  // namespace

void SetGraphicsChoice(GraphicsProtocol protocol) { presentation.option = protocol; }

void ResetGraphicsPresentation() { presentation = GraphicsPresentation{}; }

void AskAboutGraphics(bool utf8) {
    presentation.utf8 = utf8;
    const GraphicsSurroundings surroundings = Surroundings(utf8);
    int width = 0, height = 0;
    const bool pixelsNeedCellSize = surroundings.chosen && ShowsPixels(*surroundings.chosen) &&
                                    !WindowCellSize(width, height);
    if (!TerminalRepliesMatter(surroundings) && !pixelsNeedCellSize) return;
    WriteAll(TerminalQueries());
    presentation.repliesPossible = true;
    presentation.queriesSent = std::chrono::steady_clock::now();
    presentation.lateRepliesUntil = presentation.queriesSent + kLateRepliesFor;
}

namespace {

// What curses gave while the choice waited for replies, to give back afterwards.
using TakenInput = std::vector<std::pair<int, wint_t>>;

// After an Esc from curses: reads on while the bytes can still be a reply. True when a
// whole reply was read and taken in; otherwise what was read is left in `taken`.
bool ReadReplyAfterEsc(TakenInput& taken) {
    std::string bytes = "\033";
    ReplyAtStart reply = TerminalReplyAt(bytes);
    timeout(kLateReplyGapMs);
    while (reply.kind == ReplyAtStart::Partial && bytes.size() < 512) {
        wint_t c = 0;
        const int kind = get_wch(&c);
        if (kind == ERR) break;
        taken.emplace_back(kind, c);
        if (kind == KEY_CODE_YES || c > 0x7F) return false;
        bytes += static_cast<char>(c);
        reply = TerminalReplyAt(bytes);
    }
    if (reply.kind != ReplyAtStart::Whole) return false;
    bool last = false;
    MergeReplies(presentation.replies, ParseTerminalReplies(bytes, last));
    if (reply.last) presentation.repliesPossible = false;
    return true;
}

void GiveBack(const TakenInput& taken) {
    // Curses gives back last what was pushed back first.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (it->first == KEY_CODE_YES) {
            ungetch(static_cast<int>(it->second));
        } else {
            unget_wch(static_cast<wchar_t>(it->second));
        }
    }
}

// The first graph needs the choice: the replies still missing are awaited until a short
// time after the queries went out (normally long past by now), keys meanwhile kept.
void SettleChoice() {
    if (presentation.settled) return;
    TakenInput kept;
    const auto deadline = presentation.queriesSent + kRepliesAwaited;
    while (presentation.repliesPossible) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        timeout(std::max(0, static_cast<int>(left.count())));
        wint_t c = 0;
        const int kind = get_wch(&c);
        if (kind == ERR) break;
        if (kind != KEY_CODE_YES && c == 0x1B) {
            TakenInput taken;
            if (ReadReplyAfterEsc(taken)) continue;
            kept.emplace_back(kind, c);
            kept.insert(kept.end(), taken.begin(), taken.end());
        } else {
            kept.emplace_back(kind, c);
        }
    }
    GiveBack(kept);
    GraphicsSurroundings surroundings = Surroundings(presentation.utf8);
    AskTmux(surroundings);
    presentation.choice = ChooseGraphicsProtocol(surroundings, presentation.replies);
    presentation.settled = true;
}

}  // namespace

bool GraphicsAvailable() {
    if (IsHeadless()) return true;
    SettleChoice();
    return presentation.choice.protocol != GraphicsProtocol::None;
}

void PresentGraphics() {
    SettleChoice();
    if (!ShowsPixels(presentation.choice.protocol)) {
        PresentBraille();
    } else if (presentation.stale || !presentation.shown || graphicsFrame.changed) {
        if (presentation.stale) {
            // Curses must believe the screen blank, so that it never writes over the picture.
            erase();
            clearok(curscr, TRUE);
            curs_set(0);
            refresh();
        }
        WriteAll(PictureBytes());
    }
    presentation.shown = true;
    presentation.stale = false;
    graphicsFrame.changed = false;
}

void HideGraphics() {
    if (!presentation.shown) return;
    if (presentation.choice.protocol == GraphicsProtocol::Kitty) {
        WriteAll(KittyDeleteImages(presentation.choice.tmuxPassthrough));
    }
    presentation.shown = false;
    presentation.stale = true;
    clearok(curscr, TRUE);  // sixel and iTerm2 pictures go when the page is painted whole
}

void GraphicsResized() { presentation.stale = true; }

int CursorStyleAtStart() { return presentation.replies.cursorStyle; }

bool TakeLateReply() {
    if (!presentation.repliesPossible) return false;
    if (std::chrono::steady_clock::now() > presentation.lateRepliesUntil) {
        presentation.repliesPossible = false;
        return false;
    }
    TakenInput taken;
    if (ReadReplyAfterEsc(taken)) return true;
    GiveBack(taken);
    return false;
}

}  // namespace zb
