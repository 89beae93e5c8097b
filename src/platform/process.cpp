// The end of the process, the same way from every place that ends it at once.
#include <cstdlib>

#include "platform/platform.h"

namespace zb {

void EndProcess(int status) {
    if (IsHeadless()) throw ProgramEnded();
    StopTerminal();
    std::exit(status);
}

}  // namespace zb
