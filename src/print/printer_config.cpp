#include "print/printer_config.h"

#include <array>
#include <string>

#include "platform/system/files.h"
#include "util/fileutil.h"
#include "platform/platform.h"
#include "print/printer_table.h"
#include "util/config.h"
#include "util/prompts.h"
#include "filing/screen_answers.h"
#include "store/registry.h"
#include "platform/terminal/keys.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

// The selections being edited, rows 8 to 11 (1 or 2 each).
using Selections = std::array<int, 4>;


// The panel is drawn from row 5, column 5, so its fourth to seventh lines fall on screen rows 8 to
// 11. Their empty cells begin at columns 18 and 29 and are 10 wide, just what the padded labels
// fill.
const char* const kPanel[] = {
    "┌─────────────────────────────────┐██                                 ",
    "│  SELECT ONE ITEM FROM EACH ROW  │██  This program expects to use a  ",
    "├───────────┬──────────┬──────────┤██  dot-matrix printer compatible  ",
    "│  PRINTER  │          │          │██  with one of the two listed in  ",
    "│  PORTED   │          │          │██  this table.                    ",
    "│  QUALITY  │          │          │██  There is no printer graphics   ",
    "│  PITCH    │          │          │██  requirement and this program   ",
    "├───────────┴──────────┴──────────┤██  sends only rudimentary control ",
    "│                                 │██  codes to the printer.          ",
    "└─────────────────────────────────┘██                                 ",
};

int& Selected(Selections& working, int row) { return working[static_cast<size_t>(row - kPrinterFirstRow)]; }

enum class Look { Plain, Selected, Cursor };

void WriteCell(int row, int choice, Look look) {
    if (look == Look::Plain) UseColours(Role::Label);
    if (look == Look::Selected) UseColours(Role::ChoiceSelected);
    if (look == Look::Cursor) UseColours(Role::ChoiceCursor);
    // Choice 1 lands at column 18 and choice 2 at column 29.
    WriteAt(row, 7 + 11 * choice, PrinterRow(row).choices[static_cast<size_t>(choice - 1)].label);
}

void DrawScreen(PrinterConfigCaller caller, Selections working) {
    ClearBottomLine();
    UseColours(Role::Message);
    WriteAt(25, 1, std::string(caller == PrinterConfigCaller::PrintoutsMenu ? "F5" : "<Enter>") +
                       ": LEAVE UNCHANGED");
    WriteAt(5, 1, std::string(800, ' '));
    UseColours(Role::TitleBar);
    WriteAt(3, 29, " PRINTER CONFIGURATION ");
    UseColours(Role::Label);
    for (int i = 0; i < 10; ++i) WriteAt(5 + i, 5, Cp437(kPanel[i]));
    UseColours(Role::PanelLegend);
    WriteAt(13, 6, " \x1a\x19\x18\x1b SELECT     F3:KEEP CHANGES ");
    for (int row = kPrinterFirstRow; row <= kPrinterLastRow; ++row) {
        for (int choice = 1; choice <= 2; ++choice) {
            WriteCell(row, choice, choice == Selected(working, row) ? Look::Selected : Look::Plain);
        }
    }
}

int ResultOfWorkingCopy(Selections working) {
    int bits = 0;
    for (int row = kPrinterFirstRow; row <= kPrinterLastRow; ++row) {
        bits |= (Selected(working, row) - 1) << (row - kPrinterFirstRow);
    }
    return 16 + bits;
}

bool WorkingCopyDiffers(Selections working) {
    for (int row = kPrinterFirstRow; row <= kPrinterLastRow; ++row) {
        if (Selected(working, row) != PrinterSelection(row)) return true;
    }
    return false;
}

void StoreSelectionBits(int bits) {
    for (size_t bit = 0; bit < 4; ++bit) {
        configuration.printerSelections[bit] = ((bits >> bit) & 1) + 1;
    }
    registry.pendingPrinterValue = bits;
}

}  // namespace

int EditPrinterParameters(PrinterConfigCaller caller) {
    const bool fromPrintouts = caller == PrinterConfigCaller::PrintoutsMenu;
    Selections working;
    auto Working = [&](int row) -> int& { return Selected(working, row); };
    for (int row = kPrinterFirstRow; row <= kPrinterLastRow; ++row) Working(row) = PrinterSelection(row);
    DrawScreen(caller, working);
    int row = kPrinterFirstRow;
    bool keep = false;
    for (;;) {
        const int choice = Working(row);
        WriteCell(row, choice, Look::Cursor);
        const Key pressed = WaitKey();
        const int code = pressed.code;
        bool leave = false;
        int nextRow = row;
        if (pressed.Ordinary()) {
            if (code == 27 || (code == 13 && !fromPrintouts)) leave = true;
            else Chirp();
        } else if (code == scan::kF3) {
            keep = leave = true;
        } else if (code == scan::kF5) {
            leave = fromPrintouts;
        } else if (code == scan::kRight) {
            Working(row) = 2;
        } else if (code == scan::kLeft) {
            Working(row) = 1;
        } else if (code == scan::kDown) {
            nextRow = row == kPrinterLastRow ? kPrinterFirstRow : row + 1;
        } else if (code == scan::kUp) {
            nextRow = row == kPrinterFirstRow ? kPrinterLastRow : row - 1;
        }
        if (Working(row) != choice) WriteCell(row, choice, Look::Plain);
        else if (nextRow != row) WriteCell(row, choice, Look::Selected);
        row = nextRow;
        if (leave) break;
    }
    const bool changed = WorkingCopyDiffers(working);
    UseColours(Role::Erase);
    DrawFrame(5, 5, 14, 74);
    const int result = keep && changed ? ResultOfWorkingCopy(working) : 0;
    registry.pendingPrinterValue = result;
    return result;
}

void KeepPrinterSelection(int result) {
    const int bits = (result - 16) & 15;
    const std::string file = RegistryPath();
    for (;;) {
        bool ignored = false;
        if (FileExists(file) != 0) {
            RetryPrompt("Unable to find " + file + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        } else {
            uint8_t stored = 0;
            int code = ReadRegistryByte(kDisplayByteOffset, stored);
            if (code == kFileOk) {
                const uint8_t upper = stored >= 128 ? (stored & 0xF0) : 0xD0;
                code = WriteRegistryByte(kDisplayByteOffset, static_cast<uint8_t>(upper | bits), OnScreen());
            }
            if (code == kFileOk) break;
            RetryPrompt("Unable to access " + file + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        }
        if (ignored) return;
    }
    StoreSelectionBits(bits);
}

}  // namespace zb
