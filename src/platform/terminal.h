// The real terminal behind the text page: presentation through ncursesw, key decoding
// into PC key texts, the bell, and restoring the terminal on every way out.
#pragma once

#include <string>

namespace zb {

void TerminalPresent();
std::string TerminalPollKey();
std::string TerminalWaitKey();
void TerminalBell();

}  // namespace zb
