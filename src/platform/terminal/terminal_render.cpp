#include "platform/terminal/terminal_render.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace zb {

namespace {

// PC colour order (blue, green, cyan, red, ...) differs from the ANSI order.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How a cell looks on this terminal: colours (-1: none sent) and the video attributes.
struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false, blink = false, reverse = false, underline = false;
    bool SameVideo(const Look& o) const {
        return bold == o.bold && blink == o.blink && reverse == o.reverse && underline == o.underline;
    }
    bool operator==(const Look& o) const {
        return SameVideo(o) && foreground == o.foreground && background == o.background;
    }
};

// A monochrome display shows underline, brightness and reverse video; a colour one the
// sixteen foreground and eight background colours (bright ones as bold on eight).
Look LookOf(const TerminalCaps& caps, uint8_t attribute, bool monochrome) {
    const int fg = attribute & 15;
    const int bg = (attribute >> 4) & 7;
    Look look;
    look.blink = (attribute & 0x80) != 0;
    if (monochrome || caps.colours == 0) {
        if (bg == 7 && (fg & 7) == 0) {
            look.reverse = true;
        } else if ((fg & 7) == 1) {
            look.underline = true;
        }
        look.bold = (fg & 8) != 0;
        if (caps.colours > 0) {
            look.foreground = 7;  // light on dark, as a monochrome display
            look.background = 0;
        }
        return look;
    }
    look.background = kAnsiOfPc[bg];
    if (caps.colours >= 16) {
        look.foreground = kAnsiOfPc[fg & 7] + (fg >= 8 ? 8 : 0);
    } else {
        look.foreground = kAnsiOfPc[fg & 7];
        look.bold = (fg & 8) != 0;
    }
    return look;
}

// The parameters of a capability that is one SGR sequence and nothing else (ESC [ Ps m,
// Ps digits and ';'); false for any other form.
bool PlainSgr(const std::string& sequence, std::string_view& parameters) {
    if (sequence.size() < 3 || sequence[0] != '\033' || sequence[1] != '[' || sequence.back() != 'm') return false;
    parameters = std::string_view(sequence).substr(2, sequence.size() - 3);
    return parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

// Appends attribute capabilities, joining those that are plain SGR sequences into the
// SGR the output ends with (ESC[93m ESC[45m as ESC[93;45m): one sequence where the
// terminal's description spells them so, each as it stands where it does not.
class AttributeWriter {
public:
    explicit AttributeWriter(std::string& out) : out_(out) {}
    void Add(const std::string& capability) {
        if (capability.empty()) return;
        std::string_view parameters;
        const bool plain = PlainSgr(capability, parameters);
        if (plain && endsInSgr_) {
            out_.pop_back();                      // the 'm'
            if (out_.back() == '[') out_ += '0';  // ESC[m is ESC[0m
            out_ += ';';
            out_ += parameters.empty() ? std::string_view("0") : parameters;
            out_ += 'm';
            return;
        }
        out_ += capability;
        // A capability that ends in a plain SGR (xterm's sgr0 is ESC(B ESC[m) can take more.
        const size_t start = capability.rfind("\033[");
        endsInSgr_ = plain || (start != std::string::npos && PlainSgr(capability.substr(start), parameters));
    }

private:
    std::string& out_;
    bool endsInSgr_ = false;
};

struct Renderer {
    const TerminalCaps& caps;
    RenderState& state;
    std::string& out;
    Look current;
    bool currentKnown = false;

    void SetLook(const Look& look) {
        if (currentKnown && look == current) return;
        const bool reset = !currentKnown || !look.SameVideo(current);
        AttributeWriter attributes(out);
        if (reset) {
            attributes.Add(caps.exitAttributes);
            if (look.bold) attributes.Add(caps.bold);
            if (look.blink) attributes.Add(caps.blink);
            if (look.reverse) attributes.Add(caps.reverse);
            if (look.underline) attributes.Add(caps.underline);
        }
        if (look.foreground >= 0 && (reset || look.foreground != current.foreground)) {
            attributes.Add(ExpandCapability(caps.foreground, look.foreground, 0, caps.padding));
        }
        if (look.background >= 0 && (reset || look.background != current.background)) {
            attributes.Add(ExpandCapability(caps.background, look.background, 0, caps.padding));
        }
        current = look;
        currentKnown = true;
    }

    void Glyph(uint8_t character) {
        if (!caps.utf8) {
            out += AsciiFallback(character);
            return;
        }
        AppendUtf8(out, Cp437ToUnicode(character));
    }
};

bool Blank(uint8_t character) { return character == ' '; }

}  // namespace

bool HiddenByColours(uint8_t attribute) { return (attribute & 15) == ((attribute >> 4) & 7); }

