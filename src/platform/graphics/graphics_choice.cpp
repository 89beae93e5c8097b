// Which way the graphics screen is shown: the user's choice, the terminal's answers to
// the start-up queries, the environment, or braille text.
#include <algorithm>
#include <cctype>

#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"

namespace zb {

namespace {

GraphicsProtocol TextIfUtf8(bool utf8) { return utf8 ? GraphicsProtocol::Text : GraphicsProtocol::None; }

// The numeric parameters of a control sequence ("?62;4;22" gives 62, 4, 22).
std::vector<int> Parameters(std::string_view text) {
    std::vector<int> numbers;
    int value = -1;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            value = std::min(value, 1000000);
        } else if (c == ';') {
            numbers.push_back(std::max(value, 0));
            value = -1;
        }
    }
    if (value >= 0) numbers.push_back(value);
    return numbers;
}

// Where the string sequence starting at `from` ends (the index after its ST or BEL), or npos.
size_t StringEnd(std::string_view bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return i + 1;
        if (bytes[i] == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '\\') return i + 2;
    }
    return std::string_view::npos;
}

// A control sequence reply: ESC [ parameters final. Its length, or 0 when incomplete.
size_t ControlSequenceLength(std::string_view bytes, size_t start) {
    for (size_t i = start + 2; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1 - start;
        if (c < 0x20 || c > 0x3F) return 0;  // not a reply after all
    }
    return 0;
}

void TakeControlSequence(std::string_view sequence, TerminalReplies& replies, bool& complete) {
    const char final = sequence.back();
    std::string_view body = sequence.substr(2, sequence.size() - 3);
    if (final == 'c' && body.starts_with('?')) {
        const std::vector<int> attributes = Parameters(body.substr(1));
        replies.answered = true;
        replies.sixel = std::find(attributes.begin() + (attributes.empty() ? 0 : 1), attributes.end(), 4) !=
                        attributes.end();
        complete = true;
    } else if (final == 'S' && body.starts_with('?')) {
        // XTSMGRAPHICS: ? 2 ; status ; width ; height, status 0 when it succeeded.
        const std::vector<int> numbers = Parameters(body.substr(1));
        if (numbers.size() == 4 && numbers[0] == 2 && numbers[1] == 0 && numbers[2] > 0 && numbers[3] > 0) {
            replies.graphicsWidth = numbers[2];
            replies.graphicsHeight = numbers[3];
        }
    } else if (final == 't') {
        const std::vector<int> numbers = Parameters(body);
        if (numbers.size() == 3 && numbers[0] == 6 && numbers[1] > 0 && numbers[2] > 0) {
            replies.cellHeight = numbers[1];
            replies.cellWidth = numbers[2];
        }
    }
}

}  // namespace

bool ShowsPixels(GraphicsProtocol protocol) {
    return protocol == GraphicsProtocol::Sixel || protocol == GraphicsProtocol::Kitty ||
           protocol == GraphicsProtocol::Iterm;
}

std::optional<GraphicsProtocol> GraphicsProtocolNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "sixel") return GraphicsProtocol::Sixel;
    if (lower == "kitty") return GraphicsProtocol::Kitty;
    if (lower == "iterm") return GraphicsProtocol::Iterm;
    if (lower == "text") return GraphicsProtocol::Text;
    return std::nullopt;
}

bool TerminalRepliesMatter(const GraphicsSurroundings& surroundings) {
    return !surroundings.chosen && !surroundings.insideTmux;
}

std::vector<std::string> TmuxQuestion() {
    return {"display-message", "-p",
            "#{allow-passthrough}\n#{client_termname}\n#{client_termtype}\n#{client_termfeatures}"};
}

void TakeTmuxAnswer(std::string_view answer, GraphicsSurroundings& surroundings) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= answer.size() && lines.size() < 4;) {
        const size_t end = std::min(answer.find('\n', start), answer.size());
        lines.emplace_back(answer.substr(start, end - start));
        start = end + 1;
    }
    lines.resize(4);
    // A flag before tmux 3.4 ("1"), a choice after it ("on", "all").
    surroundings.tmuxPassthrough = lines[0] == "1" || lines[0] == "on" || lines[0] == "all";
    surroundings.outerTerm = lines[1];
    surroundings.outerVersion = lines[2];
    surroundings.outerFeatures = lines[3];
}

