// What the start-up and main loop own for the whole run: the four start-up paths from
// the command tail, the run flags, and the names the sample restore needs at the end.
#pragma once

#include <string>

namespace zb {

// The program's exit status: 0 only when the user chose to quit.
constexpr int kExitQuit = 0;
constexpr int kExitFault = 1;  // a fault notice, a second copy, or an end at once after Q
constexpr int kExitUsage = 2;  // an illegal command line

struct RunState {
    // Start-up paths: 21 characters each, blank-padded; used with trailing blanks
    // removed as literal prefixes of file names (see Path below).
    std::string registryDirectory = std::string(21, ' ');
    std::string budgetDirectory = std::string(21, ' ');
    std::string backupDirectory = std::string(21, ' ');
    std::string programDirectory = std::string(21, ' ');

    bool startedBefore = false;
    bool quitRequested = false;
    int exitStatus = kExitQuit;

    std::string sampleTempName;  // the temporary copy of the sample; empty when none
    std::string samplePath;      // the sample budget file
};

extern RunState run;

// A start-up path (trailing blanks removed) directly followed by a file name.
std::string Path(const std::string& directory, const std::string& fileName);

}  // namespace zb