void ShowHiddenCellsAsBlanks(const uint8_t* page, RenderPage& shown) {
    for (size_t at = 0; at < shown.size(); at += 2) {
        const uint8_t attribute = page[at + 1];
        if (!HiddenByColours(attribute)) {
            shown[at] = page[at];
            shown[at + 1] = attribute;
            continue;
        }
        // Only the background shows: on a monochrome display a white one is reverse video.
        const int background = (attribute >> 4) & 7;
        shown[at] = ' ';
        shown[at + 1] = static_cast<uint8_t>(background << 4 | (background == 7 ? 0 : 7));
    }
}

namespace {

bool Differs(const RenderState& state, const uint8_t* page, size_t at) {
    return state.shown[at] != page[at] || state.shown[at + 1] != page[at + 1];
}

// No cell from the column to the end of the row needs drawing.
bool NothingChangesAfter(const RenderState& state, const uint8_t* page, int row, int column) {
    for (int c = column; c < kRenderColumns; ++c) {
        if (Differs(state, page, static_cast<size_t>(row * kRenderColumns + c) * 2)) return false;
    }
    return true;
}

// The blanks from this cell on that one erase sequence paints more cheaply: a run of
// blanks in one look, longer than the sequence and the cursor move that may follow it
// (the cursor stays at the run's start).
int ErasableRun(const TerminalCaps& caps, const RenderState& state, const uint8_t* page, int row, int column,
                bool all) {
    const size_t at = static_cast<size_t>(row * kRenderColumns + column) * 2;
    const uint8_t attribute = page[at + 1];
    if (!Blank(page[at]) || (attribute & 0x80) != 0) return 0;
    int run = 0;
    while (column + run < kRenderColumns) {
        const size_t cell = at + static_cast<size_t>(run) * 2;
        if (!Blank(page[cell]) || page[cell + 1] != attribute) break;
        ++run;
    }
    const bool moreInRow = column + run < kRenderColumns &&
                           (all || !NothingChangesAfter(state, page, row, column + run));
    size_t cost = ExpandCapability(caps.eraseCharacters, run, 0, caps.padding).size();
    if (moreInRow) cost += ExpandCapability(caps.cursorAddress, row, column + run, caps.padding).size();
    return cost < static_cast<size_t>(run) ? run : 0;
}

// An unchanged cell under the cursor, in the look in force, with a changed cell a few
// columns on: writing it again costs less than moving the cursor over it.
bool CheaperToWrite(const Renderer& r, const uint8_t* page, int row, int column, bool monochrome) {
    constexpr int kReach = 3;
    if (!r.currentKnown || r.state.row != row || r.state.column != column) return false;
    const size_t at = static_cast<size_t>(row * kRenderColumns + column) * 2;
    if (!(LookOf(r.caps, page[at + 1], monochrome) == r.current)) return false;
    for (int ahead = 1; ahead <= kReach && column + ahead < kRenderColumns; ++ahead) {
        if (Differs(r.state, page, at + static_cast<size_t>(ahead) * 2)) return true;
    }
    return false;
}

}  // namespace

namespace {

// A delay at `at` ("$<" milliseconds ["." tenth] ["*"] ["/"] ">"): its length and
// tenths of milliseconds and whether it is mandatory, or length 0 when malformed.
struct Delay {
    size_t length = 0;
    long tenths = 0;
    bool mandatory = false;
};

Delay DelayAt(const std::string& text, size_t at) {
    Delay delay;
    if (text.compare(at, 2, "$<") != 0) return delay;
    size_t i = at + 2;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        delay.tenths = std::min(delay.tenths * 10 + (text[i] - '0'), 100000L);
        digits = true;
        ++i;
    }
    delay.tenths *= 10;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            delay.tenths += text[i] - '0';
            digits = true;
            ++i;
        }
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    for (; i < text.size() && (text[i] == '*' || text[i] == '/'); ++i) {
        if (text[i] == '/') delay.mandatory = true;
    }
    if (!digits || i >= text.size() || text[i] != '>') return {};
    delay.length = i + 1 - at;
    return delay;
}

}  // namespace

std::string ApplyPadding(const std::string& expanded, const Padding& padding) {
    const bool lineWantsPadding = padding.baudRate > 0 && padding.baudRate >= padding.paddingBaudRate;
    std::string result;
    for (size_t i = 0; i < expanded.size();) {
        const Delay delay = DelayAt(expanded, i);
        if (delay.length == 0) {
            result += expanded[i++];
            continue;
        }
        if (lineWantsPadding && (!padding.flowControl || delay.mandatory)) {
            // A character takes ten bit times: the delay in characters, rounded up.
            const long characters = (delay.tenths * padding.baudRate + 99999) / 100000;
            result.append(static_cast<size_t>(characters), padding.padCharacter);
        }
        i += delay.length;
    }
    return result;
}

