// The signals that end the program in order (interrupt, termination, hang-up), and the
// waits that must end when one comes. A handler only notes the signal and writes a
// byte to a pipe; the program acts on it at its key wait, where the unsaved changes
// are kept. So that the key wait is reached, every wait of the program for something
// outside it (a printer device, a helper program, a pipe to read) polls that pipe too
// and ends on the signal; calls that finish on their own are simply made again when a
// signal interrupted them (interrupted.h), and never wait on what is outside.
#pragma once

namespace zb {

// Installs the handlers (the program proper, in the terminal). System calls are not
// restarted after them: a call that would block ends with EINTR instead.
void InstallEndingSignalHandlers();
// Run by the handler instead of noting the signal when the same signal insists (comes
// again after more than a second without the program reaching its key wait).
void SetInsistingSignalAction(void (*action)(int signalNumber));
// The ending signal that has arrived, or 0.
int PendingEndingSignal();
// Forgets a noted signal (tests that raise one, and a new headless run).
void ForgetEndingSignal();
// The descriptor that is readable once an ending signal has arrived, or -1 before the
// handlers are installed; and emptying it after a wake-up.
int EndingSignalDescriptor();
void DrainEndingSignalDescriptor();

enum class WaitResult { Ready, TimedOut, Signalled, Failed };
// Waits until the descriptor has one of the poll events (POLLIN, POLLOUT; a hang-up or
// an error counts as ready) or `seconds` have passed (below 0: no limit), and ends at
// once when an ending signal arrives or has arrived.
WaitResult WaitForDescriptor(int fd, short events, double seconds);

}  // namespace zb
