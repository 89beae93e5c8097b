#include <cmath>
#include <cstdlib>
#include <string>

#include "model/model.h"
#include "graf/drawing.h"
#include "graf/graf.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/rounding.h"

namespace zb {

namespace {

// Week i of a quarter is week offset + i of the year, so the fourth quarter starts at week 40.
struct Quarter {
    const char* ordinal;
    const char* nextOrdinal;
    int offset;  // weeks before the quarter's first
    const char* secondMonth;
    const char* thirdMonth;
};

constexpr Quarter kQuarters[4] = {{"1st", "2nd", 0, "FEB", "MAR"},
                                  {"2nd", "3rd", 13, "MAY", "JUN"},
                                  {"3rd", "4th", 26, "AUG", "SEP"},
                                  {"4th", "1st", 39, "NOV", "DEC"}};

// On the centre line of the rising sample week in the key (x = 476), which is why removing the
// sample means mending that line.
constexpr int kIncomeSampleX = 476, kIncomeSampleY = 43;

const WeekPlot& Plot(int week) { return presentations.weekPlot[static_cast<size_t>(week)]; }
// A week's label; blank for a week the year does not have.
const std::string& Label(int week) {
    static const std::string blank(6, ' ');
    const auto& plots = presentations.weekPlot;
    return week >= 1 && static_cast<size_t>(week) < plots.size() ? plots[static_cast<size_t>(week)].label : blank;
}

void WriteNumberAt(int row, int column, int number) {
    SetCursor(row, column);
    WriteFormatted("##", {static_cast<double>(number)}, true);
}

void DrawKey() {
    FillBox(0, 8, 639, 71, 0);
    const std::string arrow(1, kRightTriangle);
    WriteGraphicsText(2, 55, "* KEY *");
    WriteGraphicsText(4, 46, "THE BUDGET");
    WriteGraphicsText(5, 46, "Expenses - -" + arrow);
    WriteGraphicsText(7, 46, "Range of");
    WriteGraphicsText(8, 46, "balances - -" + arrow);
    WriteGraphicsText(9, 58, "rising  falling ");
    DrawBox(351, 19, 583, 75);
    SeedRandom(SecondsSinceMidnight());
    PlotPoint(451, 27);
    // Seven dashed pieces with random heights, 20 to 31 for fractions from 0 up to 1, imitate a
    // line of balances beside "THE BUDGET".
    for (int x = 468; x <= 570; x += 17) {
        DrawLineFromLast(x, static_cast<int>(Floor(RandomFraction() * 12 + 20)), kDefaultColour, kDashed);
    }
    for (int k = 0; k <= 1; ++k) {  // a rising and a falling sample week
        const int c = 476 + 64 * k;
        DrawLine(472 + 64 * k, 35, c + 4, 35);
        DrawLine(c, 34, c, 63);
        DrawBox(c - 8, 48, c + 8, 63);
        // The offsets 72 and 56 swap the sides: the rising sample has hatch A left of its centre
        // line (472 of 476), the falling one right of it (544 of 540). DrawWeekBox must keep to
        // the same pattern.
        Paint(472 + 72 * k, 55, kHatchA);
        Paint(480 + 56 * k, 55, kHatchB);
    }
}

void DrawFrame() {
    DrawBox(75, 91, presentations.xRight, 171);
    for (int x = 75; x <= presentations.xRight; x += 40) DrawLine(x, 172, x, 174);
}

// The search includes `from` itself and compares the label's first three characters, case
// included. Returns 0, which is no week number, when no week matches.
int FirstWeekOfMonth(const char* month, int from) {
    for (int w = from; w <= budget.weeks; ++w) {
        if (Label(w).compare(0, 3, month) == 0) return w;
    }
    return 0;
}

// Turns a week into a text column: week 5 of the first quarter with shift 7 gives 5 * 4.62 + 7 =
// 30.1, so column 30.
int MonthColumn(int week, int offset, double shift) {
    return static_cast<int>(NearbyInt((week - offset) * 4.62 + shift));
}

void WriteQuarterLabels(const Quarter& quarter, bool fourteenWeeks) {
    const int s = quarter.offset;
    WriteGraphicsText(11, 11, quarter.ordinal);
    // Column 77 is where a fourteenth box writes its week number (5 * 14 + 7); a quarter of
    // thirteen would leave the old number standing.
    WriteGraphicsText(23, 77, "  ");
    WriteGraphicsText(24, 10, std::string(70, ' '));
    WriteGraphicsText(24, 3, "begins " + Label(s + 1));
    const int m2 = FirstWeekOfMonth(quarter.secondMonth, 4);
    if (m2 > 0) {
        WriteGraphicsText(24, MonthColumn(m2, s, 7), Label(m2));
        const int m3 = FirstWeekOfMonth(quarter.thirdMonth, m2);
        if (m3 > 0) WriteGraphicsText(24, MonthColumn(m3, s, 9), Label(m3));
    }
    // The closing label moves five columns right for a fourteenth week. The blanks on either side
    // overwrite what the other form may have left.
    if (fourteenWeeks) {
        WriteGraphicsText(24, 70, "     " + Label(53));
    } else {
        WriteGraphicsText(24, 70, Label(s + 13) + "     ");
    }
}

void DrawWeekBox(int i, int w) {
    const WeekPlot& plot = Plot(w);
    const int x = plot.xQuarter, b = plot.yBegin, e = plot.yEnd, p = plot.yExpenses;
    WriteNumberAt(23, 5 * i + 7, w);
    DrawBox(x - 8, b, x + 8, e);
    // Boxes one pixel high or flat have no inside, so a fill would start on the border. The centre
    // line comes first because it keeps the two hatches in their own halves.
    if (std::abs(b - e) > 1) {
        DrawLine(x, b, x, e);
        const bool falls = e > b;
        Paint(x - 4, (e + b) / 2, falls ? kHatchB : kHatchA);
        Paint(x + 4, (e + b) / 2, falls ? kHatchA : kHatchB);
    }
    DrawLine(x - 4, p, x + 4, p);
    // Screen y grows downwards. The stem runs from the expenses mark to the end balance when that
    // lies between the begin balance and the mark, otherwise to the begin balance: b = 100, e =
    // 120, p = 150 gives q = 120, so the stem stops at the box's lower edge.
    const int q = ((e > b && e < p) || (e < b && e > p)) ? e : b;
    if (q < p) {
        DrawLine(x, p + 1, x, q);
    } else {
        DrawLine(x, p - 1, x, q);
    }
    // The first week of a later quarter is joined to the left axis at the mean height of its own
    // and the previous week's begin balance, the height at which the previous quarter's line met
    // the right axis.
    if (w == 14 || w == 27 || w == 40) DrawLine(75, (b + Plot(w - 1).yBegin) / 2, x, b, kDefaultColour, kDashed);
    // Only within the quarter: the week before the first box is plotted near the right end of the
    // graph, or does not exist for week 1.
    if (i > 1) DrawLine(Plot(w - 1).xQuarter, Plot(w - 1).yBegin, x, b, kDefaultColour, kDashed);
}

void DrawQuarter(const Quarter& quarter) {
    const bool fourteenWeeks = quarter.offset == 39 && budget.weeks == 53;
    const int n = fourteenWeeks ? 14 : 13;
    WriteQuarterLabels(quarter, fourteenWeeks);
    // Stays one pixel inside the frame, which is drawn only once and must survive.
    FillBox(76, 92, presentations.xRight - 1, 170, 0);
    for (int i = 1; i <= n; ++i) DrawWeekBox(i, quarter.offset + i);
    const int last = quarter.offset + n;
    // True for last weeks 13, 26 and 39; the fourth quarter has no following week to aim at.
    if (last < 40) {
        // On to the right axis, wherever the year's length puts it.
        const WeekPlot& plot = Plot(last);
        DrawLine(plot.xQuarter, plot.yBegin, presentations.xRight, (plot.yBegin + Plot(last + 1).yBegin) / 2,
                 kDefaultColour, kDashed);
    }
}

// Income is end balance minus begin balance plus expenses, worked out here in pixels: yBegin 120,
// yEnd 110 and yExpenses 150 give 140, ten pixels above the expenses mark. The week count must
// follow the same 53-week rule as DrawQuarter.
void ShowIncome(const Quarter& quarter) {
    WriteGraphicsText(6, 46, "Income - - -" + std::string(1, kRightTriangle));
    DrawCircle(kIncomeSampleX, kIncomeSampleY, 2, 0);
    DrawCircle(kIncomeSampleX, kIncomeSampleY, 1, 1);
    const int n = quarter.offset == 39 && budget.weeks == 53 ? 14 : 13;
    for (int w = quarter.offset + 1; w <= quarter.offset + n; ++w) {
        const WeekPlot& plot = Plot(w);
        const int iy = plot.yEnd + plot.yExpenses - plot.yBegin;
        // Begin and end balance share a height here, so the dot would land on the expenses mark.
        if (iy == plot.yExpenses) continue;
        DrawCircle(plot.xQuarter, iy, 2, 0);
        DrawCircle(plot.xQuarter, iy, 1, 1);
    }
}

void HideIncomeSample() {
    WriteGraphicsText(6, 46, std::string(13, ' '));
    DrawCircle(kIncomeSampleX, kIncomeSampleY, 1, 0);
    // Redraws the piece of the sample week's centre line that the dot and its dark ring covered.
    DrawLine(kIncomeSampleX, 41, kIncomeSampleX, 45);
}

// DrawQuarters finds the F8 line by its index, 5, so adding or moving lines above it means
// changing kIncomeRow.
std::vector<MenuLine> QuarterMenu(const Quarter& next) {
    return {MakeMenuLine(1, "Select from:-"), MakeMenuLine(4, "F1: Help."),
            MakeMenuLine(4, std::string("F2: Plot the ") + next.ordinal + " QUARTER."),
            MakeMenuLine(4, "F4: Plot budget overview."), MakeMenuLine(4, "F5: Exit."),
            MakeMenuLine(4, "F8: Show expected income."), MakeMenuLine(3, "F10: Hide this menu.")};
}

}  // namespace

void DrawQuarters() {
    presentations.quarterMode = false;
    DrawFrame();
    DrawKey();
    WriteGraphicsText(11, 15, "QUARTER" + budget.yearText + ".");
    WriteGraphicsText(23, 3, "Week");
    constexpr int kIncomeRow = 5;  // the menu line of F8
    for (int q = 0;; q = (q + 1) % 4) {
        const Quarter& quarter = kQuarters[q];
        DrawQuarter(quarter);
        std::vector<MenuLine> menu = QuarterMenu(kQuarters[(q + 1) % 4]);
        const MenuLine incomeLine = menu[kIncomeRow];
        for (bool next = false; !next;) {
            const Key pressed = AskMenuKey(menu);
            if (pressed.IsScan(scan::kF2)) {
                HideIncomeSample();
                menu[kIncomeRow] = incomeLine;
                next = true;
            } else if (pressed.IsScan(scan::kF4)) {
                return;
            } else if (pressed.IsScan(scan::kF5) || pressed.IsOrdinary(key::kEsc)) {
                presentations.graphicsStay = false;
                return;
            } else if (pressed.IsScan(scan::kF8)) {
                ShowIncome(quarter);
                menu[kIncomeRow].text = std::string(30, ' ');
            } else {
                Chirp();
            }
        }
    }
}

}  // namespace zb
