/*
 * Reveals a two-part logo in random cell order between two clearings of the screen. TitleAnimation
 * seeds the generator before RevealLogo asks for its first fraction; RevealLogo picks the cells,
 * and LogoCellPlace turns each cell number into a slice of a logo line and a screen position.
 * Numbers below kEmblemCells belong to the emblem, the rest to the lettering.
 */
#include "main/title.h"

#include "platform/platform.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

std::array<std::string, kLogoLines> LogoLines() {
    // The emblem: a coin stamped "zb" over a bar of 52 weeks; the lettering spells the
    // program's name in shaded block letters.
    static const char* const kLines[kLogoLines] = {
        "     ▄▄███████████████████▄▄",
        "   ▄██▀▀                 ▀▀██▄",
        "  ██    ▀▀▀▀██  ██           ██",
        "  ██      ▄█▀   ██▀▀▀█▄      ██",
        "  ██    ▄█▀     ██   ▄█      ██",
        "   ▀██▄ ▀▀▀▀▀▀  ▀▀▀▀▀▀    ▄██▀",
        "     ▀▀███████████████████▀▀",
        "▓▓▓▓▓▓  ▓▓▓▓▓   ▓▓   ▓▓  ▓▓▓▓▓    ▓▓▓▓▓  ▓▓▓▓▓▓ ▓▓▓▓▓▓",
        "   ▓▓░  ▓▓  ▓▓░ ▓▓░  ▓▓░ ▓▓  ▓▓░ ▓▓░     ▓▓░      ▓▓░",
        "  ▓▓░   ▓▓▓▓▓░  ▓▓░  ▓▓░ ▓▓  ▓▓░ ▓▓░ ▓▓▓ ▓▓▓▓▓░   ▓▓░",
        " ▓▓░    ▓▓  ▓▓░ ▓▓░  ▓▓░ ▓▓  ▓▓░ ▓▓░  ▓▓░▓▓░      ▓▓░",
        "▓▓▓▓▓▓░ ▓▓▓▓▓░   ▓▓▓▓▓░  ▓▓▓▓▓░   ▓▓▓▓▓░ ▓▓▓▓▓▓░  ▓▓░",
    };
    std::array<std::string, kLogoLines> lines;
    for (int i = 0; i < kLogoLines; ++i) {
        // Converting before cutting makes one byte stand for one character, so the width and the
        // cell positions can count bytes.
        std::string line = Cp437(kLines[i]);
        if (line.size() > kLogoWidth) line.resize(kLogoWidth);
        lines[static_cast<size_t>(i)] = line;
    }
    return lines;
}

LogoCell LogoCellPlace(int cell) {
    if (cell < kEmblemCells) {
        const int line = cell % 7 + 1;
        const int position = cell / 7 * 12 + 1;
        return {line, position, 13, line + 5, position + 21};
    }
    const int g = cell - kEmblemCells;
    const int line = g % 5 + 8;
    const int position = g / 5 * 5 + 1;
    return {line, position, 5, line + 7, position + 11};
}

std::vector<int> RevealLogo(const std::function<double()>& randomFraction) {
    const auto lines = LogoLines();
    std::array<bool, kLogoCells> shown{};
    std::vector<int> order;
    while (static_cast<int>(order.size()) < kLogoCells) {
        const int cell = static_cast<int>(randomFraction() * kLogoCells);
        // Repeats are thrown away, so the loop ends only when the source has reached each of the
        // 76 cells. A fraction of 1.0 would give 76 and is refused here too.
        if (cell < 0 || cell >= kLogoCells || shown[static_cast<size_t>(cell)]) continue;
        shown[static_cast<size_t>(cell)] = true;
        order.push_back(cell);
        const LogoCell place = LogoCellPlace(cell);
        const std::string& line = lines[static_cast<size_t>(place.line - 1)];
        const auto start = static_cast<size_t>(place.position - 1);
        // substr throws when the start lies past the end, so a line too short for the cell gives
        // an empty piece.
        const std::string piece = start < line.size() ? line.substr(start, static_cast<size_t>(place.length)) : "";
        if (cell < kEmblemCells) {
            UseColours(Role::LogoEmblem);
            WriteAt(place.row, place.column, piece);
            Delay(0.025);
        } else {
            UseColours(Role::LogoLetters);
            WriteAt(place.row, place.column, piece);
        }
    }
    return order;
}

void TitleAnimation() {
    UseColours(Role::Text);
    ClearScreen();
    HideCursor();
    SeedRandom(SecondsSinceMidnight());
    RevealLogo(RandomFraction);
    Delay(1.2);
    UseColours(Role::Text);
    ClearScreen();
}

}  // namespace zb
