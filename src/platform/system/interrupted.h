// The one loop every read, write, poll and wait of the platform runs its system call in:
// a call that a signal interrupted (-1 with EINTR) is made again, so the signal handlers
// never turn into failures of the files, printer targets, helper programs or terminal.
#pragma once

#include <cerrno>

namespace zb {

// Runs call() until it returns anything but a negative result with errno EINTR, and
// returns that result (errno as the call left it).
template <typename Call>
auto RetryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR)) return result;
    }
}

}  // namespace zb