std::string ExpandCapability(const std::string& capability, int p1, int p2, const Padding& padding) {
    if (capability.empty()) return {};
    std::vector<char> text(capability.begin(), capability.end());
    text.push_back('\0');
    const char* expanded = tiparm(text.data(), p1, p2);
    if (expanded == nullptr) return {};
    return ApplyPadding(expanded, padding);
}

Padding DescriptionPadding(int baudRate) {
    Padding padding;
    padding.flowControl = tigetflag("xon") > 0;
    padding.baudRate = baudRate;
    const int pb = tigetnum("pb");
    padding.paddingBaudRate = pb >= 0 ? pb : -1;
    const char* pad = tigetstr("pad");
    if (pad != nullptr && pad != reinterpret_cast<const char*>(-1) && pad[0] != '\0') padding.padCharacter = pad[0];
    return padding;
}

namespace {

std::string RawString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

}  // namespace

std::string DescriptionString(const char* name, const Padding& padding) {
    return ApplyPadding(RawString(name), padding);
}

bool UseDescriptionNamed(const std::string& name) {
    static const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (cur_term != nullptr) del_curterm(cur_term);
    cur_term = nullptr;
    int status = 0;
    return setupterm(name.c_str(), nowhere, &status) == OK && status == 1;
}

TerminalCaps CapabilitiesOfDescription(bool utf8, bool withColour) {
    TerminalCaps caps;
    caps.padding = DescriptionPadding(0);
    caps.cursorAddress = RawString("cup");
    caps.exitAttributes = DescriptionString("sgr0", caps.padding);
    caps.foreground = RawString("setaf");
    caps.background = RawString("setab");
    caps.bold = DescriptionString("bold", caps.padding);
    caps.blink = DescriptionString("blink", caps.padding);
    caps.reverse = DescriptionString("rev", caps.padding);
    caps.underline = DescriptionString("smul", caps.padding);
    caps.eraseCharacters = RawString("ech");
    caps.backColourErase = tigetflag("bce") > 0;
    caps.autoMargins = tigetflag("am") > 0;
    caps.eatNewlineGlitch = tigetflag("xenl") > 0;
    caps.utf8 = utf8;
    const int colours = tigetnum("colors");
    const bool settable = !caps.foreground.empty() && !caps.background.empty();
    caps.colours = !withColour || !settable || colours < 8 ? 0 : (colours >= 16 ? 16 : 8);
    return caps;
}

bool CanShowPage(const TerminalCaps& caps) { return !caps.cursorAddress.empty(); }

std::string UnusableTerminalMessage(const std::string& term) {
    return "zbudget cannot show its screens on a terminal of type \"" + term +
           "\":\n"
           "it needs a terminal that can place the cursor. Run it in a terminal emulator,\n"
           "or set TERM to the type of the terminal in use.\n";
}

std::string EnlargeNotice(int width, int height, bool growRefused) {
    std::string notice = "zbudget needs a terminal of at least 80 x 25; this one is " + std::to_string(width) +
                         " x " + std::to_string(height) + ".\r\n";
    if (growRefused) {
        notice += "The terminal did not grow when asked: it cannot be resized this way.\r\n"
                  "Enlarge the window by hand (its corner or its menu), or make the font smaller;\r\n"
                  "inside tmux: tmux resize-window -x 80 -y 25.\r\n";
    } else {
        notice += "Press R to ask the terminal to grow to 80 x 25 (where it allows that),\r\n"
                  "or enlarge the window by hand; inside tmux: tmux resize-window -x 80 -y 25.\r\n";
    }
    return notice + "The program goes on when it fits. Press Esc or Q to end the program.";
}

namespace {

// ESC [ digits SP q
bool IsDecscusr(const std::string& sequence) {
    if (sequence.size() < 4 || sequence.compare(0, 2, "\033[") != 0 || sequence.compare(sequence.size() - 2, 2, " q") != 0) {
        return false;
    }
    return sequence.find_first_not_of("0123456789", 2) == sequence.size() - 2;
}

}  // namespace

std::string CursorStyleReset(const std::string& styleExpanded, const std::string& reset) {
    if (styleExpanded.empty()) return {};
    if (IsDecscusr(styleExpanded) && (reset.empty() || IsDecscusr(reset))) return "\033[0 q";
    return reset;
}

void RenderCursorTo(const TerminalCaps& caps, int row, int column, RenderState& state, std::string& out) {
    if (state.row == row && state.column == column) return;
    out += ExpandCapability(caps.cursorAddress, row, column, caps.padding);
    state.row = row;
    state.column = column;
}

