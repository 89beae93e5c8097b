// The largest budget the program holds, for the benchmarks: 300 recurring items of 52
// payments and 300 term items of all three kinds of term.
#pragma once

namespace zb {

// Loads the 600 items into the open budget (its header is the caller's).
void LoadLargestItems();

}  // namespace zb
