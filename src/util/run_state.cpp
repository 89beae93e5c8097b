/*
 * Defines the shared run state and joins paths, adding no slash.
 */
#include "util/run_state.h"

#include "util/text.h"

namespace zb {

RunState run;

std::string Path(const std::string& directory, const std::string& fileName) {
    return TrimRight(directory) + fileName;
}

}  // namespace zb
