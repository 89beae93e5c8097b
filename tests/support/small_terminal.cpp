/*
 * Plays a byte stream onto an 80 by 25 grid of cells and notes what it can't interpret as
 * problems. Feed cuts the stream into escape sequences, control bytes and UTF-8 glyphs;
 * ControlSequence moves the cursor, erases or hands colours to Sgr, and Glyph stamps the current
 * pen on the cell under the cursor. Cursor, pen and pending wrap last from one Feed to the next,
 * but half a sequence does not, so callers must pass a sequence whole. ControlTokens cuts with the
 * same EscapeLength but draws nothing.
 */
#include "support/small_terminal.h"

namespace zb::test {

namespace {

// The length of the escape sequence at `at` (ESC [ parameters intermediates final,
// ESC ( designator, or ESC and one byte), or 0 when it is cut off.
size_t EscapeLength(const std::string& bytes, size_t at) {
    if (at + 1 >= bytes.size()) return 0;
    const char second = bytes[at + 1];
    if (second == '[') {
        for (size_t j = at + 2; j < bytes.size(); ++j) {
            const auto c = static_cast<unsigned char>(bytes[j]);
            // The length runs from ESC through the final byte: for ESC [ 1 m at 0, the final byte
            // is at j = 3, which gives 4.
            if (c >= 0x40 && c <= 0x7E) return j + 1 - at;
            // A byte that is neither parameter, intermediate nor final breaks the sequence and
            // gets the same 0 as a cut-off one, so both callers stop there.
            if (c < 0x20 || c > 0x3F) return 0;
        }
        return 0;
    }
    if (second == '(' || second == ')') return at + 2 < bytes.size() ? 3 : 0;
    return 2;
}

// A value of -1 means no digit seen yet, which keeps an empty body apart from an empty parameter:
// "" gives {}, ";5" gives {0, 5} and "5;" gives {5, 0}.
std::vector<int> Parameters(const std::string& body) {
    std::vector<int> params;
    int value = -1;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (c == ';') {
            params.push_back(value < 0 ? 0 : value);
            value = -1;
        }
    }
    if (value >= 0 || !params.empty()) params.push_back(value < 0 ? 0 : value);
    return params;
}

}  // namespace

SmallTerminal::SmallTerminal(bool autoMargins, bool eatNewlineGlitch)
    : autoMargins_(autoMargins), eatNewlineGlitch_(eatNewlineGlitch) {}

void SmallTerminal::Sgr(const std::vector<int>& given) {
    // A bare ESC [ m carries no parameters and must reset the pen just as ESC [ 0 m does.
    const std::vector<int> params = given.empty() ? std::vector<int>{0} : given;
    for (size_t i = 0; i < params.size(); ++i) {
        const int p = params[i];
        if (p == 0) {
            pen_ = TerminalCell{};
        } else if (p == 1) {
            pen_.bold = true;
        } else if (p == 4) {
            pen_.underline = true;
        } else if (p == 5) {
            pen_.blink = true;
        } else if (p == 7) {
            pen_.reverse = true;
        } else if (p == 8) {
            pen_.invisible = true;
        } else if (p == 10) {
            // the primary font
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = p - 30;
        } else if (p >= 90 && p <= 97) {
            pen_.foreground = p - 90 + 8;
        } else if (p >= 40 && p <= 47) {
            pen_.background = p - 40;
        } else if (p >= 100 && p <= 107) {
            pen_.background = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
            (p == 38 ? pen_.foreground : pen_.background) = params[i + 2];
            // Steps over the 5 and the colour index, so that in 38;5;200 the 5 is not read again
            // as blink.
            i += 2;
        } else {
            problems.push_back("SGR " + std::to_string(p));
        }
    }
}

void SmallTerminal::Glyph(char32_t c) {
    // The wrap put off at the right margin happens only now that another glyph arrives, so filling
    // the bottom right cell does not count as scrolling by itself.
    if (pendingWrap_) {
        column_ = 0;
        if (row_ < kRows - 1) {
            ++row_;
        } else {
            // Nothing is moved up: the glyph lands at the start of the same bottom row, and the
            // problem entry is the only trace of the scroll.
            problems.push_back("scrolled");
        }
        pendingWrap_ = false;
    }
    TerminalCell cell = pen_;
    cell.glyph = c;
    cells_[static_cast<size_t>(row_ * kColumns + column_)] = cell;
    // At the last column, the cursor waits with a pending wrap, wraps at once, or, without
    // automatic margins, stays put so that the next glyph overwrites this one.
    if (column_ < kColumns - 1) {
        ++column_;
    } else if (autoMargins_ && eatNewlineGlitch_) {
        pendingWrap_ = true;
    } else if (autoMargins_) {
        column_ = 0;
        if (row_ < kRows - 1) {
            ++row_;
        } else {
            problems.push_back("scrolled");
        }
    }
}