namespace {

bool HasFeature(const std::string& features, std::string_view feature) {
    for (size_t start = 0; start <= features.size();) {
        const size_t end = std::min(features.find(',', start), features.size());
        if (std::string_view(features).substr(start, end - start) == feature) return true;
        start = end + 1;
    }
    return false;
}

// The picture way of the terminal outside tmux, from what tmux knows of it.
std::optional<GraphicsProtocol> OuterPictureWay(const GraphicsSurroundings& surroundings) {
    if (surroundings.outerTerm == "xterm-kitty" || surroundings.outerVersion.starts_with("kitty")) {
        return GraphicsProtocol::Kitty;
    }
    if (surroundings.outerVersion.starts_with("iTerm2") || surroundings.lcTerminal == "iTerm2") {
        return GraphicsProtocol::Iterm;
    }
    if (HasFeature(surroundings.outerFeatures, "sixel")) return GraphicsProtocol::Sixel;
    return std::nullopt;
}

}  // namespace

std::string PictureBlockedNotice() {
    return " The picture cannot pass through tmux: tmux set -g allow-passthrough on lets it";
}

GraphicsChoice ChooseGraphicsProtocol(const GraphicsSurroundings& surroundings, const TerminalReplies& replies) {
    if (surroundings.chosen) {
        const GraphicsProtocol chosen = *surroundings.chosen;
        if (!ShowsPixels(chosen)) return {TextIfUtf8(surroundings.utf8), false};
        // tmux drops what it is not allowed to pass on, and the screen would stay empty.
        if (surroundings.insideTmux && !surroundings.tmuxPassthrough) {
            return {TextIfUtf8(surroundings.utf8), false, true};
        }
        return {chosen, surroundings.insideTmux};
    }
    // tmux shows no pixels of its own; the terminal outside may, where tmux lets them
    // through. Its braille text always works.
    if (surroundings.insideTmux) {
        if (surroundings.tmuxPassthrough) {
            if (const auto outer = OuterPictureWay(surroundings)) return {*outer, true};
        }
        return {TextIfUtf8(surroundings.utf8), false};
    }
    if (replies.kittyGraphics) return {GraphicsProtocol::Kitty, false};
    if (replies.version.starts_with("iTerm2")) return {GraphicsProtocol::Iterm, false};
    if (replies.sixel) return {GraphicsProtocol::Sixel, false};
    if (surroundings.term == "xterm-kitty") return {GraphicsProtocol::Kitty, false};
    if (surroundings.termProgram == "iTerm.app" || surroundings.lcTerminal == "iTerm2") {
        return {GraphicsProtocol::Iterm, false};
    }
    return {TextIfUtf8(surroundings.utf8), false};
}

std::string TerminalQueries() {
    return "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\"  // kitty: a one-pixel image, queried only
           "\033[>0q"                                   // XTVERSION
           "\033[16t"                                   // cell size in pixels
           "\033[?2;1;0S"                               // sixel graphics geometry (XTSMGRAPHICS; xterm
                                                        // answers only the three-parameter form)
           "\033P$q q\033\\"                            // the cursor style (DECRQSS for DECSCUSR)
           "\033[c";                                    // primary device attributes
}

TerminalReplies ParseTerminalReplies(std::string_view bytes, bool& complete) {
    TerminalReplies replies;
    complete = false;
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\033' || i + 1 >= bytes.size()) {
            ++i;
            continue;
        }
        const char introducer = bytes[i + 1];
        if (introducer == '_' || introducer == 'P') {  // APC (kitty) or DCS (XTVERSION)
            const size_t end = StringEnd(bytes, i + 2);
            if (end == std::string_view::npos) break;  // cut off: nothing more to learn
            std::string_view body = bytes.substr(i + 2, end - i - 2);
            body.remove_suffix(body.ends_with('\a') ? 1 : 2);
            if (introducer == '_' && body.starts_with("G")) {
                replies.kittyGraphics = replies.kittyGraphics || body.find(";OK") != std::string_view::npos;
            } else if (introducer == 'P' && body.starts_with(">|")) {
                replies.version = std::string(body.substr(2));
            } else if (introducer == 'P' && body.starts_with("1$r") && body.ends_with(" q")) {
                const std::vector<int> style = Parameters(body.substr(3, body.size() - 5));
                if (style.size() == 1 && style[0] >= 1 && style[0] <= 6) replies.cursorStyle = style[0];
            }
            i = end;
        } else if (introducer == '[') {
            const size_t length = ControlSequenceLength(bytes, i);
            if (length == 0) {
                i += 2;
                continue;
            }
            TakeControlSequence(bytes.substr(i, length), replies, complete);
            i += length;
        } else {
            i += 2;
        }
    }
    return replies;
}

