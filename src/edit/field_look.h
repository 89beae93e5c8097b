// What both editors draw besides the field itself: the interactive-field colours, the
// highlighted cursor cell, the bonepile on the bottom line and the insert/overtype
// indicator.
#pragma once

#include <string>

#include "util/colours.h"

namespace zb {

void RewriteCell(int row, int column, Role role);  // the cell's character, recoloured
void ShowBonepile();
void ShowModeIndicator(bool insertMode);

}  // namespace zb
