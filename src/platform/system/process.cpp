// The end of the process, the same way from every place that ends it at once.
#include <signal.h>

#include <csignal>
#include <cstdlib>

#include "platform/platform.h"

namespace zb {

void EndProcess(int status) {
    if (IsHeadless()) throw ProgramEnded();
    StopTerminal();
    std::exit(status);
}

void EndBySignal(int signalNumber) {
    if (IsHeadless()) {
        platform.endedBySignal = signalNumber;
        throw ProgramEnded();
    }
    StopTerminal();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

}  // namespace zb
