// What settling a shared data directory did (store/shared_folder), told on the full
// screen at start-up.
#pragma once

#include <string>
#include <vector>

namespace zb {

// The notices one after the other, centred from row 11, each waiting for a key.
void ShowFolderNotices(const std::vector<std::string>& notices);

}  // namespace zb