ReplyAtStart TerminalReplyAt(std::string_view bytes) {
    using Kind = ReplyAtStart::Kind;
    if (bytes.empty() || bytes[0] != '\033') return {};
    if (bytes.size() < 2) return {Kind::Partial};
    const char introducer = bytes[1];
    if (introducer == '_' || introducer == 'P') {
        // kitty's answer, XTVERSION's, or DECRQSS's (valid or not).
        std::string_view opening = introducer == '_' ? "\033_G" : "\033P>|";
        if (introducer == 'P' && bytes.size() > 2 && bytes[2] != '>') opening = bytes[2] == '0' ? "\033P0$r" : "\033P1$r";
        const size_t known = std::min(bytes.size(), opening.size());
        if (bytes.substr(0, known) != opening.substr(0, known)) return {};
        const size_t end = bytes.size() > opening.size() ? StringEnd(bytes, opening.size()) : std::string_view::npos;
        if (end == std::string_view::npos) return {Kind::Partial};
        return {Kind::Whole, end, false};
    }
    if (introducer != '[') return {};
    if (bytes.size() < 3) return {Kind::Partial};
    if (bytes[2] != '?' && bytes[2] != '6') return {};
    const size_t length = ControlSequenceLength(bytes, 0);
    if (length == 0) {
        // Still in the parameters, or broken off by something no reply holds.
        const bool parametersOnly = std::all_of(bytes.begin() + 2, bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x3F;
        });
        return parametersOnly ? ReplyAtStart{Kind::Partial} : ReplyAtStart{};
    }
    if (bytes[length - 1] == 'S' && bytes[2] == '?') return {Kind::Whole, length, false};  // geometry
    bool last = false;
    TerminalReplies replies;
    TakeControlSequence(bytes.substr(0, length), replies, last);
    const bool cellSize = replies.cellWidth > 0;
    if (!last && !cellSize) return {};  // a key such as ESC [ 6 ~ (page down)
    return {Kind::Whole, length, last};
}

void MergeReplies(TerminalReplies& into, const TerminalReplies& more) {
    into.answered = into.answered || more.answered;
    into.kittyGraphics = into.kittyGraphics || more.kittyGraphics;
    into.sixel = into.sixel || more.sixel;
    if (!more.version.empty()) into.version = more.version;
    if (more.cellWidth > 0) {
        into.cellWidth = more.cellWidth;
        into.cellHeight = more.cellHeight;
    }
    if (more.cursorStyle > 0) into.cursorStyle = more.cursorStyle;
    if (more.graphicsWidth > 0) {
        into.graphicsWidth = more.graphicsWidth;
        into.graphicsHeight = more.graphicsHeight;
    }
}

namespace {

// Whole multiples of the frame in one direction, or the room itself when it is smaller.
int PixelForPixel(int room, int frame) { return room >= frame ? room / frame * frame : std::max(room, 1); }

}  // namespace

PixelSize PictureSizeFor(GraphicsProtocol protocol, PixelSize area, PixelSize limit) {
    if (protocol == GraphicsProtocol::Sixel) {
        // In the sixel display mode xterm draws nothing into the last text row: the
        // picture stops above it, and within the terminal's largest picture.
        const int aboveLastRow = area.height - area.height / kScreenRows;
        area = {limit.width > 0 ? std::min(area.width, limit.width) : area.width,
                limit.height > 0 ? std::min(aboveLastRow, limit.height) : aboveLastRow};
    }
    return {PixelForPixel(area.width, kGraphicsWidth), PixelForPixel(area.height, kGraphicsHeight)};
}

}  // namespace zb