void SmallTerminal::ControlSequence(const std::vector<int>& params, char final) {
    // A missing parameter and a 0 both take the fallback, so ESC [ H goes to the top left corner
    // and ESC [ 0 X erases one cell.
    auto param = [&params](size_t i, int fallback) {
        return i < params.size() && params[i] > 0 ? params[i] : fallback;
    };
    // Erased cells keep the pen's background but none of its other attributes.
    TerminalCell blank;
    blank.background = pen_.background;
    if (final == 'H') {
        row_ = std::min(param(0, 1), kRows) - 1;
        column_ = std::min(param(1, 1), kColumns) - 1;
        // Without this, a glyph drawn after the move would still wrap to the next row.
        pendingWrap_ = false;
    } else if (final == 'm') {
        Sgr(params);
    } else if (final == 'X') {
        // Erasing stops at the right margin and leaves the cursor alone: a count of 5 at column 78
        // clears cells 78 and 79.
        for (int k = 0; k < param(0, 1) && column_ + k < kColumns; ++k) {
            cells_[static_cast<size_t>(row_ * kColumns + column_ + k)] = blank;
        }
    } else if (final == 'J') {
        // With no parameter or 0, erasing starts at the cursor, otherwise at the first cell; the
        // cursor itself does not move.
        const size_t from = params.empty() || params[0] == 0 ? static_cast<size_t>(row_ * kColumns + column_) : 0;
        if (!params.empty() && params[0] != 0 && params[0] != 2) problems.push_back("ED " + std::to_string(params[0]));
        for (size_t i = from; i < cells_.size(); ++i) cells_[i] = blank;
    } else {
        problems.push_back(std::string("CSI ... ") + final);
    }
}

void SmallTerminal::Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            const size_t length = EscapeLength(bytes, i);
            // The rest of this call's bytes are dropped, while cells, cursor and pen keep what was
            // drawn before.
            if (length == 0) {
                problems.push_back("a cut-off escape sequence");
                return;
            }
            const std::string sequence = bytes.substr(i, length);
            if (sequence[1] == '[') {
                const std::string body = sequence.substr(2, length - 3);
                if (!body.empty() && (body[0] == '?' || body[0] == '>')) {
                    problems.push_back("private sequence " + body + sequence.back());
                } else {
                    ControlSequence(Parameters(body), sequence.back());
                }
            } else if (sequence != "\x1b(B") {
                problems.push_back("ESC " + sequence.substr(1));
            }
            i += length;
        } else if (b == 0x0f || b == 0x00) {
            ++i;  // shift in (the standard set), or a pad character
        } else if (b < 0x20 || b == 0x7f) {
            problems.push_back("control byte " + std::to_string(b));
            ++i;
        } else {
            char32_t c = b;
            size_t length = 1;
            // The longest form is tested first because a lead byte of 0xF0 also passes the two
            // tests below. E2 88 99 becomes 0x2000 | 0x200 | 0x19, that is U+2219.
            if (b >= 0xF0 && i + 3 < bytes.size()) {
                c = ((b & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) | ((bytes[i + 2] & 0x3F) << 6) |
                    (bytes[i + 3] & 0x3F);
                length = 4;
            } else if (b >= 0xE0 && i + 2 < bytes.size()) {
                c = ((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
                length = 3;
            } else if (b >= 0xC0 && i + 1 < bytes.size()) {
                c = ((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
                length = 2;
            }
            Glyph(c);
            i += length;
        }
    }
}

std::vector<std::string> ControlTokens(const std::string& bytes) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            const size_t length = EscapeLength(bytes, i);
            // A cut-off sequence becomes the last token, holding everything up to the end of the
            // input.
            tokens.push_back(bytes.substr(i, length == 0 ? std::string::npos : length));
            if (length == 0) break;
            i += length;
        } else {
            if (b < 0x20 || b == 0x7f) tokens.emplace_back(1, bytes[i]);
            ++i;
        }
    }
    return tokens;
}

}  // namespace zb::test
