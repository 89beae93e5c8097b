// The launcher: finds or creates the data directory, changes into it and enters the
// program with its four-field command tail.
#pragma once

namespace zb {

int LauncherMain(int argc, char** argv);

}  // namespace zb
