#include "platform/printer/print_target.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/system/files.h"
#include "platform/system/signals.h"
#include "platform/platform.h"
#include "platform/printer/printer_port.h"
#include "support/headless.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::Headless;

const std::string kEsc = "\x1b";

// Standard output of a shell command line (the test's own tools: pdfinfo and the like).
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// Runs of blanks and line ends as one blank, as a reader's search sees the text.
std::string Words(const std::string& text) {
    std::string words;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\f';
        if (!blank) words += c;
        else if (!words.empty() && words.back() != ' ') words += ' ';
    }
    return words;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two pages of a budget as the printer receives them: a title, an emphasised heading
// and week rows.
std::string TwoPageJob() {
    std::string bytes = kEsc + "@" + kEsc + "O" + kEsc + "2" + kEsc + "P";
    bytes += "       " + kEsc + "EZERO-BASE BUDGET" + kEsc + "F\r\n\r\n";
    bytes += "       " + kEsc + "-\x01" + "Week   Begin balance" + kEsc + "-" + std::string(1, '\0') + "\r\n";
    for (int week = 1; week <= 53; ++week) {
        char row[96];
        std::snprintf(row, sizeof row, "       WEEK %2d     %9.2f   \xc4\xc4 %s\r\n", week, week * 12.5,
                      week % 2 ? "paid" : "due");
        bytes += row;
        if (week == 40) bytes += "\f";
    }
    return bytes + "\f";
}

// Sends bytes to the port's target as the port does; the status at the first refusal.
int Send(int port, const std::string& bytes) {
    for (char c : bytes) {
        int status = TargetStatus(port);
        if ((status & kPortFailure) == 0) status = TargetWrite(port, static_cast<uint8_t>(c));
        if ((status & kPortFailure) != 0) return status;
    }
    return 0;
}

// A whole job, on the headless platform's fixed date and clock (DEC 22, 2026, 12:00).
std::string PrintJob(int port, const std::string& name, const std::string& bytes) {
    TargetJobBegin(port, name);
    EXPECT_EQ(Send(port, bytes), 0);
    return TargetJobEnd(port);
}


// Runs the ports as in the terminal, where the targets receive the bytes.
struct TerminalPorts {
    TerminalPorts() { platform.mode = PlatformMode::Terminal; }
    ~TerminalPorts() { platform.mode = PlatformMode::Headless; }
};

TEST(PdfTarget, WritesOneSearchablePdfPerJobWithTheFontsEmbedded) {
    Headless h;
    const std::string said = PrintJob(1, "ABC2027D", TwoPageJob());
    const std::string file = "PRINTS/ABC2027D-20261222-1200.pdf";
    EXPECT_EQ(said, "Printed to " + file);
    ASSERT_TRUE(fs::exists(h.File(file)));
    EXPECT_EQ(Output("ls -A PRINTS"), "ABC2027D-20261222-1200.pdf\n");  // no temporary left

    EXPECT_NE(Output("pdfinfo " + file).find("Pages:           2"), std::string::npos);
    EXPECT_NE(Output("pdfinfo " + file).find("Page size:       612 x 792 pts (letter)"), std::string::npos);
    const std::string text = Words(Output("pdftotext -layout " + file + " -"));
    EXPECT_NE(text.find("ZERO-BASE BUDGET Week Begin balance WEEK 1 12.50 ── paid"), std::string::npos) << text;
    EXPECT_NE(text.find("WEEK 12 150.00 ── due"), std::string::npos) << text;
    EXPECT_NE(text.find("WEEK 40 500.00 ── due WEEK 41 512.50"), std::string::npos) << text;
    EXPECT_NE(text.find("WEEK 53 662.50 ── paid"), std::string::npos) << text;
    const std::string fonts = Output("pdffonts " + file);
    EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;  // every font embedded

    // The same job on the same day: the same bytes, under the next free name.
    EXPECT_EQ(PrintJob(1, "ABC2027D", TwoPageJob()), "Printed to PRINTS/ABC2027D-20261222-1200-2.pdf");
    EXPECT_EQ(ReadText(h.File(file)), ReadText(h.File("PRINTS/ABC2027D-20261222-1200-2.pdf")));
}

