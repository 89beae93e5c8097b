#include "print/printer_table.h"

#include "util/config.h"
#include "util/text.h"

namespace zb {

namespace {

std::string Label(std::string_view utf8) {
    std::string text = Cp437(utf8);
    text.resize(10, ' ');
    return text;
}

}  // namespace

PrinterTable FixedPrinterTable() {
    // Choice 1 of every row, then choice 2. U+00A0 is character 255: it looks like a
    // blank but survives the trimming of labels, so "An &printer." reads "An Epson printer."
    static const char* const kLabels[2][4] = {
        {"  Epson\u00A0", "  LPT1", "  LETTER", "  10"},
        {"  IBM Pro", "  LPT2", "  DRAFT", "  12"},
    };
    static const char kCodes[2][4] = {{' ', ' ', '1', 'P'}, {' ', ' ', '0', 'M'}};
    PrinterTable table;
    for (size_t choice = 0; choice < 2; ++choice) {
        for (size_t row = 0; row < 4; ++row) {
            table.rows[row].choices[choice] = {Label(kLabels[choice][row]), kCodes[choice][row]};
        }
    }
    return table;
}

// Filled from the start, so that the labels are there even before the first load.
PrinterTable printerTable = FixedPrinterTable();

PrinterParameter& PrinterRow(int row) {
    if (row < kPrinterFirstRow || row > kPrinterLastRow) row = kPrinterFirstRow;
    return printerTable.rows[static_cast<size_t>(row - kPrinterFirstRow)];
}

int PrinterSelection(int row) {
    if (row < kPrinterFirstRow || row > kPrinterLastRow) row = kPrinterFirstRow;
    return configuration.printerSelections[static_cast<size_t>(row - kPrinterFirstRow)] == 2 ? 2 : 1;
}

std::string SelectedPrinterLabel(int row) {
    const PrinterParameter& parameter = PrinterRow(row);
    return TrimLeft(TrimRight(parameter.choices[static_cast<size_t>(PrinterSelection(row) - 1)].label));
}

void LoadPrinterTable(uint8_t displayAndPrinterByte) {
    printerTable = FixedPrinterTable();
    for (size_t row = 0; row < 4; ++row) {
        configuration.printerSelections[row] = ((displayAndPrinterByte >> row) & 1) + 1;
    }
}

}  // namespace zb
