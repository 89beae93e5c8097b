// The week selection screen: the weeks of the basis display (nine rows, six columns)
// are picked with Enter and browsed with the cursor keys.
#include <algorithm>
#include <string>
#include <vector>

#include "model/model.h"
#include "dates/basis.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "util/format.h"
#include "platform/terminal/keys.h"
#include "util/screen.h"
#include "util/colours.h"

namespace zb {

namespace {


int GridColumn(int week) { return (week - 1) / 9 + 1; }
int ScreenRow(int week) { return (week - 1) % 9 + 16; }
int NumberColumn(int week) { return 13 * GridColumn(week) - 12; }

std::string Number(int week) { return FormatText("##", {static_cast<double>(week)}); }

void UseLook(bool selected) {
    if (selected) UseColours(Role::WeekSelected);
    else UseColours(Role::Text);
}

// The whole cell: number and label, with a blank before it except in the first column.
void WriteCell(int week, bool selected) {
    UseLook(selected);
    const bool firstColumn = GridColumn(week) == 1;
    WriteAt(ScreenRow(week), NumberColumn(week) - (firstColumn ? 0 : 1),
            FormatText(firstColumn ? "## & " : " ## & ", {static_cast<double>(week), WeekLabelOf(week)}));
}

int LeftOf(int week, int weeks) {
    do {
        week = week == 1 ? 45 : week < 10 ? week + 44 : week - 9;
    } while (week > weeks);
    return week;
}

int RightOf(int week, int weeks) {
    do {
        week = week == 45 ? 1 : week > 45 ? week - 44 : week + 9;
    } while (week > weeks);
    return week;
}

}  // namespace

void SelectWeeks(std::vector<bool>& selected) {
    const int weeks = printJob.weekCount;
    int week = 1;
    for (;;) {
        UseColours(Role::WeekCursor);
        WriteAt(ScreenRow(week), NumberColumn(week), Number(week));
        const Key pressed = WaitKey();
        const int code = pressed.code;
        auto flag = selected.begin() + week;
        if (pressed.Ordinary()) {
            if (code == 13) {
                *flag = !*flag;
                WriteCell(week, *flag);
            } else if (code == 27) {
                printJob.printGo = false;
                return;
            } else {
                Chirp();
            }
            continue;
        }
        if (code == scan::kF2 || code == scan::kF5) {
            printJob.printGo = code == scan::kF2 && std::find(selected.begin() + 1, selected.end(), true) != selected.end();
            return;
        }
        const int from = week;
        switch (code) {
            case scan::kUp: week = week == 1 ? weeks : week - 1; break;
            case scan::kDown: week = week == weeks ? 1 : week + 1; break;
            case scan::kLeft: week = LeftOf(week, weeks); break;
            case scan::kRight: week = RightOf(week, weeks); break;
            case scan::kHome: week = 1; break;
            case scan::kEnd: week = weeks; break;
            default: Chirp(); break;
        }
        UseLook(selected[static_cast<size_t>(from)]);
        WriteAt(ScreenRow(from), NumberColumn(from), Number(from));
    }
}

}  // namespace zb
