// What the terminal receives when the graphics screen is shown with pixels: the helper
// program runs on a pseudo-terminal whose window size includes pixels, and this test
// plays the terminal, answering its queries and reading every byte it sends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/graphics_present.h"
#include "programs/demo_frame.h"

namespace zb::test {
namespace {

const std::string kShowFrame = ZB_BINARY_DIR "/tests/show_graphics_frame";

// A tmux server of this test's own, whose session the helper program is told it runs in
// (TMUX), with passthrough allowed or not.
class PrivateTmux {
public:
    explicit PrivateTmux(bool passthrough) {
        name_ = "zbstream" + std::to_string(getpid());
        Run("tmux -L " + name_ + " new-session -d -s p 'sleep 60'");
        Run("tmux -L " + name_ + " set-option -g allow-passthrough " + (passthrough ? "on" : "off"));
        FILE* asked = popen(("tmux -L " + name_ + " display-message -p -t p '#{socket_path},#{pid},0'").c_str(), "r");
        char line[512] = {};
        if (asked != nullptr) {
            if (fgets(line, sizeof line, asked) != nullptr) environment_ = line;
            pclose(asked);
        }
        if (!environment_.empty() && environment_.back() == '\n') environment_.pop_back();
    }
    ~PrivateTmux() { Run("tmux -L " + name_ + " kill-server"); }
    const std::string& Environment() const { return environment_; }  // the value of TMUX

private:
    static void Run(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        (void)status;  // what matters is checked through Environment()
    }
    std::string name_, environment_;
};

class PtyProgram {
public:
    // Starts the helper program with `way` (empty: its own choice) on a terminal of
    // 80 x 25 cells of 10 x 20 pixels, inside the tmux that `tmux` names (TMUX) or not.
    explicit PtyProgram(const std::string& way, const std::string& tmux = "") {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const std::string slave = ptsname(master_);
        Resize(80, 25, 800, 500);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const int fd = open(slave.c_str(), O_RDWR);
            ioctl(fd, TIOCSCTTY, 0);
            for (int target = 0; target < 3; ++target) dup2(fd, target);
            for (const char* name : {"TMUX", "ZBUDGET_GRAPHICS", "TERM_PROGRAM", "LC_TERMINAL", "LC_ALL"}) unsetenv(name);
            setenv("TERM", "xterm-256color", 1);
            if (!tmux.empty()) setenv("TMUX", tmux.c_str(), 1);
            setenv("LANG", "C.UTF-8", 1);
            const char* arguments[] = {kShowFrame.c_str(), way.empty() ? nullptr : way.c_str(), nullptr};
            execv(kShowFrame.c_str(), const_cast<char* const*>(arguments));
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool Started() const { return master_ >= 0 && pid_ > 0; }

    // Reads until `text` has come since `from` (an offset into everything read).
    bool ReadUntil(const std::string& text, size_t from = 0, int limitMs = 5000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (output.find(text, from) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void Resize(int columns, int rows, int xPixels, int yPixels) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                     static_cast<unsigned short>(xPixels), static_cast<unsigned short>(yPixels)};
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // Waits for the program to end (reading what it still writes) and gives its exit code.
    int ExitStatus() {
        int status = -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) return -1;
            if (!ReadUntil("\x01never", output.size(), 20)) usleep(20000);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    size_t Count(const std::string& text) const {
        size_t count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
        return count;
    }

    std::string output;

private:
    int master_ = -1;
    pid_t pid_ = -1;
};

GraphicsFrame DemoFrame() {
    GraphicsFrame frame;
    DrawDemoFrame(frame);
    return frame;
}

// After the picture: a key leaves graphics, the page is cleared and painted whole, and
// a second key ends the program.
void ExpectTextPageAfter(PtyProgram& program, size_t pictureEnd, const std::string& removal = "") {
    program.Send("x");
    ASSERT_TRUE(program.ReadUntil("The text page, row 25.", pictureEnd)) << "the page does not come back";
    const std::string after = program.output.substr(pictureEnd);
    const size_t text = after.find("The text page, row 1.");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(after.substr(0, text).find("\033[2J"), std::string::npos) << "the screen is cleared before the page";
    if (!removal.empty()) {
        EXPECT_NE(after.substr(0, text).find(removal), std::string::npos) << "the picture is removed";
    }
    program.Send("x");
    EXPECT_EQ(program.ExitStatus(), 0);
}

TEST(GraphicsStream, SixelFillsTheCellAreaWithoutScrollingAndComesBackAfterAResize) {
    PtyProgram program("sixel");
    ASSERT_TRUE(program.Started());
    // Whole multiples of the frame in the 800 x 480 above the last text row, which
    // xterm leaves to text.
    const std::string picture = "\033[?80h" + EncodeSixel(DemoFrame(), {640, 400}) + "\033[?80l";
    ASSERT_TRUE(program.ReadUntil(picture)) << "no 640 x 400 sixel in sixel display mode";
    EXPECT_EQ(program.Count("\033P"), 1u);
    // The cursor hidden once more after the picture (mlterm draws it there otherwise).
    EXPECT_TRUE(program.ReadUntil(picture + "\0338\033[?25l"));
    // A larger window of the same cell size: the same picture once more.
    const size_t before = program.output.size();
    program.Resize(100, 30, 1000, 600);
    ASSERT_TRUE(program.ReadUntil(picture, before)) << "the picture is not redrawn after the resize";
    ExpectTextPageAfter(program, program.output.rfind("\033[?80l"));
}

TEST(GraphicsStream, InsideTmuxWithPassthroughEveryEscapeIsWrapped) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const PrivateTmux tmux(true);
    ASSERT_FALSE(tmux.Environment().empty());
    PtyProgram program("sixel", tmux.Environment());
    ASSERT_TRUE(program.Started());
    const std::string picture = WrapForTmux("\033[?80h" + EncodeSixel(DemoFrame(), {640, 400}) + "\033[?80l");
    ASSERT_TRUE(program.ReadUntil(WrapForTmux("\0337\033[H") + picture + WrapForTmux("\0338")));
    ExpectTextPageAfter(program, program.output.find(picture) + picture.size());
}

// Without passthrough tmux would drop the picture: the braille text and its notice.
TEST(GraphicsStream, InsideTmuxWithoutPassthroughBrailleAndTheNotice) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const PrivateTmux tmux(false);
    ASSERT_FALSE(tmux.Environment().empty());
    PtyProgram program("sixel", tmux.Environment());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.ReadUntil("allow-passthrough on lets it")) << program.output;
    ASSERT_TRUE(program.ReadUntil("BUDGET OVERVIEW."));
    EXPECT_EQ(program.Count("\033P"), 0u) << "no picture sent";
    ExpectTextPageAfter(program, program.output.size());
}

TEST(GraphicsStream, KittyPictureIsDeletedOnLeaving) {
    PtyProgram program("kitty");
    ASSERT_TRUE(program.Started());
    // Cells of 10 x 20: the frame once across and twice down, each pixel a 1 x 2 block.
    const std::string picture = EncodeKitty(DemoFrame(), {640, 400}, false);
    ASSERT_TRUE(program.ReadUntil(picture));
    const size_t end = program.output.find(picture) + picture.size();
    ExpectTextPageAfter(program, end, KittyDeleteImages(false));
}

TEST(GraphicsStream, ItermPicture) {
    PtyProgram program("iterm");
    ASSERT_TRUE(program.Started());
    const std::string picture = EncodeIterm(DemoFrame(), {640, 400}, false);
    ASSERT_TRUE(program.ReadUntil(picture));
    ExpectTextPageAfter(program, program.output.find(picture) + picture.size());
}

// Left to choose, the program asks the terminal as it takes the screen and draws the
// text page without waiting for the answers; the answers, coming after the page,
// choose kitty at the first graph, and none of them is taken for a key (a key would
// end the graphics screen at once).
TEST(GraphicsStream, TerminalAnswersChooseAndNeverArriveAsKeys) {
    PtyProgram program("");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.ReadUntil(TerminalQueries())) << program.output;
    ASSERT_TRUE(program.ReadUntil("The text page, row 25.")) << "the page waits for the answers";
    program.Send("\033_Gi=31;OK\033\\\033P>|kitty(0.26.5)\033\\\033[6;20;10t\033[?62;c");
    const std::string picture = EncodeKitty(DemoFrame(), {640, 400}, false);
    ASSERT_TRUE(program.ReadUntil(picture));
    const size_t end = program.output.find(picture) + picture.size();
    EXPECT_FALSE(program.ReadUntil("The text page", end, 400)) << "a reply was read as a key";
    ExpectTextPageAfter(program, end, KittyDeleteImages(false));
}