TEST(PdfTarget, PaperSizeNameAndEmptyJobs) {
    Headless h;
    SetPrintPaper(PaperSize::A4);
    platform.virtualSeconds = 14 * 3600 + 32 * 60 + 59;
    // Only a name's letters, digits, '-' and '_' reach the file name and the title.
    EXPECT_EQ(PrintJob(1, "../x\x81 y", "A4 page\r\n"), "Printed to PRINTS/xy-20261222-1432.pdf");
    const std::string info = Output("pdfinfo PRINTS/xy-20261222-1432.pdf");
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           xy\n"), std::string::npos) << info;

    TargetJobBegin(1, "NOTHING");
    EXPECT_EQ(TargetJobEnd(1), "");  // a job withdrawn before its first byte leaves no file
    EXPECT_FALSE(fs::exists(h.File("PRINTS/NOTHING-20261222-1432.pdf")));
}

TEST(PdfTarget, AFailedWriteIsReportedAndLeavesNoFile) {
    Headless h;
    fileFaults = FileFaults{};
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "PRINTS/";
    EXPECT_EQ(PrintJob(1, "ABC", "page\r\n"), "Unable to write PRINTS/ABC-20261222-1200.pdf: No space left on device");
    EXPECT_FALSE(LastJobDelivered(1));
    fileFaults = FileFaults{};
    EXPECT_EQ(Output("ls -A PRINTS"), "");

    // A data directory where PRINTS cannot be made (read-only), and one where a link
    // stands in its place: the job is not delivered, and nothing is written through it.
    fs::remove_all("PRINTS");
    fileFaults.failWrites = -1;
    fileFaults.code = kWriteProtected;
    fileFaults.pathContains = "PRINTS";
    EXPECT_EQ(PrintJob(1, "ABC", "page\r\n"), "Unable to make the folder PRINTS: Read-only file system");
    EXPECT_FALSE(LastJobDelivered(1));
    fileFaults = FileFaults{};
    fs::create_directory(h.File("elsewhere"));
    fs::create_directory_symlink(h.File("elsewhere"), h.File("PRINTS"));
    EXPECT_EQ(PrintJob(1, "ABC", "page\r\n"),
              "PRINTS is a link, not a folder of the data directory: nothing was written");
    EXPECT_FALSE(LastJobDelivered(1));
    EXPECT_TRUE(fs::is_empty(h.File("elsewhere")));
    fs::remove(h.File("PRINTS"));
    EXPECT_EQ(PrintJob(1, "ABC", "page\r\n"), "Printed to PRINTS/ABC-20261222-1200.pdf");
    EXPECT_TRUE(LastJobDelivered(1));
}

TEST(PathTarget, AppendsTheRawBytesExactly) {
    Headless h;
    TerminalPorts ports;
    h.WriteBytes("stream.prn", {'o', 'l', 'd'});
    BindPrintTarget(2, (h.dir / "stream.prn").string());
    std::string bytes = kEsc + "@" + kEsc + "x" + std::string(1, '\0') + "\xc4\xff\r\n\f";
    EXPECT_EQ(PrintJob(2, "ABC", bytes), "Printer bytes sent to " + (h.dir / "stream.prn").string());
    EXPECT_EQ(ReadText(h.File("stream.prn")), "old" + bytes);
}

