// The current program configuration display: shown once at the first main menu of a
// run when the first display is on. It lists the presentation, cursor, graphics,
// chirp and printer settings with live samples and waits for a key.
#pragma once

namespace zb {

void ShowConfiguration();

}  // namespace zb
