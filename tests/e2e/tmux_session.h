// Drives the built zbudget in a real terminal: a detached tmux session of 80 x 25,
// keys sent with send-keys, the screen read with capture-pane.
#pragma once

#include <chrono>
#include <string>

namespace zb::test {

class TmuxSession {
public:
    // Starts `command` (a shell command line) in a new session of the given size.
    explicit TmuxSession(const std::string& command, int width = 80, int height = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    void SendKeys(const std::string& keys);  // tmux key names ("Enter", "F5") or literal text
    void SendLiteral(const std::string& text);
    std::string Screen() const;              // the visible pane, one line a row
    std::string Row(int row) const;          // 1-based
    // Waits until the pane shows `text` (or the pane's program ended, when text is empty).
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    bool WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    void Resize(int width, int height);
    // Sets an option of the session's pane (allow-passthrough) for this session alone.
    void SetPaneOption(const std::string& option, const std::string& value);
    // From now on, every byte the pane's program writes to its terminal is appended to
    // the file, as written (escape sequences and all).
    void RecordOutput(const std::string& path);

private:
    std::string name_;
    std::string tmux_;  // the tmux command that reaches the session's own server
};

bool TmuxAvailable();
std::string ShellQuote(const std::string& text);

}  // namespace zb::test
