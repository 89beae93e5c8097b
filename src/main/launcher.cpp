#include "main/launcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "util/prompts.h"
#include "util/screen.h"

namespace zb {

int LauncherMain(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zbudget %s\n", ZB_VERSION);
            return 0;
        }
    }
    StartTerminal();
    ShowTitleLine();
    WriteAt(25, 7, "Press any key.");
    WaitKey();
    StopTerminal();
    return 0;
}

}  // namespace zb
