// The program's colours by what they colour. Every screen names a role; one table holds
// each role's colour numbers (a foreground 0-15, plus 16 to blink, on a background 0-7)
// for the monochrome look and for the colour look, the way the colour codes "AABBCCDD"
// of the screens have always given them. The look in force and the field background
// setting are read here, and only here.
#pragma once

namespace zb {

enum class Role {
    // Plain text and the program's voice.
    Text,          // ordinary text, and the blank a screen is cleared with
    Message,       // what the program says it is doing, or tells the user
    Prompt,        // questions, notices and calls to press a key
    Emphasis,      // a word or line meant to stand out
    Warning,       // a failure, a refusal, a warning
    Fault,         // a fault the user has to act upon (the sample not restored)
    Label,         // reverse labels: key legends, headings on a bar
    Erase,         // black on black: takes a frame or a box away
    WaitMark,      // the blinking mark after "Press any key"
    // Title line and start.
    TitleBar,      // the title line and the bars of the configuration and printer screens
    LogoEmblem,    // the title logo: its emblem
    LogoLetters,   //   and its letters
    Greeting,      // the line of the quit step
    // Menus.
    MenuFrame,      // a menu's box and its items (the help viewer's box as well)
    MenuHighlight,  // the highlighted item
    // Fields.
    Field,          // an input field: its foreground on the field background setting
    FieldCursor,    // the cell under the field's cursor
    FieldLabel,     // the label of the field being edited
    FormFields,     // the fields of the item form before editing
    FormMask,       // the item form's placeholder row
    FormNotice,     // "NOTICE !" of the identification form
    // Budget files and their selection.
    FileStatus,     // line 1: the file's state and its name as it loads
    FileName,       // line 1: the file's name over the basis display
    FileBanner,     // the file named on the deletion screen
    SelectionFrame, // the name list's frames, headings and names
    NameCursor,     // the name under the cursor
    // Item lists.
    ItemNumber,     // an item's number in a list
    ItemField,      // an item's purpose and amount
    ItemList,       // the list's other columns and its frame
    ItemCount,      // "Item n of m"
    PositionNumber, // the browsed item: number
    PositionPurpose,//   and purpose
    ChosenNumber,   // the item chosen for editing: number
    ChosenPurpose,  //   and purpose
    ListHeading,    // the list's heading
    Hint,           // hints and headings: "PgUp and PgDn are active.", a date's limits
    ActionKey,      // key legends of the list and form ("F2: ACCEPT THIS ITEM")
    EntryNotice,    // "NOTICE:" of the item entry
    NoticeBlank,    //   the line it is cleared with
    KeyAreaBlank,   // the legend area cleared
    Progress,       // " SORTING DATA "
    ProgressBlank,  //   and its box taken away
    // Configuration.
    ConfigDisplay,  // the lines of the current configuration display
    // Result views.
    ViewHeading,    // the heading bar of a result view
    ViewBanner,     // banners: "CHANGING INCOME REQUIREMENTS", the quarter's title
    ViewCaption,    // a caption: "ASSUMED WEEKLY RATE OF INCOME:-"
    ViewLabel,      // purposes and week labels in the views
    ZeroBalance,    // a balance of zero in the quarterly budget
    IncomeTitle,    // " EXPECTED INCOME "
    IncomeYear,     // the next year's line of the income view
    IncomeFigure,   // the figures and weeks of the expected income
    QuarterTitle,   // " THE ZERO-BASE BUDGET "
    QuarterWeek,    // a week's number and label in the quarterly budget
    TermWeeks,      // the weeks a term item runs, in a cross-section
    SectionTotal,   // a cross-section's total
    MoreKey,        // a cross-section's F2 key
    BasisLine,      // the line of the budget basis under the menus
    BasisLongYear,  //   and its "53" of a 53-week year
    // Printouts.
    PanelLegend,    // the printer panel's legend
    ChoiceSelected, // the printer choice in force
    ChoiceCursor,   // the printer choice under the cursor
    WeekCursor,     // the week under the cursor of the week selection
    WeekSelected,   // a selected week
    // A new role goes above: its colours are a row of the table in colours.cpp.
    Count           // the number of roles, not a role
};

// The field background setting stands in the table for its value.
constexpr int kFieldBackground = -1;

// Sets the colours of a role in the look in force (and the border when one is given).
void UseColours(Role role, int border = -1);

}  // namespace zb
