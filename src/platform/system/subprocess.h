// Running a helper program of the system (the print spooler's commands): started with
// an argument vector, never through a shell, with no input, its output and error output
// collected, and ended after a time limit. And the program's own helper programs (the
// PDF renderer), found beside the executable and fed through a pipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zb {

struct CommandResult {
    int exitCode = -1;  // -1: could not be started or was ended at the time limit
    std::string output;  // standard output and error output together
    bool timedOut = false;  // it did not finish in time, and was ended
};

// Runs the command in the C locale (LC_ALL=C), so that what it says is in the words the
// program reads, whatever language the user chose. It runs as a process group of its
// own: when it does not finish in time, or an ending signal comes, the whole group is
// ended (a script's own children too) and waited for.
CommandResult RunCommand(const std::vector<std::string>& arguments, double timeoutSeconds);

// Where a helper program installed with this one is: in the executable's own folder
// (a build folder, or a copy beside it), else in ../libexec/zbudget/ from there (an
// installed tree, wherever it was put). Found through /proc/self/exe, never through a
// path fixed when the program was built; empty when neither place has it.
std::string HelperProgramPath(const std::string& name);

// A helper program whose standard input the caller writes; its standard output and
// error output are collected as it sends them, so that neither side waits on the other.
struct PipedProgram {
    int pid = -1;
    int input = -1, output = -1, errors = -1;
    std::vector<uint8_t> received;  // its standard output
    std::string said;               // its error output (the first 4 KB)
};

bool StartPiped(const std::vector<std::string>& arguments, PipedProgram& program);
// Writes the bytes to its input; false when it takes no more (it has ended).
bool SendToPiped(PipedProgram& program, const uint8_t* bytes, size_t length);
// Closes its input, collects the rest of its output and waits for it to end: its exit
// status, or -1 when it was ended by a signal.
int FinishPiped(PipedProgram& program);
// Ends it at once and waits for it (a job abandoned).
void StopPiped(PipedProgram& program);

}  // namespace zb
