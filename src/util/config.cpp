#include "util/config.h"

namespace zb {

Configuration configuration;

}  // namespace zb
