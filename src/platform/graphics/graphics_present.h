// Showing the graphics screen: encoders that turn the 640 x 200 framebuffer into what a
// terminal can show (two-colour sixel, the kitty graphics protocol and iTerm2 inline
// images with a PNG payload, braille dots with graphics text as real characters), the
// choice among them, and saving the screen as a PNG picture.
// The encoders are plain functions of a frame, so they run without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics_frame.h"
#include "platform/system/prints_folder.h"

namespace zb {

// True when this terminal can show the graphics screen in some way (always in
// headless mode); false only where neither a pixel protocol nor UTF-8 text is there.
bool GraphicsAvailable();

// Writes the graphics screen as a 640 x 480 PNG into PRINTS/<budget>-<yyyymmdd>-<hhmm>.png
// (with -2, -3, ... before the extension when that name is taken), atomically, named as
// printouts are (prints_folder.h; a budget file's ".BGT" left out, GRAPH for no name).
// Returns the path written, relative to the data directory, or why it could not be
// written (PRINTS a link or a file, a full disk).
PrintsFile SaveGraphicsPng(std::string_view budgetName);
// That picture's PNG bytes; empty when libpng fails.
std::vector<uint8_t> GraphicsPngBytes();

enum class GraphicsProtocol { None, Text, Sixel, Kitty, Iterm };

// The user's choice of protocol (--graphics); settled when the terminal starts.
void SetGraphicsChoice(GraphicsProtocol protocol);

// ---- Encoders ----

struct PixelSize {
    int width = kGraphicsWidth;
    int height = kGraphicsHeight;
};

// A sixel image of the frame (DCS ... ST) in two colours, black and white, painting
// every pixel so nothing of the page underneath shows through.
std::string EncodeSixel(const GraphicsFrame& frame, PixelSize size);

// A one-bit grey PNG of the frame, lit pixels white. Empty if libpng fails.
std::vector<uint8_t> EncodePng(const GraphicsFrame& frame, PixelSize size);

// The kitty graphics protocol: the PNG sent in chunks of at most 4096 base64
// characters, shown at its own pixel size from the cursor without moving it, image id
// 1, no replies. With tmuxPassthrough each escape sequence is wrapped for tmux.
std::string EncodeKitty(const GraphicsFrame& frame, PixelSize size, bool tmuxPassthrough);
std::string KittyDeleteImages(bool tmuxPassthrough);

// An iTerm2 inline image (OSC 1337 File=...) at its own pixel size that leaves the cursor where it is.
std::string EncodeIterm(const GraphicsFrame& frame, PixelSize size, bool tmuxPassthrough);

// The one-line notice over the braille text when a picture could not pass through tmux.
std::string PictureBlockedNotice();

// The braille-dot rendering of the 80 x 25 cells: each 8 x 8 cell becomes the 2 x 4
// dots of one braille character (a dot is lit when any pixel of its 4 x 2 block is),
// an empty cell a blank, and a cell showing graphics text that character itself.
char32_t BrailleCell(const GraphicsFrame& frame, int row, int column);  // 0-based
std::vector<std::string> EncodeBraille(const GraphicsFrame& frame);    // 25 rows of UTF-8

std::string Base64(const uint8_t* bytes, size_t count);
// Wraps an escape sequence so tmux hands it on to the terminal outside.
std::string WrapForTmux(std::string_view sequence);

// ---- Choosing the protocol ----

// Sixel, kitty and iTerm2 show pixels; braille text shows cells.
bool ShowsPixels(GraphicsProtocol protocol);

// "sixel", "kitty", "iterm" or "text" (any case); nothing for other names.
std::optional<GraphicsProtocol> GraphicsProtocolNamed(std::string_view name);

// What the program knows of its surroundings before it asks the terminal.
struct GraphicsSurroundings {
    std::optional<GraphicsProtocol> chosen;  // --graphics, else ZBUDGET_GRAPHICS
    std::string term;                        // TERM
    std::string termProgram;                 // TERM_PROGRAM
    std::string lcTerminal;                  // LC_TERMINAL
    bool insideTmux = false;                 // TMUX is set
    bool utf8 = true;                        // the locale speaks UTF-8
    // What tmux tells (tmux display-message) of its pane and of the terminal outside it.
    bool tmuxPassthrough = false;            // allow-passthrough: wrapped escapes get through
    std::string outerTerm;                   // the outside terminal's TERM
    std::string outerVersion;                // its XTVERSION text, e.g. "kitty(0.26.5)"
    std::string outerFeatures;               // tmux's features of it, e.g. "256,RGB,sixel"
};

// The question for tmux (arguments of `tmux display-message -p`), and its answer taken
// into the surroundings.
std::vector<std::string> TmuxQuestion();
void TakeTmuxAnswer(std::string_view answer, GraphicsSurroundings& surroundings);

// What the terminal answered to the start-up queries.
struct TerminalReplies {
    bool answered = false;       // the primary device attributes came back
    bool kittyGraphics = false;  // the kitty graphics query was answered OK
    bool sixel = false;          // the device attributes list attribute 4
    std::string version;         // XTVERSION's text, e.g. "iTerm2 3.5.0"
    int cellWidth = 0;           // cell size in pixels (CSI 16 t), 0 when not told
    int cellHeight = 0;
    int graphicsWidth = 0;       // the largest sixel picture (XTSMGRAPHICS), 0 when not told
    int graphicsHeight = 0;
    int cursorStyle = 0;         // the user's cursor shape (DECSCUSR 1-6, by DECRQSS), 0 when not told
};

// Adds what later replies told to what was known.
void MergeReplies(TerminalReplies& into, const TerminalReplies& more);

// The size a picture is sent at, for a cell area of `area` pixels: in each direction the
// largest whole multiple of the frame that fits, so that every frame pixel becomes a
// block of one size, or the room itself where the frame does not fit once. The picture
// stands at the top left. For sixel the room is the area above the last text row (which
// xterm leaves to text), within the terminal's largest graphics (`limit`, 0 where not
// told), so that the terminal cuts nothing.
PixelSize PictureSizeFor(GraphicsProtocol protocol, PixelSize area, PixelSize limit);

struct GraphicsChoice {
    GraphicsProtocol protocol = GraphicsProtocol::None;
    bool tmuxPassthrough = false;  // pixel escapes must be wrapped for tmux
    bool pictureBlocked = false;   // a picture was asked for that tmux would not let through
};

// The user's choice first (a picture inside tmux only where passthrough is allowed,
// braille text otherwise); inside tmux with passthrough the way the terminal outside
// offers, else braille text; then the terminal's answers, then TERM / TERM_PROGRAM /
// LC_TERMINAL; else braille text, which needs UTF-8.
GraphicsChoice ChooseGraphicsProtocol(const GraphicsSurroundings& surroundings,
                                      const TerminalReplies& replies);
// Whether the terminal's answers could change the choice (so the queries are worth sending).
bool TerminalRepliesMatter(const GraphicsSurroundings& surroundings);

// The queries sent as the screen is taken over: kitty graphics, XTVERSION, the cell
// size, the sixel graphics geometry, the cursor shape in force (so that it can be put
// back on leaving), and last the primary device attributes, which every terminal
// answers, so its reply is the last.
std::string TerminalQueries();

// Reads the replies out of what came back; `complete` tells whether the device
// attributes reply (the last) is among them. Bytes that belong to no reply (keys
// pressed meanwhile) are passed over.
TerminalReplies ParseTerminalReplies(std::string_view bytes, bool& complete);

// Whether `bytes` start with a whole reply to the queries (its length, and whether it is
// the last, the device attributes), with the start of one still coming, or with no reply.
struct ReplyAtStart {
    enum Kind { None, Partial, Whole } kind = None;
    size_t length = 0;
    bool last = false;
};
ReplyAtStart TerminalReplyAt(std::string_view bytes);

}  // namespace zb
