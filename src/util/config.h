// The program configuration in memory: decoded from the registry on every start-up
// pass, changed by the configuration screens, read by the screen services.
#pragma once

#include <array>

namespace zb {

struct Configuration {
    bool firstDisplay = true;     // the configuration display (and help preparation) at start
    bool alertChirp = true;       // the chirp makes a sound
    bool screenGraphics = true;   // graphs may be drawn
    int cursorStartLine = 5;      // 0-15, the cursor's scan line
    int fieldBackground = 1;      // 0 monochrome; 1-7 colour, the background of input fields
    std::array<int, 4> printerSelections{1, 1, 1, 1};  // 1 or 2 each
};

extern Configuration configuration;

// Input fields are shown in colour (else the display is monochrome).
inline bool ColourDisplay() { return configuration.fieldBackground != 0; }

// Tells the platform how to present attributes after fieldBackground changed.
void ApplyDisplayMode();

}  // namespace zb
