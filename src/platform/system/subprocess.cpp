// Helper programs through fork and exec. The child's input is /dev/null and its output
// goes to a pipe, so nothing it says can reach the terminal the program draws on.
#include "platform/system/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/interrupted.h"

namespace zb {

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

[[noreturn]] void BecomeCommand(char* const* argv, int output) {
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, 0);
    dup2(output, 1);
    dup2(output, 2);
    execvp(argv[0], argv);
    _exit(127);
}

// Reads the child's output until it closes it or the time runs out.
bool CollectOutput(int input, double deadline, std::string& output) {
    char buffer[512];
    for (;;) {
        const double left = deadline - Now();
        if (left <= 0) return false;
        pollfd wait{input, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;  // the time left is worked out again
        if (ready <= 0) return ready == 0 ? false : true;
        const ssize_t got = RetryInterrupted([&] { return read(input, buffer, sizeof buffer); });
        if (got <= 0) return true;
        if (output.size() < 4096) output.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments, double timeoutSeconds) {
    CommandResult result;
    if (arguments.empty()) return result;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) BecomeCommand(argv.data(), pipeEnds[1]);
    close(pipeEnds[1]);
    const bool finished = CollectOutput(pipeEnds[0], Now() + timeoutSeconds, result.output);
    close(pipeEnds[0]);
    if (!finished) kill(child, SIGKILL);
    int status = 0;
    const pid_t waited = RetryInterrupted([&] { return waitpid(child, &status, 0); });
    if (finished && waited == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace zb
