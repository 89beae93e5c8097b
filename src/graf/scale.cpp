#include <algorithm>
#include <cmath>

#include "calc/results.h"
#include "model/model.h"
#include "graf/graf.h"
#include "util/rounding.h"

namespace zb {

GraphicsState presentations;

namespace {

int64_t LargestOf(int64_t top, double cents) {
    return cents > static_cast<double>(top) ? RoundedCents(cents) : top;
}

}  // namespace

// The begin balances and expenses set the scale; the last end balance and the expected
// income may lie above them all, and would then be drawn through the texts above the
// graph, so they raise the scale too, but only when they pass the scale's top: a budget
// they fit keeps the scale the begin balances and expenses give.
int64_t TopOfBudget(const BudgetResults& results) {
    int64_t top = 0;
    for (int w = 1; w <= results.weeks; ++w) {
        const WeekResult& week = results.Week(w);
        top = LargestOf(top, week.beginBalance);
        top = LargestOf(top, week.expenses);
    }
    int64_t beyond = top;
    for (int w = 1; w <= results.weeks; ++w) {
        const WeekResult& week = results.Week(w);
        beyond = LargestOf(beyond, week.endBalance);
        beyond = LargestOf(beyond, static_cast<double>(week.expectedIncome));
    }
    return beyond > ScaleTopFor(top) ? beyond : top;
}

int64_t TopOfBudget() { return TopOfBudget(OpenBudgetResults()); }

// Up to two significant digits: the smallest multiple of 10^(digits - 2) not below top.
int64_t ScaleTopFor(int64_t top) {
    if (top <= 10) return 10;
    const int digits = DecimalDigits(top);
    int64_t unit = 1;
    for (int i = 2; i < digits; ++i) unit *= 10;
    return (top + unit - 1) / unit * unit;
}

LabelTemplates LabelTemplatesFor(int64_t top) {
    if (top < 10000) return {" $$##.##", "   ##.##"};
    return {"$$#####,", "  ##,###"};
}

// Heights far off the screen (a balance far below zero) are held a screen's height or
// so away, where drawing clips them, so the pixel arithmetic cannot overflow.
int PlotY(double cents) {
    double marks = Floor(cents * 80.0 / static_cast<double>(presentations.scaleTop));
    if (!(marks > -1000.0)) marks = -1000.0;
    if (marks > 1000.0) marks = 1000.0;
    return 170 - static_cast<int>(marks);
}

void FillWeekPlot(const BudgetResults& results) {
    presentations.weekPlot.assign(static_cast<size_t>(results.weeks) + 1, WeekPlot{});
    for (int w = 1; w <= results.weeks; ++w) {
        const WeekResult& week = results.Week(w);
        WeekPlot& plot = presentations.weekPlot[static_cast<size_t>(w)];
        plot.label = week.label;
        plot.yBegin = PlotY(week.beginBalance);
        plot.yEnd = PlotY(week.endBalance);
        plot.yExpenses = PlotY(week.expenses);
        plot.xOverview = 10 * w + 70;
        // Week 53 closes the fourth quarter as its fourteenth box.
        plot.xQuarter = w == 53 ? 611 : 40 * ((w - 1) % 13) + 91;
    }
}

}  // namespace zb
