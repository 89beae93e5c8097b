// The printer parameter table: the four printer parameters (make, port, quality,
// pitch), the two fixed choices of each with their labels and codes, and the user's
// current choice of each (held once, as configuration.printerSelections, which the
// registry also updates when a new selection is stored). Filled from the registry's
// display-and-printer byte on every start-up pass; read by the print jobs, the printer
// configuration screen and the configuration display.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zb {

struct PrinterChoice {
    std::string label;  // exactly 10 characters, blank-padded on the right
    char code = ' ';    // one character; a blank when there is none
};

struct PrinterParameter {
    std::array<PrinterChoice, 2> choices;  // choice 1 and choice 2
};

constexpr int kPrinterFirstRow = 8;  // rows 8 (make), 9 (port), 10 (quality), 11 (pitch)
constexpr int kPrinterLastRow = 11;

struct PrinterTable {
    std::array<PrinterParameter, 4> rows;  // rows 8 to 11, in that order
};

extern PrinterTable printerTable;

// The table as the program has it from the start: both makes, both ports, both
// qualities and both pitches with their labels and codes.
PrinterTable FixedPrinterTable();

// The parameter of a table row (8 to 11), and its current selection (1 or 2).
PrinterParameter& PrinterRow(int row);
int PrinterSelection(int row);
// The label of the current selection of a row, with leading and trailing blanks removed
// (the code-255 character that ends the first make label is kept).
std::string SelectedPrinterLabel(int row);

// Fills every label and code from the fixed table and sets each row's selection to its
// bit of the display-and-printer byte plus 1 (bit 0 make, 1 port, 2 quality, 3 pitch).
void LoadPrinterTable(uint8_t displayAndPrinterByte);

}  // namespace zb
