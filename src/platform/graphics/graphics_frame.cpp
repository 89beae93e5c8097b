#include "platform/graphics/graphics_frame.h"

namespace zb {

GraphicsFrame graphicsFrame;

}  // namespace zb
