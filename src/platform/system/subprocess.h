// Running a helper program of the system (the print spooler's commands): started with
// an argument vector, never through a shell, with no input, its output and error output
// collected, and ended after a time limit.
#pragma once

#include <string>
#include <vector>

namespace zb {

struct CommandResult {
    int exitCode = -1;  // -1: could not be started or was ended at the time limit
    std::string output;  // standard output and error output together
};

CommandResult RunCommand(const std::vector<std::string>& arguments, double timeoutSeconds);

}  // namespace zb
