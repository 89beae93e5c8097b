// The real terminal behind the text page: presentation through ncursesw, key decoding
// into PC key texts, the bell, and restoring the terminal on every way out.
#pragma once

#include <string>

namespace zb {

void TerminalPresent();
// The next present draws every cell again (after the terminal showed something else).
void TerminalRedrawWhole();
std::string TerminalPollKey();
std::string TerminalWaitKey();
void TerminalBell();

}  // namespace zb
