// The program proper: entered with its command tail (four fields, each ended by byte
// 255, naming the registry, budget, backup and program directories). It plays the
// title animation, then runs the main loop until the user quits. The first start-up
// pass checks the command tail, takes the data directory's run lock, puts back a
// sample budget left changed by a run that did not end and offers back the changes a
// run ended by a signal kept. An ending signal (interrupt, termination, hang-up) keeps
// the open budget's unsaved changes and ends the program by that signal.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zb {

constexpr char kFieldEnd = '\xff';

struct ProgramState {
    std::string commandTail;  // as the program sees it: leading blanks gone, upper case
};

extern ProgramState program;

struct CommandTail {
    bool legal = false;
    std::array<std::string, 4> fields;  // each cut or blank-padded to 21 characters
};

// Splits a command tail (as the program sees it) into its four fields.
CommandTail ParseCommandTail(std::string_view tail);

// The program entry: runs until the end of the program and returns (a way out "at
// once" ends the process, or in headless mode throws ProgramEnded).
void ProgramEntry(std::string_view commandTail);

// One start-up pass; true when it found (and read) the registry.
bool StartUpPass();

// The lock file that keeps a second copy of the program off the same registry.
std::string RunLockPath();

}  // namespace zb