namespace {

// One present's rows drawn in a given order, from a given state.
struct RowDrawing {
    const TerminalCaps& caps;
    const uint8_t* page;
    bool monochrome;
    bool all;        // every cell, not only those that changed
    bool canErase;   // blank runs may go as one erase sequence

    // Draws the row's cells that need it; lastAttribute follows the last cell drawn.
    void Row(Renderer& r, int row, int& lastAttribute) const {
        RenderState& state = r.state;
        std::string& out = r.out;
        for (int column = 0; column < kRenderColumns; ++column) {
            const size_t at = static_cast<size_t>(row * kRenderColumns + column) * 2;
            const uint8_t character = page[at];
            const uint8_t attribute = page[at + 1];
            if (!all && state.shown[at] == character && state.shown[at + 1] == attribute &&
                !CheaperToWrite(r, page, row, column, monochrome)) {
                continue;
            }
            const bool lastCell = row == kRenderRows - 1 && column == kRenderColumns - 1;
            // Writing the last cell of a terminal that wraps at once would scroll it.
            if (lastCell && caps.autoMargins && !caps.eatNewlineGlitch) continue;
            RenderCursorTo(caps, row, column, state, out);
            r.SetLook(LookOf(caps, attribute, monochrome));
            lastAttribute = attribute;
            const int run = canErase ? ErasableRun(caps, state, page, row, column, all) : 0;
            if (run > 0) {
                out += ExpandCapability(caps.eraseCharacters, run, 0, caps.padding);
                for (int i = 0; i < run; ++i) {
                    state.shown[at + static_cast<size_t>(i) * 2] = character;
                    state.shown[at + static_cast<size_t>(i) * 2 + 1] = attribute;
                }
                column += run - 1;
                state.column = -1;  // the cursor stayed at the run's start
                state.row = -1;
                continue;
            }
            r.Glyph(character);
            state.shown[at] = character;
            state.shown[at + 1] = attribute;
            if (column + 1 < kRenderColumns) {
                state.column = column + 1;
            } else {
                state.row = state.column = -1;  // at the margin: where the cursor is depends on the terminal
            }
        }
    }

    // The rows in this order from the state; returns the attribute in force after them.
    int Rows(const std::vector<int>& order, RenderState& state, std::string& out) const {
        Renderer r{caps, state, out, {}, false};
        if (state.attribute >= 0) {
            r.current = LookOf(caps, static_cast<uint8_t>(state.attribute), state.monochrome);
            r.currentKnown = true;
        }
        int lastAttribute = state.attribute;
        for (int row : order) Row(r, row, lastAttribute);
        return lastAttribute;
    }
};

bool RowChanged(const RenderState& state, const uint8_t* page, int row) {
    return !NothingChangesAfter(state, page, row, 0);
}

}  // namespace

void RenderChanges(const TerminalCaps& caps, const uint8_t* requested, bool monochrome, RenderState& state,
                   std::string& out) {
    // What the page shows, decided once for every terminal: a terminal without colours
    // (or without a reliable way to hide text) would otherwise print a cell whose
    // colours hide it.
    RenderPage visible;
    ShowHiddenCellsAsBlanks(requested, visible);
    const uint8_t* page = visible.data();
    const bool all = !state.valid || state.monochrome != monochrome;
    // Blanks erased in one sequence, where erasing paints them as they should look:
    // a long enough run, a colour look whose blanks show only their background.
    const bool canErase = !caps.eraseCharacters.empty() && caps.backColourErase && !monochrome && caps.colours > 0;
    const RowDrawing drawing{caps, page, monochrome, all, canErase};
    std::vector<int> rows;
    for (int row = 0; row < kRenderRows; ++row) {
        if (all || RowChanged(state, page, row)) rows.push_back(row);
    }
    // A few changed rows (a highlight moving in a menu) are drawn in the order that
    // sends the fewest bytes: the rows in one look first, so that the colours change
    // once less. Every order draws the same page; the top-down one wins a tie.
    constexpr size_t kMostRowsToOrder = 4;
    RenderState best = state;
    std::string bestBytes;
    int bestAttribute = drawing.Rows(rows, best, bestBytes);
    if (!all && rows.size() > 1 && rows.size() <= kMostRowsToOrder) {
        std::vector<int> order = rows;
        while (std::next_permutation(order.begin(), order.end())) {
            RenderState trial = state;
            std::string bytes;
            const int attribute = drawing.Rows(order, trial, bytes);
            if (bytes.size() < bestBytes.size()) {
                best = trial;
                bestBytes = std::move(bytes);
                bestAttribute = attribute;
            }
        }
    }
    state = best;
    out += bestBytes;
    state.valid = true;
    state.monochrome = monochrome;
    state.attribute = bestAttribute;
}

}  // namespace zb
