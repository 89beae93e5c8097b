#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "graf/drawing.h"
#include "graf/graf.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/rounding.h"

namespace zb {

namespace {

// The band under the zero line (y 171 to 174) joins every strip under the curve; the
// curve is kept above its bottom row, which the ground fill starts from, so a week that
// begins at or below zero can neither seal the fill off nor let it out above the curve.
constexpr int kLowestCurveY = 173;
constexpr int kGroundSeedY = 174;

const WeekPlot& Plot(int week) { return presentations.weekPlot[static_cast<size_t>(week)]; }

int CurveY(int week) { return std::min(Plot(week).yBegin, kLowestCurveY); }

int RandomY(int span, int base) { return static_cast<int>(Floor(RandomFraction() * span + base)); }

void DrawKey() {
    FillBox(0, 8, 639, 79, 0);
    WriteGraphicsText(2, 56, "* KEY *");
    WriteGraphicsText(6, 50, "THE BUDGET");
    WriteGraphicsText(8, 50, "Expenses");
    DrawBox(383, 19, 555, 68);
    DrawBox(475, 50, 545, 27);
    DrawLine(545, 27, 475, 27, 0);
    SeedRandom(SecondsSinceMidnight());
    for (int x = 485; x <= 535; x += 10) DrawLineFromLast(x, RandomY(28, 19));
    DrawLineFromLast(545, 27);
    Paint(476, 49, kAreaDots);
    PlotPoint(475, 59);
    for (int x = 485; x <= 545; x += 10) DrawLineFromLast(x, RandomY(12, 53));
}

void DrawBalanceCurve() {
    for (int w = 1; w <= budget.weeks; ++w) DrawLineFromLast(Plot(w).xOverview, CurveY(w));
}

void DrawBalances() {
    const int right = presentations.xRight;
    const int last = budget.weeks;
    PlotPoint(80, 174);
    DrawBalanceCurve();
    DrawLineFromLast(Plot(last).xOverview, 174);
    for (int w = 2; w <= last - 1; ++w) DrawLine(Plot(w).xOverview, CurveY(w), Plot(w).xOverview, 170);
    Paint(81, kGroundSeedY, kGroundDots);
    FillBox(75, 171, right, 175, 0);
    DrawLine(75, 171, right, 171);
    for (int w = 2; w <= last - 1; ++w) DrawLine(Plot(w).xOverview, 170, Plot(w).xOverview, CurveY(w), 0, kThinned);
    // Thinning the week lines takes the curve's own pixel where a line meets it on a
    // pixel its pattern erases: the curve is drawn again over them.
    PlotPoint(Plot(1).xOverview, CurveY(1));
    DrawBalanceCurve();
}

void DrawExpenses() {
    const int last = budget.weeks;
    PlotPoint(80, Plot(1).yExpenses);
    for (int w = 1; w <= last; ++w) DrawLineFromLast(Plot(w).xOverview, Plot(w).yExpenses);
    for (int w = last; w >= 1; --w) DrawLineFromLast(Plot(w).xOverview, Plot(w).yExpenses - 1);
}

struct WeekMark {
    int x;
    int column;
    int week;
};

void DrawWeekMarks() {
    WriteGraphicsText(23, 1, " Week:-");
    WriteGraphicsText(24, 1, " begins");
    WeekMark marks[] = {{80, 10, 1}, {200, 26, 13}, {330, 42, 26}, {460, 58, 39}, {590, 74, 52}};
    if (budget.weeks == 53) marks[4] = {600, 76, 53};
    for (const WeekMark& mark : marks) {
        DrawBox(mark.x, 172, mark.x + 1, 174);
        SetCursor(23, mark.column);
        WriteFormatted("##", {static_cast<double>(mark.week)}, true);
        WriteGraphicsText(24, mark.column - 1, Plot(mark.week).label);
    }
}

std::vector<MenuLine> OverviewMenu() {
    return {MakeMenuLine(1, "Select from:-"), MakeMenuLine(4, "F1: Help."),
            MakeMenuLine(4, "F2: Plot quarterly graphs."), MakeMenuLine(1, ""),
            MakeMenuLine(4, "F5: Exit."), MakeMenuLine(1, ""),
            MakeMenuLine(3, "F10: Hide this menu.")};
}

}  // namespace

void DrawOverview() {
    presentations.quarterMode = true;
    DrawKey();
    WriteGraphicsText(11, 9, budget.yearText + " BUDGET OVERVIEW.");
    DrawBox(75, 91, presentations.xRight, 175);
    DrawBalances();
    DrawExpenses();
    DrawWeekMarks();
    const std::vector<MenuLine> menu = OverviewMenu();
    for (;;) {
        const Key pressed = AskMenuKey(menu);
        if (pressed.IsScan(scan::kF2)) return;
        if (pressed.IsScan(scan::kF5) || pressed.IsOrdinary(key::kEsc)) {
            presentations.graphicsStay = false;
            return;
        }
        Chirp();
    }
}

}  // namespace zb
