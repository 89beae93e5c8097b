#include "platform/system/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zb {

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
int signalPipe[2] = {-1, -1};  // kept across runs: made once, with the handlers
timespec firstSignalTime{};
void (*insistingAction)(int) = nullptr;  // kept across runs: set with the handlers

// A closing terminal may bring more than one hang-up at once; the same signal again a
// second later means the program is not reaching its key wait.
constexpr long kInsistSeconds = 1;

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

extern "C" void OnEndingSignal(int signalNumber) {
    const int savedErrno = errno;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (pendingSignal != 0) {
        if (now.tv_sec - firstSignalTime.tv_sec > kInsistSeconds && insistingAction) insistingAction(signalNumber);
        errno = savedErrno;
        return;
    }
    pendingSignal = signalNumber;
    firstSignalTime = now;
    if (signalPipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void InstallEndingSignalHandlers() {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) signalPipe[0] = signalPipe[1] = -1;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a call blocked when the signal came ends
        sigaction(s, &action, nullptr);
    }
}

void SetInsistingSignalAction(void (*action)(int)) { insistingAction = action; }

int PendingEndingSignal() { return pendingSignal; }

void ForgetEndingSignal() {
    pendingSignal = 0;
    firstSignalTime = {};
    DrainEndingSignalDescriptor();
}

int EndingSignalDescriptor() { return signalPipe[0]; }

void DrainEndingSignalDescriptor() {
    char bytes[16];
    while (signalPipe[0] >= 0 && read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

WaitResult WaitForDescriptor(int fd, short events, double seconds) {
    const double deadline = Now() + seconds;
    for (;;) {
        if (pendingSignal != 0) return WaitResult::Signalled;
        int timeout = -1;
        if (seconds >= 0) {
            const double left = deadline - Now();
            if (left <= 0) return WaitResult::TimedOut;
            timeout = static_cast<int>(left * 1000) + 1;
        }
        pollfd waits[2] = {{fd, events, 0}, {signalPipe[0], POLLIN, 0}};
        const int ready = poll(waits, signalPipe[0] >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno == EINTR) continue;  // the signal, if it was one, is seen above
        if (ready < 0) return WaitResult::Failed;
        if (waits[0].revents != 0) return WaitResult::Ready;
        // Only the signal's pipe, or the time: both are looked at again above.
    }
}

}  // namespace zb
