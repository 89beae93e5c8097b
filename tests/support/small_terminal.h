// A small terminal for the renderer's tests: cursor addressing, SGR (8, 16 and 256-colour
// forms), erase characters and erase display (painting the current background), the
// shift-in and character-set selections that reset sequences carry, pad characters,
// UTF-8 glyphs and the right margin as the description says (a pending wrap, an
// immediate one, or none). Anything else it receives, and any scrolling, is noted as a
// problem, so a test sees every byte it did not expect.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zb::test {

struct TerminalCell {
    char32_t glyph = ' ';
    int foreground = -1, background = -1;  // -1: the terminal's own colour
    bool bold = false, underline = false, reverse = false, blink = false, invisible = false;
};

class SmallTerminal {
public:
    static constexpr int kRows = 25, kColumns = 80;

    // autoMargins: writing the last column wraps; eatNewlineGlitch: the wrap waits for the
    // next character.
    explicit SmallTerminal(bool autoMargins = true, bool eatNewlineGlitch = true);
    void Feed(const std::string& bytes);
    const TerminalCell& At(int row, int column) const {
        return cells_[static_cast<size_t>(row * kColumns + column)];
    }

    std::vector<std::string> problems;  // what it could not make sense of

private:
    void Sgr(const std::vector<int>& params);
    void Glyph(char32_t c);
    void ControlSequence(const std::vector<int>& params, char final);

    std::vector<TerminalCell> cells_ = std::vector<TerminalCell>(kRows * kColumns);
    int row_ = 0, column_ = 0;
    bool pendingWrap_ = false;
    bool autoMargins_, eatNewlineGlitch_;
    TerminalCell pen_;
};

// The control sequences (ESC ...) and single control bytes in `bytes`, in order, each
// once; printable text is left out.
std::vector<std::string> ControlTokens(const std::string& bytes);

}  // namespace zb::test
