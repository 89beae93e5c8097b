// The screen elements every part of the program shares: the title line, the
// double-line frame, the yes/no question, the retry prompt for failed file work (and the
// copy that offers it), and the end of the program "at once".
#pragma once

#include <string_view>

namespace zb {

void ShowTitleLine();
// Gives the title line already on the page the colours of the display mode now in
// force (the first one is drawn before the registry says whether it is monochrome).
// The colours in force and the cursor stay as they are.
void RecolourTitleLine();
void DrawFrame(int top, int left, int bottom, int right);
bool AskYesNo();  // true for Y, false for N; asks at the cursor
void RetryPrompt(std::string_view message, bool& ignored);
// Copies until it succeeds or the user gives up: each failure shows "Unable to find "
// (codes 258 and 259) or "Unable to copy " with the source path and the retry legend.
// False when the user chose Ignore: nothing was copied. Q at the prompt may end the
// program.
bool CopyWithRetry(std::string_view source, std::string_view destination);

// Ends the program at once with the exit status (kept in run.exitStatus): the terminal
// is restored and the process exits; in headless mode the test driver's run ends instead.
[[noreturn]] void EndProgramAtOnce(int exitStatus);

}  // namespace zb
