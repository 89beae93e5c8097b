// Placeholder until the terminal presentation and the picture writer arrive: to be
// replaced by them whole. Until then every terminal counts as able to show graphics and
// saving a picture reports failure.
#include "platform/graphics_present.h"

namespace zb {

bool GraphicsAvailable() { return true; }

std::string SaveGraphicsPng(std::string_view) { return ""; }

}  // namespace zb
