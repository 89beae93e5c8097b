// The keys a random typist presses: letters, digits, Enter, Esc, F1 to F10, the
// arrows, PgUp/PgDn, Home/End and Ins/Del, as PC key texts. The key monkey and the
// whole-program fuzz target draw from the same set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zb::test {

const std::vector<std::string>& MonkeyKeys();

// The key a byte stands for: every byte value maps onto the set, the ones a user
// presses most (Enter, Esc, the arrows, digits and Y/N) more than once.
const std::string& MonkeyKeyOf(uint8_t byte);

}  // namespace zb::test
