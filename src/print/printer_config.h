// The PRINTER CONFIGURATION screen, reached from the printouts menu and from the
// program configuration, and the storing of a new printer selection from the printouts
// menu into the registry's display-and-printer byte.
#pragma once

namespace zb {

enum class PrinterConfigCaller { PrintoutsMenu, ProgramConfiguration };

// Runs the screen; returns 0 when nothing is to be stored, else 16 + the four selection
// bits (bit 0 make, 1 port, 2 quality, 3 pitch: each selection - 1). The result is also
// left as the registry's pending printer value.
int EditPrinterParameters(PrinterConfigCaller caller);

// Stores a result of 16 or more from the printouts menu: the registry byte's low four
// bits and the table's selections.
void KeepPrinterSelection(int result);

}  // namespace zb