TEST(PathTarget, WriteErrorsBecomePortStatusAndRetrySendsTheRest) {
    Headless h;
    TerminalPorts ports;
    ASSERT_EQ(mkfifo(h.File("unread").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int status;
        std::string said;  // why, at the job's end
    } cases[] = {
        {"/dev/full", kPortSelected | kPortOutOfPaper, "Unable to send to /dev/full: No space left on device"},
        {h.dir.string(), kPortSelected | kPortIoError, ": Is a directory"},
        {(h.dir / "no/such/printer").string(), kPortTimeOut, ": No such file or directory"},  // not selected
        // A pipe nobody reads: not selected at once, where an open would wait for a reader.
        {h.File("unread").string(), kPortTimeOut, "Nothing takes the printer bytes at "},
    };
    for (const Case& c : cases) {
        BindPrintTarget(2, c.path);
        PortJobBegin(2, "ABC");
        const PortResult result = PortWrite(2, "ABC");
        EXPECT_EQ(result.sent, 0) << c.path;
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_NE(PortJobEnd(2).find(c.said), std::string::npos) << c.path;
        EXPECT_FALSE(LastJobDelivered(2)) << c.path;
    }

    // A file that may not grow past 5 bytes fails at the sixth; once it may, the retry
    // with the characters not yet sent completes the stream without a gap or a repeat.
    BindPrintTarget(2, (h.dir / "limited.prn").string());
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 5;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    PortJobBegin(2, "ABC");
    const std::string text = "HELLO WORLD";
    const PortResult first = PortWrite(2, text);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(first.sent, 5);
    EXPECT_EQ(first.status, kPortSelected | kPortIoError);
    EXPECT_EQ(PortWrite(2, text.substr(static_cast<size_t>(first.sent))).status, 0);
    PortJobEnd(2);
    EXPECT_EQ(ReadText(h.File("limited.prn")), text);
}

// A pipe that is read, but not as fast as the bytes come, fills: the port waits for it
// up to its time-out, reports busy and timed out, and a retry sends the rest once the
// reader has taken some; and an ending signal ends the wait at once.
TEST(PathTarget, APrinterThatTakesNothingTimesOutAndASignalEndsTheWait) {
    Headless h;
    TerminalPorts ports;
    ASSERT_EQ(mkfifo(h.File("slow").c_str(), 0600), 0);
    const int reader = open(h.File("slow").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    BindPrintTarget(2, h.File("slow").string());
    SetPortTimeOut(0.2);
    const std::string text(fcntl(reader, F_GETPIPE_SZ) + 100, 'x');
    PortJobBegin(2, "ABC");
    const auto start = std::chrono::steady_clock::now();
    const PortResult first = PortWrite(2, text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(first.status, kPortSelected | kPortBusy | kPortTimeOut);
    EXPECT_GT(first.sent, 0);
    EXPECT_LT(first.sent, static_cast<int>(text.size()));

    std::string received(text.size(), '\0');
    size_t got = 0;
    for (ssize_t n; (n = read(reader, received.data() + got, received.size() - got)) > 0;) got += static_cast<size_t>(n);
    EXPECT_EQ(PortWrite(2, std::string_view(text).substr(static_cast<size_t>(first.sent))).status, 0);
    for (ssize_t n; (n = read(reader, received.data() + got, received.size() - got)) > 0;) got += static_cast<size_t>(n);
    EXPECT_EQ(got, text.size());
    EXPECT_EQ(received, text);

    // The pipe full again, a long time-out, and a termination signal a moment later.
    InstallEndingSignalHandlers();
    SetPortTimeOut(60);
    std::thread terminator([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(getpid(), SIGTERM);
    });
    const auto waited = std::chrono::steady_clock::now();
    const PortResult interrupted = PortWrite(2, text);
    terminator.join();
    EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(20));
    EXPECT_NE(interrupted.status & kPortFailure, 0);
    EXPECT_EQ(PendingEndingSignal(), SIGTERM);
    PortJobEnd(2);
    ForgetEndingSignal();
    std::signal(SIGTERM, SIG_DFL);
    close(reader);
}

// The system target through stand-ins for the spooler's commands on PATH.
struct SystemPrinter {
    Headless h;
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    SystemPrinter() { fs::create_directory(h.dir / "bin"); }
    ~SystemPrinter() { setenv("PATH", oldPath.c_str(), 1); }
    void Command(const std::string& name, const std::string& script) {
        const fs::path file = h.dir / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(file, fs::perms::owner_all);
        setenv("PATH", ((h.dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
};

TEST(SystemTarget, HandsThePdfToTheDefaultPrinter) {
    SystemPrinter s;
    s.Command("lpstat", "echo 'system default destination: Office_Laser'");
    s.Command("lp", "for a in \"$@\"; do echo \"$a\"; done > lp.args; echo 'request id is Office_Laser-7'");
    const std::string said = PrintJob(2, "ABC2027D", "Hello\r\n\f");
    EXPECT_EQ(said, "Sent to printer Office_Laser (PRINTS/ABC2027D-20261222-1200.pdf)");
    EXPECT_EQ(ReadText(s.h.File("lp.args")), "-d\nOffice_Laser\n-t\nABC2027D\nPRINTS/ABC2027D-20261222-1200.pdf\n");
    EXPECT_NE(Output("pdftotext PRINTS/ABC2027D-20261222-1200.pdf -").find("Hello"), std::string::npos);
}

TEST(SystemTarget, NoPrinterIsAPrinterNotSelected) {
    SystemPrinter s;
    struct Case {
        std::string lpstat;  // empty: no print system at all
        std::string said;
    } cases[] = {
        {"echo 'no system default destination'", "No system printer: no system default destination"},
        {"", "No print system: the lpstat and lp commands (cups-client) are missing"},
        // The scheduler stopped: lpstat -d finds no default, lpstat -r says why.
        {"if [ \"$1\" = -r ]; then echo 'scheduler is not running'; else echo 'no system default destination'; fi",
         "The print system is not running (lpstat -r: scheduler is not running)"},
    };
    for (const Case& c : cases) {
        fs::remove(s.h.dir / "bin" / "lpstat");
        if (!c.lpstat.empty()) s.Command("lpstat", c.lpstat);
        setenv("PATH", (s.h.dir / "bin").c_str(), 1);
        TargetJobBegin(2, "ABC");
        EXPECT_EQ(Send(2, "text"), kPortTimeOut);  // timed out and not selected
        EXPECT_EQ(TargetJobEnd(2), c.said);
    }
    // A printer set up before the user's retry is found by the retry.
    s.Command("lpstat", "echo 'no system default destination'");
    TargetJobBegin(2, "ABC");
    EXPECT_EQ(Send(2, "text"), kPortTimeOut);
    s.Command("lpstat", "echo 'system default destination: Desk'");
    s.Command("lp", "exit 0");
    EXPECT_EQ(Send(2, "text"), 0);
    EXPECT_EQ(TargetJobEnd(2), "Sent to printer Desk (PRINTS/ABC-20261222-1200.pdf)");
}

TEST(SystemTarget, ARefusedJobSaysSo) {
    SystemPrinter s;
    s.Command("lpstat", "echo 'system default destination: Desk'");
    s.Command("lp", "echo 'lp: Error - The printer or class does not exist.' >&2; exit 1");
    // The whole reason: the screen clips it to its bottom line, the command line shows it all.
    EXPECT_EQ(PrintJob(2, "ABC", "x"), "The printer Desk refused PRINTS/ABC-20261222-1200.pdf: lp: Error - The "
                                       "printer or class does not exist.");
}

// The spooler's commands answer in the C locale whatever the user's language, so their
// words can be read; and one that does not answer is said to, and ended.
TEST(SystemTarget, TheSpoolerInAnotherLanguageAndOneThatDoesNotAnswer) {
    SystemPrinter s;
    const char* oldLang = std::getenv("LANG");
    const std::string keptLang = oldLang ? oldLang : "";
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    s.Command("lpstat", "if [ \"$LC_ALL\" = C ]; then echo 'system default destination: Desk';"
                        " else echo 'Standardziel des Systems: Desk'; fi");
    s.Command("lp", "[ \"$LC_ALL\" = C ] || { echo 'lp: Fehler' >&2; exit 1; }");
    EXPECT_EQ(PrintJob(2, "ABC", "x"), "Sent to printer Desk (PRINTS/ABC-20261222-1200.pdf)");
    unsetenv("LC_ALL");
    if (oldLang) setenv("LANG", keptLang.c_str(), 1);
    else unsetenv("LANG");

    SetSpoolerTimeOut(2);
    struct Case {
        std::string lpstat, lp;
        std::string said;
    } cases[] = {
        {"echo $$ > hung.pid; exec sleep 60", "exit 0",
         "The print system did not answer in 2 seconds (lpstat -d); it was ended"},
        {"echo 'system default destination: Desk'", "sleep 60 & echo $! > hung.pid; wait",
         "lp did not answer in 2 seconds and was ended: PRINTS/ABC-20261222-1200-2.pdf may not have reached the "
         "printer Desk"},
    };
    for (const Case& c : cases) {
        s.Command("lpstat", c.lpstat);
        s.Command("lp", c.lp);
        TargetJobBegin(2, "ABC");
        Send(2, "text");
        EXPECT_EQ(TargetJobEnd(2), c.said);
        // The command and what it started are ended, not left running. A process that was
        // sent its end may still run for a moment before it dies (on a busy machine).
        const std::string pid = ReadText(s.h.File("hung.pid"));
        ASSERT_FALSE(pid.empty());
        const fs::path stat = fs::path("/proc") / std::to_string(std::stol(pid)) / "stat";
        std::string state = ReadText(stat);
        for (int waits = 0; waits < 100 && !state.empty() && state.find(") Z") == std::string::npos; ++waits) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state = ReadText(stat);
        }
        EXPECT_TRUE(state.empty() || state.find(") Z") != std::string::npos) << state;
        fs::remove(s.h.File("hung.pid"));
    }
}

}  // namespace
}  // namespace zb
