#include "tmux_session.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zb::test {

namespace {

std::string Capture(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

bool TmuxAvailable() { return Run("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int width, int height) {
    name_ = "zbtest" + std::to_string(getpid()) + "_" + std::to_string(rand());
    // A tmux server of the session's own: nothing of the user's tmux or of another test
    // run (its environment, its options, a busy server) reaches the program in the pane.
    tmux_ = "tmux -L " + name_;
    // remain-on-exit keeps the pane after the program ends, so its state can be read.
    Run(tmux_ + " -u -f /dev/null new-session -d -s " + name_ + " -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " " + ShellQuote("env LANG=C.UTF-8 TERM=xterm-256color " + command) +
        " >/dev/null 2>&1");
    Run(tmux_ + " set-option -t " + name_ + " remain-on-exit on >/dev/null 2>&1");
}

TmuxSession::~TmuxSession() { Run(tmux_ + " kill-server >/dev/null 2>&1"); }

void TmuxSession::RecordOutput(const std::string& path) {
    Run(tmux_ + " pipe-pane -O -t " + name_ + " " + ShellQuote("cat >> " + ShellQuote(path)) + " >/dev/null 2>&1");
}

void TmuxSession::SendKeys(const std::string& keys) {
    Run(tmux_ + " send-keys -t " + name_ + " " + keys + " >/dev/null 2>&1");
}

void TmuxSession::SendLiteral(const std::string& text) {
    Run(tmux_ + " send-keys -l -t " + name_ + " " + ShellQuote(text) + " >/dev/null 2>&1");
}

std::string TmuxSession::Screen() const {
    return Capture(tmux_ + " capture-pane -p -t " + name_ + " 2>/dev/null");
}

std::string TmuxSession::Row(int row) const {
    std::istringstream lines(Screen());
    std::string line;
    for (int r = 1; std::getline(lines, line); ++r) {
        if (r == row) return line;
    }
    return {};
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds limit) const {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Screen().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TmuxSession::WaitForExit(std::chrono::milliseconds limit) const {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Capture(tmux_ + " list-panes -t " + name_ + " -F '#{pane_dead}' 2>/dev/null").find('1') !=
            std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void TmuxSession::Resize(int width, int height) {
    Run(tmux_ + " resize-window -t " + name_ + " -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " >/dev/null 2>&1");
}

void TmuxSession::SetPaneOption(const std::string& option, const std::string& value) {
    Run(tmux_ + " set-option -p -t " + name_ + " " + option + " " + ShellQuote(value) + " >/dev/null 2>&1");
}

}  // namespace zb::test
