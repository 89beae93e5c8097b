// The configuration menu: one small dialog per setting (system date, alert chirp,
// first display, screen graphics, field colours, cursor line, printer), each with a
// live sample. Changes are in force at once and written to the registry only by
// SAVE REVISIONS or a yes to the question on leaving; a no puts back the settings the
// menu started with (or last saved). The printer selection is stored as soon as it is
// chosen and is not undone.
#pragma once

namespace zb {

// The five settings the menu can put back, as they were at its start or last save.
struct ConfigurationSnapshot {
    bool alertChirp = false;
    bool firstDisplay = true;
    bool screenGraphics = true;
    int fieldBackground = 1;
    int cursorStartLine = 5;
};

struct ConfigurationMenuState {
    ConfigurationSnapshot snapshot;
    bool revisionsPending = false;     // a setting differs from the snapshot since the last save
    bool settingsByteChanged = false;  // the chirp, first display, graphics or cursor changed
    bool displayByteChanged = false;   // the field background changed
};

extern ConfigurationMenuState configurationMenu;

// Runs the menu until EXIT or Esc, then asks to save pending revisions.
void ConfigurationMenu();

// The successor of a field background on B: 7, 2, 3, 6, 5, 4, then 7 again; a colour
// outside the cycle gives 0 (monochrome).
int NextFieldBackground(int background);

}  // namespace zb
