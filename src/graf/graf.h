// The graphic presentations of a computed budget on the 640 x 200 graphics screen: the
// year overview (the begin balances as a filled curve, the expenses as a line) and the
// quarterly graphs (a box per week from its begin to its end balance, a tick for its
// expenses and, on request, a mark for its expected income), switched by a small menu of
// function keys; and the test of whether this terminal can show graphics at all.
//
// F9 in either view saves the screen without its menu as a picture in PRINTS/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/results.h"

namespace zb {

// Heights and places of one week in the pictures.
struct WeekPlot {
    int yBegin = 0;
    int yEnd = 0;
    int yExpenses = 0;
    int xOverview = 0;
    int xQuarter = 0;
    std::string label;  // the week's label
};

struct GraphicsState {
    bool testMade = false;    // GraphicsTest runs once a program run
    bool testPassed = false;  // its outcome, kept for later requests
    bool graphicsStay = false;
    bool quarterMode = false;  // false: the overview is drawn next; true: the quarters
    int64_t top = 0;           // cents: the largest amount the pictures show
    int64_t scaleTop = 10;     // cents at the top mark of the scale (y 90)
    std::string topLabel;      // templates of the scale labels
    std::string scaleLabel;
    int xRight = 595;
    std::vector<WeekPlot> weekPlot;  // index = week (1 to weeks); row 0 unused
    std::vector<std::string> helpLines;
    bool noticeShown = false;  // row 25 holds the picture notice until the next key
};

extern GraphicsState presentations;

// True when graphics can be shown; else shows the failure notice, whose "Press any key
// to ..." ends in the word given, and returns false. The test is made once a run; a
// failure is kept.
bool GraphicsTest(std::string_view noticeEnding);

// The presentations for the computed budget; returns in text mode.
void GraphicPresentations();

// Steps of the presentations.
void DrawOverview();
void DrawQuarters();
void GraphicsHelp();

// The scale: the largest amount shown (cents, whole; of the open budget when no results
// are given), the scale's top for it and the two label templates (top label, scale labels).
int64_t TopOfBudget(const BudgetResults& results);
int64_t TopOfBudget();
int64_t ScaleTopFor(int64_t top);
struct LabelTemplates {
    std::string top;
    std::string scale;
};
LabelTemplates LabelTemplatesFor(int64_t top);
int PlotY(double cents);  // 170 for 0, 90 for scaleTop
void FillWeekPlot(const BudgetResults& results);

}  // namespace zb