// A terminal whose sixel graphics are smaller than the cell area (720 x 400 where the
// cells take 800 x 500) gets a picture it does not cut, in whole multiples.
TEST(GraphicsStream, SixelFitsTheTerminalsLargestPicture) {
    PtyProgram program("");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.ReadUntil(TerminalQueries())) << program.output;
    program.Send("\033P>|XTerm(379)\033\\\033[6;20;10t\033[?2;0;720;400S\033[?63;1;2;4;6;9;15;22c");
    const std::string picture = "\033[?80h" + EncodeSixel(DemoFrame(), {640, 400}) + "\033[?80l";
    ASSERT_TRUE(program.ReadUntil(picture)) << "no 640 x 400 sixel";
    ExpectTextPageAfter(program, program.output.find(picture) + picture.size());
}

// Replies that come after the program stopped waiting for them (a slow link) are taken
// out of the keys as they arrive: the graphics screen stays until a real key, which
// may be Esc itself, and a cursor key still reaches the program whole.
TEST(GraphicsStream, LateRepliesAreNotKeys) {
    PtyProgram program("");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.ReadUntil(TerminalQueries()));
    ASSERT_TRUE(program.ReadUntil("BUDGET OVERVIEW.")) << "no braille screen without answers";
    const size_t shown = program.output.size();
    program.Send("\033_Gi=31;OK\033\\\033P>|XTerm(390)\033\\\033[6;20;10t\033[?64;4c");
    EXPECT_FALSE(program.ReadUntil("The text page", shown, 500)) << "a late reply was read as a key";
    program.Send("\033");  // Esc, a key of its own
    ASSERT_TRUE(program.ReadUntil("The text page, row 1.", shown));
    program.Send("\033[B");  // a cursor key ends the program as any key does
    EXPECT_EQ(program.ExitStatus(), 0);
}

}  // namespace
}  // namespace zb::test
