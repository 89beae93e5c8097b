// The results menu, one line a row, in the order the menu shows them. The menu engine
// draws the rows from here, the result views read their help topics from here, and the
// results menu loop runs the views from here, so a view is named in one place.
//
// A result view's row:  VIEW(action, menu text, help topic, needs items, shown, after, run)
//   action      its Action (menus/menu.h);
//   menu text   the row's text (blank-padded to the menu's width);
//   help topic  the topic its F1 shows, "" when it has none of its own;
//   needs items true: refused, with the notice, while the budget has no items to process;
//   shown       kAlways, or kWithScreenGraphics: only while screen graphics are on, or
//               kFromIncomeView: never a row of the menu, run by a key of the income
//               requirements view (its legend names the key);
//   after       where the menu's highlight comes back: kOnItsRow or kOnFirstRow;
//   run         the function that runs it (void()); only main/menu_loops.cpp expands it.
// The menu's own rows:  OWN(action, menu text).
//
// To add a view: give it an Action in menu.h; write it in a file of its own (src/views/
// for a screen view) with a header declaring its run function, include that header in
// main/menu_loops.cpp; add its VIEW line here. Its new colour roles get their rows in
// util/colours.cpp (the table is checked against the Role list when it compiles). The
// menu's rows and first row, the dispatch and the view's help topic come from the line.
#pragma once

#include <string_view>

#include "menus/menu.h"

#define ZB_RESULTS_MENU(VIEW, OWN)                                                                            \
    VIEW(IncomeRequirements, "  SEE INCOME REQUIREMENTS.", "EXPECTED", true, kAlways, kOnItsRow,                \
         IncomeRequirementsView)                                                                              \
    VIEW(Paydays, "  SEE PAYDAYS.", "EXPECTED", true, kFromIncomeView, kOnItsRow, PaydayView)                  \
    VIEW(QuarterlyBudgets, "  SEE QUARTERLY BUDGETS.", "QUARTERS", true, kAlways, kOnItsRow, QuarterlyBudgetView) \
    VIEW(PrintoutsMenu, "  PRODUCE PRINTOUTS.", "", true, kAlways, kOnItsRow, PrintoutsMenu)                      \
    OWN(Help, "  READ SOME COMMENTS.")                                                                        \
    VIEW(GraphicPresentations, "  SEE GRAPHIC PRESENTATIONS.", "", true, kWithScreenGraphics, kOnFirstRow,       \
         RunGraphics)                                                                                         \
    OWN(Exit, "  EXIT.")                                                                                      \
    OWN(InputMenu, "  GO TO THE INPUT MENU.")

namespace zb {

// When a row of the results menu is shown.
enum class RowShown { kAlways, kWithScreenGraphics, kFromIncomeView };
// Where the results menu's highlight comes back after a view.
enum class ViewReturn { kOnItsRow, kOnFirstRow };

// The help topic of a result view ("" for an action that is no view or has none).
constexpr std::string_view ResultViewHelpTopic(Action action) {
#define ZB_VIEW_TOPIC(action_, text, topic, ...) \
    if (action == Action::action_) return topic;
#define ZB_NO_TOPIC(...)
    ZB_RESULTS_MENU(ZB_VIEW_TOPIC, ZB_NO_TOPIC)
#undef ZB_VIEW_TOPIC
#undef ZB_NO_TOPIC
    return "";
}

}  // namespace zb
