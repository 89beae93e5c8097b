// What the menu tests read off the screen.
#pragma once

#include "support/headless.h"

namespace zb::test {

// The row whose item is drawn in the highlight colours (14 on 5), or 0.
inline int HighlightedRow(const Headless& h) {
    for (int row = 2; row <= 24; ++row) {
        if (h.Attribute(row, 25) == 0x5E) return row;
    }
    return 0;
}

}  // namespace zb::test
