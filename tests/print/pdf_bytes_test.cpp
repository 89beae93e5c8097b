// What every printout puts on paper, glyph for glyph: the sample's compact and verbose
// budgets and chosen weeks, on both papers, as the PDF draws them. The file
// tests/golden/pdf_hashes.txt holds the SHA-256 of each printout's drawing written out in
// full (every glyph's character, face, width and place, every underline stroke, the
// sheet and the form's place on it): it moves with any change to the pages and with
// nothing else, not the date, the fonts installed or the PDF library's version. A change
// to the pages on purpose makes it again (remove it and run with ZB_UPDATE_GOLDEN set);
// a mismatch leaves the drawing beside the test program to compare.
// The same streams also go through the PDF target as the program prints them, and the
// documents made there carry the program's date and one page for each page drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "dates/system_date.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/printer/pdf_layout.h"
#include "platform/printer/print_target.h"
#include "platform/printer/printer_port.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"

namespace zb {
namespace {

using test::Headless;

const std::filesystem::path kGolden = std::filesystem::path(ZB_SOURCE_DIR) / "tests/golden/pdf_hashes.txt";

std::string CommandOutput(const std::string& command) {
    std::string said;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) said.append(buffer, got);
        pclose(pipe);
    }
    return said;
}

std::string Sha256(const std::filesystem::path& file) {
    const std::string said = CommandOutput("sha256sum '" + file.string() + "'");
    return said.substr(0, said.find(' '));
}

// The printer bytes of one printout of the open budget, as the print subcommand runs it.
std::string PrinterStream(Headless& h, const std::function<void()>& printout) {
    platform.ports = {};
    systemDateState.dateConfirmed = true;
    platform.script.assign(2, ScriptedKey{"Y", KeyArrival::AtWait, 0});
    EXPECT_EQ(h.Run([&] {
        printout();
        EndPrintJob();
    }), test::RunEnd::Returned);
    return platform.ports[0].bytes;
}

// The stream's pages as the PDF draws them on the paper, in words, a line for each
// glyph and stroke, in points to a thousandth.
struct Drawings {
    std::string text;
    int pages = 0;
};

Drawings DrawingsOf(const std::string& stream, PaperSize paper) {
    Drawings drawings;
    char line[160];
    const PaperLayout sheet = LayoutOf(paper);
    std::snprintf(line, sizeof line, "sheet %.3f %.3f form at %.3f %.3f scale %.6f glyphs %.3f underline %.3f\n",
                  sheet.width, sheet.height, sheet.offsetX, sheet.offsetY, sheet.scale, kGlyphHeightPoints,
                  kUnderlineThickness);
    drawings.text += line;
    PrinterInterpreter printer;
    printer.pageFinished = [&](const PrintedPage& page) {
        const PageDrawing drawing = DrawingOf(page);
        drawings.text += "page " + std::to_string(++drawings.pages) + "\n";
        for (const UnderlineStroke& stroke : drawing.underlines) {
            std::snprintf(line, sizeof line, "underline %.3f-%.3f %.3f\n", stroke.fromX, stroke.toX, stroke.y);
            drawings.text += line;
        }
        for (const GlyphRun& run : drawing.runs) {
            std::snprintf(line, sizeof line, "run %s %.6f\n", run.face == 1 ? "bold" : "regular", run.width);
            drawings.text += line;
            for (const PlacedGlyph& glyph : run.glyphs) {
                std::snprintf(line, sizeof line, "U+%04X %.3f %.3f\n", static_cast<unsigned>(glyph.character),
                              glyph.x, glyph.baseline);
                drawings.text += line;
            }
        }
    };
    ResetPrinter(printer);
    for (char c : stream) FeedPrinter(printer, static_cast<uint8_t>(c));
    FinishPrinting(printer);
    return drawings;
}

// The drawing's hash; the drawing stays beside the test program when it is not the
// golden one, for comparing with the drawing of a build that passes.
std::string DrawingHash(const std::string& name, const std::string& drawing, const std::string& golden) {
    const std::filesystem::path file = std::filesystem::path(ZB_BINARY_DIR) / ("pdf-drawing-" + name + ".txt");
    std::ofstream(file, std::ios::binary) << drawing;
    const std::string hash = Sha256(file);
    if (hash == golden) std::filesystem::remove(file);
    return hash;
}

// The PDF target's document for the stream: its pages and dates as pdfinfo reads them.
std::string PrintedInfo(Headless& h, const std::string& stream, PaperSize paper) {
    BindPrintTarget(1, "pdf");
    SetPrintPaper(paper);
    TargetJobBegin(1, "EXAMPLE");
    for (char c : stream) {
        EXPECT_EQ(TargetStatus(1) & kPortFailure, 0);
        TargetWrite(1, static_cast<uint8_t>(c));
    }
    const std::string said = TargetJobEnd(1);
    EXPECT_TRUE(said.starts_with("Printed to PRINTS/")) << said;
    const std::filesystem::path file = h.File(said.substr(11));
    const std::string info = CommandOutput("pdfinfo -isodates '" + file.string() + "' 2>&1");
    std::filesystem::remove(file);
    return info;
}

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(kGolden);
    std::string name, hash;
    while (in >> name >> hash) hashes[name] = hash;
    return hashes;
}

TEST(PdfBytes, EveryPrintoutOnBothPapersDrawsTheSamePages) {
    Headless h;
    test::OpenSampleBudget(h);
    SetSystemDate({2028, 2, 29});  // the program's date, whatever the machine's day
    std::vector<bool> chosen(54, false);
    chosen[1] = chosen[5] = chosen[6] = chosen[52] = true;
    const std::map<std::string, std::string> streams = {
        {"compact", PrinterStream(h, [] { PrintBudget(false); })},
        {"verbose", PrinterStream(h, [] { PrintBudget(true); })},
        {"weeks", PrinterStream(h, [&] { PrintChosenWeeks(chosen); })},
    };
    const std::map<std::string, std::string> golden = ReadGolden();
    const bool remake = golden.empty() && std::getenv("ZB_UPDATE_GOLDEN");
    ASSERT_TRUE(remake || !golden.empty()) << "missing " << kGolden;
    const bool canReadPdf = std::system("pdfinfo -v >/dev/null 2>&1") == 0;
    std::map<std::string, std::string> made;
    for (const auto& [stream, bytes] : streams) {
        ASSERT_GT(bytes.size(), 1000u) << stream;
        for (PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
            const std::string name = stream + (paper == PaperSize::A4 ? "-a4" : "-letter");
            const Drawings drawings = DrawingsOf(bytes, paper);
            ASSERT_GT(drawings.pages, 0) << name;
            made[name] = DrawingHash(name, drawings.text, golden.count(name) ? golden.at(name) : "");
            if (!remake) {
                ASSERT_TRUE(golden.count(name)) << name;
                EXPECT_EQ(made[name], golden.at(name))
                    << "the pages of the " << name << " printout changed: see " << ZB_BINARY_DIR << "/pdf-drawing-"
                    << name << ".txt";
            }
            if (!canReadPdf) continue;
            const std::string info = PrintedInfo(h, bytes, paper);
            EXPECT_NE(info.find("CreationDate:    2028-02-29T00:00:00"), std::string::npos) << name << "\n" << info;
            EXPECT_NE(info.find("\nPages:           " + std::to_string(drawings.pages) + "\n"), std::string::npos)
                << name << "\n" << info;
        }
    }
    if (remake) {
        std::ofstream out(kGolden);
        for (const auto& [name, hash] : made) out << name << ' ' << hash << '\n';
    }
}

}  // namespace
}  // namespace zb
