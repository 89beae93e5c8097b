#include "platform/graphics_frame.h"

namespace zb {

GraphicsFrame graphicsFrame;

}  // namespace zb
