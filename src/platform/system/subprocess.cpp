// Helper programs through fork and exec. The child's input is /dev/null and its output
// goes to a pipe, so nothing it says can reach the terminal the program draws on.
#include "platform/system/subprocess.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/system/interrupted.h"
#include "platform/system/signals.h"

namespace zb {

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The environment of a helper command: this one's, in the C locale.
std::vector<std::string> CommandEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (!text.starts_with("LC_ALL=") && !text.starts_with("LANGUAGE=")) variables.push_back(text);
    }
    variables.push_back("LC_ALL=C");
    return variables;
}

// Only calls a forked child may make run here: everything is prepared before the fork.
[[noreturn]] void BecomeCommand(char* const* argv, char* const* environment, int output) {
    setpgid(0, 0);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, 0);
    dup2(output, 1);
    dup2(output, 2);
    execvpe(argv[0], argv, environment);
    _exit(127);
}

// Waits for the command to end until the deadline; false when it is still running.
bool EndsBy(int pid, double deadline, int& status) {
    for (;;) {
        const pid_t waited = RetryInterrupted([&] { return waitpid(pid, &status, WNOHANG); });
        if (waited == pid || waited < 0) return true;
        if (Now() >= deadline || PendingEndingSignal() != 0) return false;
        usleep(10000);
    }
}

// Reads the child's output until it closes it, the time runs out or an ending signal
// comes (false for both: the child is then ended).
bool CollectOutput(int input, double deadline, std::string& output) {
    char buffer[512];
    for (;;) {
        const double left = deadline - Now();
        if (left <= 0 || WaitForDescriptor(input, POLLIN, left) != WaitResult::Ready) return false;
        const ssize_t got = RetryInterrupted([&] { return read(input, buffer, sizeof buffer); });
        if (got <= 0) return true;
        if (output.size() < 4096) output.append(buffer, static_cast<size_t>(got));
    }
}

constexpr size_t kErrorTextLimit = 4096;

// A write to a pipe whose reader has ended raises SIGPIPE, which would end the program:
// held back while this lives, and taken away if one came meanwhile.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            sigtimedwait(&pipeSignal_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipeSignal_{}, previous_{};
    bool pendingBefore_ = false;
};

void CloseEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what one of the program's outputs has ready; closes it at its end.
void ReadReady(int& fd, PipedProgram& program, bool errors) {
    char buffer[65536];
    const ssize_t got = RetryInterrupted([&] { return read(fd, buffer, sizeof buffer); });
    if (got <= 0) {
        if (got == 0 || errno != EAGAIN) CloseEnd(fd);
        return;
    }
    if (!errors) {
        program.received.insert(program.received.end(), buffer, buffer + got);
    } else if (program.said.size() < kErrorTextLimit) {
        program.said.append(buffer, static_cast<size_t>(got));
    }
}

// Waits until the input can take bytes (when `writing`) or an output has some, and
// collects the outputs; false when there is nothing left to wait for, or an ending
// signal came.
bool WaitAndCollect(PipedProgram& program, bool writing) {
    pollfd waits[4] = {{writing ? program.input : -1, POLLOUT, 0},
                       {program.output, POLLIN, 0},
                       {program.errors, POLLIN, 0},
                       {EndingSignalDescriptor(), POLLIN, 0}};
    if (waits[0].fd < 0 && waits[1].fd < 0 && waits[2].fd < 0) return false;
    if (PendingEndingSignal() != 0) return false;
    if (poll(waits, 4, -1) < 0) return errno == EINTR;
    if (waits[1].revents != 0) ReadReady(program.output, program, false);
    if (waits[2].revents != 0) ReadReady(program.errors, program, true);
    if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) CloseEnd(program.input);
    return true;
}

int WaitForEnd(int pid) {
    int status = 0;
    const pid_t waited = RetryInterrupted([&] { return waitpid(pid, &status, 0); });
    return waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string HelperProgramPath(const std::string& name) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    std::string folder(self, static_cast<size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    for (const std::string& candidate : {folder + name, folder + "../libexec/zbudget/" + name}) {
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool StartPiped(const std::vector<std::string>& arguments, PipedProgram& program) {
    program = PipedProgram{};
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int input[2], output[2], errors[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]);
        return false;
    }
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]), close(output[0]), close(output[1]);
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        dup2(errors[1], 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]), close(output[1]), close(errors[1]);
    program.input = input[1];
    program.output = output[0];
    program.errors = errors[0];
    if (child < 0) {
        StopPiped(program);
        return false;
    }
    program.pid = child;
    for (int fd : {program.input, program.output, program.errors}) fcntl(fd, F_SETFL, O_NONBLOCK);
    return true;
}

bool SendToPiped(PipedProgram& program, const uint8_t* bytes, size_t length) {
    PipeSignalHeld held;
    while (length > 0) {
        if (program.input < 0) return false;
        const ssize_t done = RetryInterrupted([&] { return write(program.input, bytes, length); });
        if (done > 0) {
            bytes += done;
            length -= static_cast<size_t>(done);
            continue;
        }
        if (done < 0 && errno != EAGAIN) {
            CloseEnd(program.input);
            return false;
        }
        if (!WaitAndCollect(program, true)) return false;
    }
    return true;
}

int FinishPiped(PipedProgram& program) {
    if (program.pid < 0) return -1;
    CloseEnd(program.input);
    while (WaitAndCollect(program, false)) {
    }
    if (PendingEndingSignal() != 0) {  // the program is ending: the job with it
        StopPiped(program);
        return -1;
    }
    const int status = WaitForEnd(program.pid);
    program.pid = -1;
    return status;
}

void StopPiped(PipedProgram& program) {
    CloseEnd(program.input);
    CloseEnd(program.output);
    CloseEnd(program.errors);
    if (program.pid > 0) {
        kill(program.pid, SIGKILL);
        WaitForEnd(program.pid);
    }
    program.pid = -1;
}

CommandResult RunCommand(const std::vector<std::string>& arguments, double timeoutSeconds) {
    CommandResult result;
    if (arguments.empty()) return result;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::vector<std::string> variables = CommandEnvironment();
    std::vector<char*> environment;
    for (const std::string& v : variables) environment.push_back(const_cast<char*>(v.c_str()));
    environment.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) BecomeCommand(argv.data(), environment.data(), pipeEnds[1]);
    setpgid(child, child);  // as the child does, so that the group exists whichever runs first
    close(pipeEnds[1]);
    const double deadline = Now() + timeoutSeconds;
    bool finished = CollectOutput(pipeEnds[0], deadline, result.output);
    close(pipeEnds[0]);
    int status = -1;
    // A command that closed its output may still be running.
    finished = finished && EndsBy(child, deadline, status);
    if (!finished) {
        result.timedOut = PendingEndingSignal() == 0;
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        WaitForEnd(child);
        return result;
    }
    kill(-child, SIGKILL);  // what the command left running in its group ends with it
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace zb
