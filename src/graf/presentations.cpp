#include <array>

#include "model/model.h"
#include "graf/drawing.h"
#include "graf/graf.h"
#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {

namespace {

// In columns of 8 pixels, 42 columns cover x 0 to 335, the box GraphicsHelp clears; change both
// together.
constexpr int kHelpWidth = 42;

// Line 0 goes on the bottom row, lines 1 to 9 over the menu.
constexpr std::array<const char*, 10> kHelpText = {
    "Press any key to exit Help.",
    "To keep a picture of this screen, press",
    "<F9>: it is saved without the menu as a",
    "PNG file in the PRINTS folder beside your",
    "budgets, and the bottom line says where.",
    "Open or print that file with any picture",
    "viewer.  To look at the screen without",
    "the menu first:",
    "   (1) press <F10> to hide the menu.",
    "   (2) press any key to show it again.",
};

void LoadHelpLines() {
    presentations.helpLines.clear();
    for (const char* line : kHelpText) {
        std::string text(line);
        text.resize(kHelpWidth, ' ');
        presentations.helpLines.push_back(text);
    }
}

// The axes, their marks, the file name and the scale labels both views stand on.
void DrawScaleFrame(float topDollars) {
    ClearScreen();
    const int right = presentations.xRight;
    DrawLine(75, 91, 75, 175);
    DrawLine(right, 91, right, 175);
    // Eleven marks, 8 pixels apart, line up with text rows 12 to 22, where the labels below are
    // written.
    for (int y = 91; y <= 171; y += 8) {
        DrawLine(72, y, 74, y);
        DrawLine(right, y, right + 3, y);
    }
    // The column follows the right edge: 58 for 52 weeks and 63 for 53, five columns being the 40
    // pixels by which xRight moves.
    WriteGraphicsText(11, 5 * budget.weeks - 202, "File " + budget.fileName);
    WriteFormattedAt(12, 1, presentations.topLabel, {Num(topDollars)});
    // Labels fall by tenths of the top: for 5000 dollars, row 13 shows 4500 and row 22 shows 0.
    for (int e = 9, row = 13; e >= 0; --e, ++row) {
        WriteFormattedAt(row, 1, presentations.scaleLabel, {e * static_cast<double>(topDollars) / 10.0});
    }
}

std::string BudgetName() {
    const std::string name = TrimRight(budget.fileName);
    // Keeps what stands before the first point; a name without one is kept whole.
    return name.substr(0, name.find('.'));
}

void ClearNotice() {
    if (!presentations.noticeShown) return;
    WriteGraphicsText(25, 1, std::string(79, ' '));
    presentations.noticeShown = false;
}

// Covers rows 3 to 9 and columns 1 to 34, enough for seven menu lines of 30 characters starting at
// column 4 or before.
void HideMenu() { FillBox(0, 16, 271, 71, 0); }

// The screen as it stands, without the menu, as a picture; the bottom row says where.
void SavePicture() {
    // The menu goes before the picture is taken and the new notice is written after it, so neither
    // appears in the file.
    HideMenu();
    ClearNotice();
    const PrintsFile saved = SaveGraphicsPng(BudgetName());
    // An empty file name means the save failed and the problem is shown. Otherwise 17 characters
    // of lead, 61 of name and the point make 79.
    const std::string notice = saved.file.empty() ? (saved.problem + ".").substr(0, 79)
                                                  : "Picture saved as " + saved.file.substr(0, 61) + ".";  // up to column 79
    WriteGraphicsText(25, 1, notice);
    presentations.noticeShown = true;
}

}  // namespace

void WriteGraphicsText(int row, int column, std::string_view text) {
    SetCursor(row, column);
    WriteText(text, false);
}

MenuLine MakeMenuLine(int column, std::string_view text) {
    std::string padded(text);
    padded.resize(30, ' ');
    return {column, padded};
}

Key AskMenuKey(const std::vector<MenuLine>& lines) {
    for (;;) {
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) WriteGraphicsText(3 + i, lines[static_cast<size_t>(i)].column, lines[static_cast<size_t>(i)].text);
        const Key pressed = WaitKey();
        ClearNotice();
        if (pressed.IsScan(scan::kF1)) {
            GraphicsHelp();
        } else if (pressed.IsScan(scan::kF9)) {
            SavePicture();
        } else if (pressed.IsScan(scan::kF10)) {
            HideMenu();
            WaitKey();
        } else {
            return pressed;
        }
    }
}

void GraphicsHelp() {
    WriteGraphicsText(25, 1, presentations.helpLines[0]);
    for (int row = 1; row <= 9; ++row) WriteGraphicsText(row, 1, presentations.helpLines[static_cast<size_t>(row)]);
    WaitKey();
    // Help also covers rows 1 and 2, so the clearing starts at y 0. The menu is wiped too, and
    // AskMenuKey draws it again.
    FillBox(0, 0, 335, 71, 0);
    WriteGraphicsText(25, 1, std::string(kHelpWidth, ' '));
}

void GraphicPresentations() {
    LoadHelpLines();
    const BudgetResults results = OpenBudgetResults();
    presentations.top = TopOfBudget(results);
    presentations.scaleTop = ScaleTopFor(presentations.top);
    const LabelTemplates labels = LabelTemplatesFor(presentations.top);
    presentations.topLabel = labels.top;
    presentations.scaleLabel = labels.scale;
    presentations.xRight = 40 * budget.weeks - 1485;
    FillWeekPlot(results);
    if (!SetGraphicsMode()) return;
    const float topDollars = static_cast<float>(static_cast<double>(presentations.scaleTop) / 100.0);
    presentations.graphicsStay = true;
    while (presentations.graphicsStay) {
        DrawScaleFrame(topDollars);
        if (presentations.quarterMode) {
            DrawQuarters();
        } else {
            DrawOverview();
        }
    }
    presentations.quarterMode = false;
    presentations.weekPlot.clear();
    presentations.helpLines.clear();
    presentations.noticeShown = false;
    SetTextMode();
}

}  // namespace zb
