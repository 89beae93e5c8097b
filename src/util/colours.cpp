#include "util/colours.h"

#include <array>
#include <cstddef>

#include "platform/platform.h"
#include "util/config.h"

namespace zb {

namespace {

struct RoleColours {
    int monoForeground, monoBackground;
    int colourForeground, colourBackground;
};

// By role, in the order of Role: monochrome foreground and background, then colour.
constexpr std::array<RoleColours, 63> kRoles = {{
    {7, 0, 7, 0},  // Text
    {11, 0, 11, 0},  // Message
    {14, 0, 14, 0},  // Prompt
    {15, 0, 15, 0},  // Emphasis
    {12, 0, 12, 0},  // Warning
    {13, 0, 13, 0},  // Fault
    {0, 7, 0, 7},  // Label
    {0, 0, 0, 0},  // Erase
    {30, 0, 30, 0},  // WaitMark
    {0, 7, 8, 7},  // TitleBar
    {6, 0, 6, 0},  // LogoEmblem
    {13, 0, 13, 0},  // LogoLetters
    {0, 7, 13, 6},  // Greeting
    {0, 7, 11, 1},  // MenuFrame
    {7, 0, 14, 5},  // MenuHighlight
    {1, kFieldBackground, 1, kFieldBackground},  // Field
    {9, kFieldBackground, 9, kFieldBackground},  // FieldCursor
    {11, 0, 11, 0},  // FieldLabel
    {0, 7, 7, 1},  // FormFields
    {0, 7, 4, 3},  // FormMask
    {23, 0, 14, 0},  // FormNotice
    {1, 0, 9, 0},  // FileStatus
    {7, 0, 9, 0},  // FileName
    {9, 0, 9, 0},  // FileBanner
    {7, 0, 11, 1},  // SelectionFrame
    {9, 0, 14, 5},  // NameCursor
    {7, 0, 3, 1},  // ItemNumber
    {15, 0, 11, 1},  // ItemField
    {7, 0, 7, 1},  // ItemList
    {15, 0, 11, 0},  // ItemCount
    {0, 7, 3, 5},  // PositionNumber
    {0, 7, 14, 5},  // PositionPurpose
    {9, 0, 8, 1},  // ChosenNumber
    {9, 0, 14, 1},  // ChosenPurpose
    {1, 0, 10, 6},  // ListHeading
    {7, 0, 11, 0},  // Hint
    {0, 7, 10, 6},  // ActionKey
    {31, 0, 12, 0},  // EntryNotice
    {0, 7, 14, 3},  // NoticeBlank
    {0, 0, 3, 3},  // KeyAreaBlank
    {0, 7, 13, 1},  // Progress
    {0, 0, 1, 1},  // ProgressBlank
    {15, 0, 11, 0},  // ConfigDisplay
    {9, 0, 10, 6},  // ViewHeading
    {9, 0, 2, 6},  // ViewBanner
    {7, 0, 10, 0},  // ViewCaption
    {10, 0, 10, 0},  // ViewLabel
    {14, 0, 14, 0},  // ZeroBalance
    {15, 0, 0, 6},  // IncomeTitle
    {1, 0, 0, 6},  // IncomeYear
    {15, 0, 2, 0},  // IncomeFigure
    {9, 0, 0, 6},  // QuarterTitle
    {9, 0, 10, 2},  // QuarterWeek
    {7, 0, 2, 0},  // TermWeeks
    {9, 0, 14, 6},  // SectionTotal
    {0, 7, 14, 6},  // MoreKey
    {1, 0, 2, 6},  // BasisLine
    {9, 0, 10, 6},  // BasisLongYear
    {0, 7, 11, 5},  // PanelLegend
    {7, 0, 13, 5},  // ChoiceSelected
    {9, 0, 11, 5},  // ChoiceCursor
    {9, 0, 14, 5},  // WeekCursor
    {1, 0, 11, 5},  // WeekSelected
}};
static_assert(kRoles.size() == static_cast<size_t>(Role::WeekSelected) + 1, "a row for every role");

}  // namespace

void UseColours(Role role, int border) {
    const RoleColours& c = kRoles[static_cast<size_t>(role)];
    const bool colour = ColourDisplay();
    const int foreground = colour ? c.colourForeground : c.monoForeground;
    int background = colour ? c.colourBackground : c.monoBackground;
    if (background == kFieldBackground) background = configuration.fieldBackground;
    SetColours(foreground, background, border);
}

}  // namespace zb
