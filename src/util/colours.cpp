#include "util/colours.h"

#include <iterator>
#include <cstddef>

#include "platform/platform.h"
#include "util/config.h"

namespace zb {

namespace {

struct RoleColours {
    Role role;
    int monoForeground, monoBackground;
    int colourForeground, colourBackground;
};

// Each role with its monochrome foreground and background, then its colour ones, in the
// order of Role (checked below, so a new role without its row does not compile).
constexpr RoleColours kRoles[] = {
    {Role::Text, 7, 0, 7, 0},
    {Role::Message, 11, 0, 11, 0},
    {Role::Prompt, 14, 0, 14, 0},
    {Role::Emphasis, 15, 0, 15, 0},
    {Role::Warning, 12, 0, 12, 0},
    {Role::Fault, 13, 0, 13, 0},
    {Role::Label, 0, 7, 0, 7},
    {Role::Erase, 0, 0, 0, 0},
    {Role::WaitMark, 30, 0, 30, 0},
    {Role::TitleBar, 0, 7, 8, 7},
    {Role::LogoEmblem, 6, 0, 6, 0},
    {Role::LogoLetters, 13, 0, 13, 0},
    {Role::Greeting, 0, 7, 13, 6},
    {Role::MenuFrame, 0, 7, 11, 1},
    {Role::MenuHighlight, 7, 0, 14, 5},
    {Role::Field, 1, kFieldBackground, 1, kFieldBackground},
    {Role::FieldCursor, 9, kFieldBackground, 9, kFieldBackground},
    {Role::FieldLabel, 11, 0, 11, 0},
    {Role::FormFields, 0, 7, 7, 1},
    {Role::FormMask, 0, 7, 4, 3},
    {Role::FormNotice, 23, 0, 14, 0},
    {Role::FileStatus, 1, 0, 9, 0},
    {Role::FileName, 7, 0, 9, 0},
    {Role::FileBanner, 9, 0, 9, 0},
    {Role::SelectionFrame, 7, 0, 11, 1},
    {Role::NameCursor, 9, 0, 14, 5},
    {Role::ItemNumber, 7, 0, 3, 1},
    {Role::ItemField, 15, 0, 11, 1},
    {Role::ItemList, 7, 0, 7, 1},
    {Role::ItemCount, 15, 0, 11, 0},
    {Role::PositionNumber, 0, 7, 3, 5},
    {Role::PositionPurpose, 0, 7, 14, 5},
    {Role::ChosenNumber, 9, 0, 8, 1},
    {Role::ChosenPurpose, 9, 0, 14, 1},
    {Role::ListHeading, 1, 0, 10, 6},
    {Role::Hint, 7, 0, 11, 0},
    {Role::ActionKey, 0, 7, 10, 6},
    {Role::EntryNotice, 31, 0, 12, 0},
    {Role::NoticeBlank, 0, 7, 14, 3},
    {Role::KeyAreaBlank, 0, 0, 3, 3},
    {Role::Progress, 0, 7, 13, 1},
    {Role::ProgressBlank, 0, 0, 1, 1},
    {Role::ConfigDisplay, 15, 0, 11, 0},
    {Role::ViewHeading, 9, 0, 10, 6},
    {Role::ViewBanner, 9, 0, 2, 6},
    {Role::ViewCaption, 7, 0, 10, 0},
    {Role::ViewLabel, 10, 0, 10, 0},
    {Role::ZeroBalance, 14, 0, 14, 0},
    {Role::IncomeTitle, 15, 0, 0, 6},
    {Role::IncomeYear, 1, 0, 0, 6},
    {Role::IncomeFigure, 15, 0, 2, 0},
    {Role::QuarterTitle, 9, 0, 0, 6},
    {Role::QuarterWeek, 9, 0, 10, 2},
    {Role::TermWeeks, 7, 0, 2, 0},
    {Role::SectionTotal, 9, 0, 14, 6},
    {Role::MoreKey, 0, 7, 14, 6},
    {Role::BasisLine, 1, 0, 2, 6},
    {Role::BasisLongYear, 9, 0, 10, 6},
    {Role::PanelLegend, 0, 7, 11, 5},
    {Role::ChoiceSelected, 7, 0, 13, 5},
    {Role::ChoiceCursor, 9, 0, 11, 5},
    {Role::WeekCursor, 9, 0, 14, 5},
    {Role::WeekSelected, 1, 0, 11, 5},
};
constexpr size_t kRoleCount = static_cast<size_t>(Role::Count);

constexpr bool EveryRoleInItsRow() {
    if (std::size(kRoles) != kRoleCount) return false;
    for (size_t i = 0; i < kRoleCount; ++i) {
        if (kRoles[i].role != static_cast<Role>(i)) return false;
    }
    return true;
}
static_assert(EveryRoleInItsRow(), "the table has one row for every role, in the order of Role");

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
