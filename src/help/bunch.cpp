// Run-length packing of help lines: one marker byte that the line does not contain,
// or, when the line holds every byte value, a pair of bytes that never stand next to
// each other in it.
#include <array>
#include <cstdint>
#include <vector>

#include "help/help.h"

namespace zb {

namespace {

uint8_t ByteAt(std::string_view text, size_t i) { return static_cast<uint8_t>(text[i]); }

// Walks the body of a bunched line, handing each piece to `emit` as (count, byte).
// A run whose count or character would lie beyond the line is taken as plain bytes.
template <typename Emit>
void WalkBunched(std::string_view bunched, Emit emit) {
    const size_t size = bunched.size();
    if (size < 2) return;
    const uint8_t m1 = ByteAt(bunched, 0);
    const uint8_t m2 = ByteAt(bunched, 1);
    size_t i = 2;
    while (i < size) {
        const uint8_t byte = ByteAt(bunched, i);
        if (m2 == 0) {
            if (byte == m1 && i + 2 < size) {
                emit(ByteAt(bunched, i + 1), ByteAt(bunched, i + 2));
                i += 3;
                continue;
            }
        } else if (byte == m1 && i + 3 < size && ByteAt(bunched, i + 1) == m2) {
            emit(ByteAt(bunched, i + 2), ByteAt(bunched, i + 3));
            i += 4;
            continue;
        }
        emit(uint8_t{1}, byte);
        ++i;
    }
}

}  // namespace

std::string UnbunchLine(std::string_view bunched) {
    std::string text;
    WalkBunched(bunched, [&text](uint8_t count, uint8_t byte) {
        text.append(count, static_cast<char>(byte));
    });
    return text;
}

int UnbunchedLength(std::string_view bunched) {
    int length = 0;
    WalkBunched(bunched, [&length](uint8_t count, uint8_t) { length += count; });
    return length;
}

std::string BunchLine(std::string_view text) {
    std::array<bool, 256> present{};
    for (size_t i = 0; i < text.size(); ++i) present[ByteAt(text, i)] = true;

    int m1 = -1;
    int m2 = 0;
    for (int value = 0; value < 256; ++value) {
        if (!present[value]) {
            m1 = value;
            break;
        }
    }
    if (m1 < 0) {
        std::vector<bool> adjacent(256 * 256, false);
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            adjacent[ByteAt(text, i) * 256u + ByteAt(text, i + 1)] = true;
        }
        for (int second = 1; second < 256 && m1 < 0; ++second) {
            for (int first = 1; first < 256; ++first) {
                if (first != second && !adjacent[static_cast<size_t>(first * 256 + second)]) {
                    m1 = first;
                    m2 = second;
                    break;
                }
            }
        }
        if (m1 < 0) return {};
    }

    std::string marker(1, static_cast<char>(m1));
    if (m2 != 0) marker += static_cast<char>(m2);
    const size_t shortestRun = m2 == 0 ? 4 : 5;

    std::string bunched;
    bunched += static_cast<char>(m1);
    bunched += static_cast<char>(m2);
    size_t i = 0;
    while (i < text.size()) {
        size_t run = 1;
        while (run < 255 && i + run < text.size() && text[i + run] == text[i]) ++run;
        if (run >= shortestRun) {
            bunched += marker;
            bunched += static_cast<char>(run);
            bunched += text[i];
            i += run;
        } else {
            bunched += text[i];
            ++i;
        }
    }
    return bunched;
}

}  // namespace zb
