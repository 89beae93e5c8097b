// The printed form on the paper: a page whose first and last lines are printed full
// width, rendered on Letter and on A4, read back by pdftotext -bbox. Every word lies
// inside the quarter inch an office printer cannot print, the columns and the lines
// keep the form's proportions, and the text stays selectable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/printer/pdf_renderer.h"

namespace zb {
namespace {

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The first page's words as pdftotext -bbox gives them.
Page FirstPage(const std::filesystem::path& pdf) {
    Page page;
    FILE* pipe = popen(("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' - 2>/dev/null").c_str(), "r");
    std::string html;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) html.append(buffer, got);
    if (pipe) pclose(pipe);
    std::smatch match;
    if (std::regex_search(html, match, std::regex(R"re(<page width="([\d.]+)" height="([\d.]+)")re"))) {
        page.width = std::stod(match[1]);
        page.height = std::stod(match[2]);
    }
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        page.words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                              (*it)[5]});
    }
    return page;
}

const Word* Find(const Page& page, const std::string& text) {
    for (const Word& word : page.words) {
        if (word.text == text) return &word;
    }
    return nullptr;
}

TEST(PdfMargins, TheFormFitsThePrintableAreaOfBothPapers) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    // Line 1 and line 66 each hold 80 columns at 10 characters an inch: the whole 8 inch
    // print line, from the first column to the last.
    const std::string full = "L1" + std::string(76, 'A') + "R1";
    const std::string last = "L66" + std::string(74, 'B') + "R66";
    std::string stream = "\x1b@" + full + "\r\n";
    for (int line = 2; line <= 65; ++line) stream += "\r\n";
    stream += last + "\r\f";
    const double margin = 18;  // a quarter inch
    const double scales[2] = {756.0 / 793, 559.276 / 576};
    int paperIndex = 0;
    for (PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
        const PdfDocument document = RenderPrinterBytes(stream, paper, CalendarDate{2027, 1, 4}, "MARGINS");
        ASSERT_EQ(document.problem, "");
        // A name of this process's own: test runs of other checkouts share the directory.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("zb-margins-" + std::to_string(getpid()) + ".pdf");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(document.bytes.data()),
                                                     static_cast<std::streamsize>(document.bytes.size()));
        const Page page = FirstPage(file);
        std::filesystem::remove(file);
        const char* name = paper == PaperSize::A4 ? "A4" : "Letter";
        EXPECT_NEAR(page.width, paper == PaperSize::A4 ? 595.276 : 612, 0.01) << name;
        ASSERT_EQ(page.words.size(), 2u) << name;
        const Word* first = Find(page, full);
        const Word* bottom = Find(page, last);
        ASSERT_TRUE(first && bottom) << name;
        for (const Word* word : {first, bottom}) {
            EXPECT_GE(word->xMin, margin) << name << " " << word->text.substr(0, 3);
            EXPECT_GE(word->yMin, margin) << name;
            EXPECT_LE(word->xMax, page.width - margin) << name;
            EXPECT_LE(word->yMax, page.height - margin) << name;
        }
        // The same scale across as down: 8 inches of print line against the 65 line
        // steps from the first line to the last, 65/6 inches.
        const double across = (first->xMax - first->xMin) / (8 * 72);
        const double down = (bottom->yMax - first->yMax) / (65 * 12);
        EXPECT_NEAR(across, down, 0.002) << name;
        EXPECT_NEAR(across, scales[paperIndex++], 0.002) << name;
        // The form sits in the middle of the sheet.
        EXPECT_NEAR(first->xMin, page.width - first->xMax, 0.5) << name;
    }
}

}  // namespace
}  // namespace zb
