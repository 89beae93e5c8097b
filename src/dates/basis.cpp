#include "dates/basis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dates/calendar.h"
#include "model/model.h"
#include "platform/platform.h"
#include "util/format.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"
#include "util/rounding.h"

namespace zb {

namespace {

constexpr int kLabelRow = 14;  // row 14 of the label table holds the texts of the basis

// The year a year text names, rounded to the nearest whole year and kept within
// the 16-bit range the header holds.
int16_t YearOfText(std::string_view text) {
    const double value = NearbyInt(std::clamp(NumericValue(text), -32768.0, 32767.0));
    return static_cast<int16_t>(value);
}

// Asks for the year until one is typed with Enter; false on F5.
bool AskForYear() {
    EditableField field{8, 40, 4, 3, "####", "", StartMode::Overtype};
    field.text = budget.yearText;  // the year is asked for in an empty field
    Chirp();
    for (;;) {
        const int code = EditField(field, 2).ending.code;
        UseColours(Role::Text);
        WriteAt(12, 1, std::string(kScreenColumns, ' '));
        if (code == key::kEnter) {
            budget.yearText = field.text;
            return true;
        }
        if (code == scan::kF5) return false;
        Chirp();
    }
}

// Makes sure budget.yearText holds a year after 1582, asking for it when it is empty.
bool AcceptYear() {
    bool typed = false;
    for (;;) {
        if (budget.yearText.empty()) {
            if (!AskForYear()) return false;
            typed = true;
        }
        if (YearOfText(budget.yearText) >= kFirstCalendarYear) return true;
        ClearBottomLine();
        Chirp();
        UseColours(Role::Emphasis);
        WriteAt(25, 4, budget.yearText + " is too early. Must be later than 1582. Press a key to continue.");
        WaitKey();
        if (!typed) return false;
        budget.yearText.clear();
    }
}

void BuildWeekLabelTable(const YearBasis& basis) {
    auto& table = budget.weekLabelTable;
    for (auto& row : table) row.fill("");
    table[kLabelRow][1] = budget.yearText;
    const std::vector<std::string> labels = WeekLabelsOfYear(basis);
    for (size_t i = 0; i < labels.size() && i < 52; ++i) table[i % 13 + 1][i / 13 + 1] = labels[i];
    table[kLabelRow][2] = " " + std::to_string(basis.weeks);
    table[kLabelRow][3] = basis.daysInYear == 366 ? "A LEAP YEAR" : "";
    table[kLabelRow][4] = basis.weeks == 53 && !labels.empty() ? labels.back() : "";
}

}  // namespace

std::string WeekLabelOf(int week) {
    const auto& table = budget.weekLabelTable;
    if (week == 53) return table[kLabelRow][4];
    if (week < 1 || week > 52) return "";
    return table[static_cast<size_t>((week - 1) % 13 + 1)][static_cast<size_t>((week - 1) / 13 + 1)];
}

void ShowBasisDisplay() {
    const auto& table = budget.weekLabelTable;
    const std::string weeksText = TrimLeft(table[kLabelRow][2]);
    UseColours(Role::BasisLine);
    SetCursor(15, 2);
    WriteFormatted(" YEAR & BUDGET BASIS: & WEEKS (WK/MO/DAY), EACH BEGINNING ON SUNDAY. ",
                   {TrimLeft(table[kLabelRow][1]), weeksText}, true);
    if (weeksText == "53") {
        UseColours(Role::BasisLongYear);
        WriteAt(15, 27, "53");
    }
    UseColours(Role::Text);
    WriteAt(23, 66, std::string(9, ' '));
    const int weeks = static_cast<int>(NumericValue(weeksText));
    for (int c = 1; c <= 6; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const int week = 9 * (c - 1) + r;
            if (week > weeks) continue;
            WriteAt(r + 15, 13 * c - 12, FormatText("## ", {static_cast<double>(week)}) + WeekLabelOf(week));
        }
    }
    WriteAt(24, 65, table[kLabelRow][3]);
}

bool BudgetBasis(Basis keyword) {
    const bool show = keyword == Basis::Show;
    if (!AcceptYear()) return false;
    const int16_t year = YearOfText(budget.yearText);
    if (show) {
        ClearBottomLine();
        BuildWeekLabelTable(BasisOfYear(year));
        ShowBasisDisplay();
        return true;
    }
    const YearBasis basis = BasisOfYear(year);
    budget.year = year;
    budget.weeks = static_cast<int16_t>(basis.weeks);
    budget.daysInYear = static_cast<int16_t>(basis.daysInYear);
    budget.week1Day = static_cast<int16_t>(basis.week1Day);
    return true;
}

}  // namespace zb
