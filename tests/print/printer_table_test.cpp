#include "print/printer_table.h"

#include <gtest/gtest.h>

#include "support/headless.h"
#include "util/config.h"

namespace zb {
namespace {

TEST(PrinterTable, SelectionsFromTheDisplayByteAndFixedCells) {
    test::Headless h;
    LoadPrinterTable(0x9A);  // colour background 1, bits 1 and 3 set
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 2, 1, 2}));
    const char* expected[4][2][2] = {
        {{"  Epson\xff  ", " "}, {"  IBM Pro ", " "}},
        {{"  LPT1    ", " "}, {"  LPT2    ", " "}},
        {{"  LETTER  ", "1"}, {"  DRAFT   ", "0"}},
        {{"  10      ", "P"}, {"  12      ", "M"}},
    };
    for (int row = kPrinterFirstRow; row <= kPrinterLastRow; ++row) {
        for (int choice = 0; choice < 2; ++choice) {
            const PrinterChoice& cell = PrinterRow(row).choices[static_cast<size_t>(choice)];
            EXPECT_EQ(cell.label, expected[row - 8][choice][0]) << row << " " << choice;
            EXPECT_EQ(std::string(1, cell.code), expected[row - 8][choice][1]) << row << " " << choice;
        }
    }
    EXPECT_EQ(SelectedPrinterLabel(8), "Epson\xff") << "character 255 survives the trimming";
    EXPECT_EQ(SelectedPrinterLabel(9), "LPT2");
    EXPECT_EQ(SelectedPrinterLabel(11), "12");

    LoadPrinterTable(0x8F);  // bit 7 is not checked
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{2, 2, 2, 2}));
    EXPECT_EQ(SelectedPrinterLabel(8), "IBM Pro");
    LoadPrinterTable(0x00);
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(SelectedPrinterLabel(10), "LETTER");
}

}  // namespace
}  // namespace zb
