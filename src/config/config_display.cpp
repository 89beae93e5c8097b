#include "config/config_display.h"

#include <string>

#include "platform/platform.h"
#include "print/printer_table.h"
#include "util/config.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/colours.h"
#include "util/text.h"

namespace zb {

namespace {

std::string Numbered(int number, const std::string& rest) { return std::to_string(number) + rest; }

// The look's line. Where it differs from what the user chose, it says why, so that the
// setting does not seem to do nothing: NO_COLOR gives the monochrome look whatever is
// stored, and the colour look on a terminal without colours shows none.
std::string DisplayModeLine(bool colour) {
    if (!colour) return platform.noColour ? "2) Monochrome mode (NO_COLOR is set)." : "2) Monochrome mode.";
    if (platform.noColour) return "2) Color mode (NO_COLOR is set).";
    if (platform.terminalColours == 0) return "2) Color mode (terminal has no color).";
    return "2) Color mode.";
}

}  // namespace

void ShowConfiguration() {
    const bool colour = ColourDisplay();
    const int n = colour ? 4 : 3;
    ScreenStack(Stack::Put);
    UseColours(Role::Text);
    DrawFrame(3, 18, 17, 61);
    UseColours(Role::Label);
    WriteAt(3, 25, " CURRENT PROGRAM CONFIGURATION ");

    UseColours(Role::ConfigDisplay);
    int row = 5;
    WriteAt(row++, 23, "1) This display is turned on!");
    WriteAt(row++, 23, DisplayModeLine(colour));
    if (colour) {
        WriteAt(row, 23, "3) Color of interactive fields:-");
        UseColours(Role::Field);
        WriteAt(row, 56, "x x");
        UseColours(Role::Message);
        ++row;
    }
    const int cursorRow = row;
    WriteAt(row++, 23, Numbered(n, ") Blinking cursor location: - -"));
    WriteAt(row++, 23, Numbered(n + 1, ") Screen graphics is " +
                                           std::string(configuration.screenGraphics ? "en" : "dis") + "abled."));
    WriteAt(row++, 23, Numbered(n + 2, ") The alert chirp is turned " +
                                           std::string(configuration.alertChirp ? "on" : "off") + "."));
    WriteAt(row++, 23, Numbered(n + 3, ") " + SelectedPrinterLabel(8) + "printer on port " +
                                           SelectedPrinterLabel(9) + ","));
    WriteAt(row, 26, LowerCase(SelectedPrinterLabel(10)) + " quality, " + SelectedPrinterLabel(11) +
                         "-pitch (cpi).");

    UseColours(Role::FieldCursor);
    WriteAt(cursorRow, 56, " | ");
    UseColours(Role::Text);
    WriteAt(row + 2, 24, "To change any of these parameters,");
    WriteAt(row + 3, 22, "select RECONFIGURE THIS PROGRAM from");
    WriteAt(row + 4, 22, "the MAIN MENU on the next display.");

    UseColours(Role::Message);
    WriteAt(19, 5, "FIRST TIME USER:- select SEE PROGRAM SPECIFICATIONS from the MAIN MENU.");
    UseColours(Role::Prompt);
    WriteAt(21, 26, "Press any key to continue. ");
    UseColours(Role::WaitMark);
    WriteText(std::string(1, '\x16'), false);

    ShowCursorAt(cursorRow, 57);
    WaitKey();
    SetCursor(1, 1, 0);
    ScreenStack(Stack::Get);
}

}  // namespace zb
