// The real terminal behind the text page: presentation through ncursesw, key decoding
// into PC key texts, the bell, and restoring the terminal on every way out. An ending
// signal only marks itself (and wakes the key wait through a pipe); the program acts
// on it at the key wait, outside the handler.
#pragma once

#include <string>

namespace zb {

void TerminalPresent();
// A key ready now, or empty.
std::string TerminalPollKey();
// Waits for a key without using the processor. Returns empty with the signal number
// set when an ending signal arrived, or (as a hang-up) when the terminal went away.
// Returns empty as well when the user asked to leave from the size notice.
std::string TerminalWaitKey(int& endingSignal);
// Esc or Q was pressed on the notice of a terminal too small for the page.
bool TerminalLeaveAsked();
// The ending signal (interrupt, termination, hang-up) that has arrived, or 0.
int TerminalPendingSignal();
void TerminalBell();
// After StopTerminal: the terminal's record as before StartTerminal (a new headless run).
void ResetTerminalRecord();

}  // namespace zb
