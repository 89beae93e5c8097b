// The program in a real terminal: what it shows, and that the terminal is left as it
// was found on every way out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tmux_session.h"

namespace zb::test {
namespace {

std::string Binary() {
    const char* binary = std::getenv("ZB_BINARY");
    return binary ? binary : ZB_BINARY_DIR "/zbudget";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Terminal : public ::testing::Test {
protected:
    // Longer than the chirps (0.2 s each, two before a yes/no question) that come
    // between a screen appearing and the program listening, with room for a busy machine.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }
    void SetUp() override {
        if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/zbe2e.XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A shell line that records the terminal settings before and after the program.
    std::string Wrapped(const std::string& programArguments) const {
        std::string d = ShellQuote(dir.string());
        return "sh -c " + ShellQuote("stty -g > " + d + "/before; " + ShellQuote(Binary()) + " " +
                                     programArguments + " </dev/tty & echo $! > " + d +
                                     "/pid; wait $!; echo $? > " + d + "/status; stty -g > " + d + "/after");
    }
    bool TerminalRestored() const {
        std::string before = ReadFile(dir / "before"), after = ReadFile(dir / "after");
        return !before.empty() && before == after;
    }
    // The program's exit status, once it has ended.
    int ExitStatus() const { return std::atoi(ReadFile(dir / "status").c_str()); }
    pid_t ProgramPid() const { return static_cast<pid_t>(std::atol(ReadFile(dir / "pid").c_str())); }
    std::string DataArguments() const { return "--data " + ShellQuote((dir / "data").string()); }
    // Sends keys one at a time, each after the screen the one before it brought.
    static void Pace(TmuxSession& session, std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            Pause();
            session.SendKeys(key);
        }
    }
    std::filesystem::path dir;
};

TEST_F(Terminal, IllegalCommandLineShowsTheNoticeAndEndsOnAKey) {
    TmuxSession session(Wrapped("\"$(printf 'ONLY\\377ONE')\""));
    ASSERT_TRUE(session.WaitFor("Illegal command line.")) << session.Screen();
    EXPECT_EQ(session.Row(10).substr(18, 44), "Illegal command line. Press any key to quit.");
    EXPECT_EQ(session.Row(12).substr(13, 66), "Start this program with the command zbudget, which finds its files");
    EXPECT_EQ(session.Row(13).substr(13, 65), "by itself; zbudget --help tells how to choose the data directory.");
    session.SendKeys("x");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_TRUE(TerminalRestored());
    EXPECT_EQ(ExitStatus(), 2) << "no chosen quit";
}

// A first run as a new user has it: the title, the configuration display, the main
// menu, the program's description, and the way out.
TEST_F(Terminal, FirstRunThroughTheMainMenuAndQuit) {
    TmuxSession session(Wrapped("--data " + ShellQuote((dir / "data").string())));
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    EXPECT_NE(session.Screen().find("CURRENT PROGRAM CONFIGURATION"), std::string::npos);
    Pause();
    session.SendKeys("Space");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    EXPECT_NE(session.Screen().find("The author makes no representations"), std::string::npos);
    Pause();
    session.SendKeys("Enter");  // the first menu of a run starts on the program's description
    ASSERT_TRUE(session.WaitFor("FEATURES AND LIMITATIONS")) << session.Screen();
    Pause();
    // The program discards keys typed while it was busy, so each key waits for the
    // screen the one before it brought.
    session.SendKeys("PgDn");
    Pause();
    session.SendKeys("Escape");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pause();
    session.SendKeys("Escape");  // Esc moves the highlight to QUIT
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Quit for sure? (Y/N):")) << session.Screen();
    Pause();  // the question chirps twice before it listens
    Pause();
    session.SendKeys("y");
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_TRUE(TerminalRestored());
    EXPECT_EQ(ExitStatus(), 0) << "the user chose to quit";
}

// A data directory whose registry and its backup were both deleted: the launcher puts
// no fresh registry over the budgets, and the program lists them again.
TEST_F(Terminal, BudgetsComeBackAfterBothRegistriesAreDeleted) {
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data / "BUDGETS");
    std::string budget = "ABC2027D.BGT";
    budget += std::string("\x03\x00\xeb\x07", 4) + "VELv3.03" + std::string(96, ' ');
    std::ofstream(data / "BUDGETS/ABC2027D.BGT", std::ios::binary) << budget;
    TmuxSession session(Wrapped("--data " + ShellQuote(data.string())));
    ASSERT_TRUE(session.WaitFor("The registry is rebuilt: 1 budget recovered.")) << session.Screen();
    Pause();
    session.SendKeys("Space");
    ASSERT_TRUE(session.WaitFor("CURRENT PROGRAM CONFIGURATION")) << session.Screen();
    Pause();
    session.SendKeys("Space");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pause();
    session.SendKeys("Up");  // from the program's description to SELECT AN EXISTING BUDGET.
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Select from the following file names:-")) << session.Screen();
    EXPECT_NE(session.Row(3).find("ABC2027D"), std::string::npos) << session.Screen();
    Pause();
    session.SendKeys("Escape");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pause();
    session.SendKeys("Escape");
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Quit for sure? (Y/N):")) << session.Screen();
    Pause();
    Pause();
    session.SendKeys("y");
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_TRUE(std::filesystem::exists(data / "BACKUP/REGISTRY.BAK"));
    EXPECT_TRUE(std::filesystem::exists(data / "BUDGETS/ABC2027D.BGT"));
}

// Home and End as a multiplexer sends them (ESC [ 1 ~ and ESC [ 4 ~) for an xterm
// terminal type are keys, not an Esc that abandons the list followed by stray text.
TEST_F(Terminal, HomeAndEndInTheFileListAreKeysNotEsc) {
    TmuxSession session(Wrapped("--data " + ShellQuote((dir / "data").string())));
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    Pause();
    session.SendKeys("Space");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pause();
    session.SendKeys("Up");
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Select from the following file names")) << session.Screen();
    for (const char* key : {"Home", "End"}) {
        Pause();
        session.SendKeys(key);
    }
    Pause();
    EXPECT_NE(session.Screen().find("Select from the following file names"), std::string::npos)
        << session.Screen();
    EXPECT_NE(session.Row(25).find("<Esc>:Abandon"), std::string::npos) << session.Screen();
}

TEST_F(Terminal, SignalsLeaveTheTerminalSane) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        TmuxSession session(Wrapped("--data " + ShellQuote((dir / "data").string())));
        ASSERT_TRUE(session.WaitFor("ZERO-BASE")) << session.Screen();
        ::kill(ProgramPid(), signalNumber);
        ASSERT_TRUE(session.WaitForExit()) << "signal " << signalNumber;
        EXPECT_TRUE(TerminalRestored()) << "signal " << signalNumber;
        EXPECT_EQ(ExitStatus(), 128 + signalNumber) << "ended by the signal";
        std::filesystem::remove(dir / "after");
    }
}

// Keys arrive in bursts: a paste reaches a field whole. A key pressed while the program
// chirps before "Quit for sure?" still does not answer it.
TEST_F(Terminal, PasteArrivesWholeAndAKeyDuringTheChirpIsDropped) {
    TmuxSession session(Wrapped(DataArguments()));
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    Pace(session, {"Space", "Down", "Down", "Down", "Down", "Enter"});  // OPEN A NEW BUDGET
    ASSERT_TRUE(session.WaitFor("ENTER THE BUDGET YEAR.")) << session.Screen();
    Pause();
    session.SendLiteral("2027");
    ASSERT_TRUE(session.WaitFor("Year: 2027")) << session.Screen();
    Pace(session, {"F5"});  // withdraw: back to the main menu, on QUIT after Esc
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pace(session, {"Escape", "Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session.SendKeys("y");  // during the chirps
    Pause();
    Pause();
    ASSERT_NE(session.Screen().find("Quit for sure? (Y/N):"), std::string::npos) << session.Screen();
    EXPECT_EQ(::kill(ProgramPid(), 0), 0) << "the early y did not quit";
    session.SendKeys("y");
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(ExitStatus(), 0);
}

// A hang-up with unsaved changes keeps them; the next start offers them back, and yes
// brings them back into the budget.
TEST_F(Terminal, HangUpKeepsUnsavedChangesForTheNextStart) {
    {
        TmuxSession session(Wrapped(DataArguments()));
        ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
        Pace(session, {"Space", "Down", "Down", "Down", "Down", "Enter"});
        ASSERT_TRUE(session.WaitFor("ENTER THE BUDGET YEAR.")) << session.Screen();
        Pace(session, {"2", "0", "2", "7", "Enter"});
        ASSERT_TRUE(session.WaitFor("ENTER A UNIQUE FILENAME")) << session.Screen();
        Pace(session, {"A", "B", "C", "D", "Enter"});
        ASSERT_TRUE(session.WaitFor("Is this OK? (Y/N):")) << session.Screen();
        Pace(session, {"y"});
        ASSERT_TRUE(session.WaitFor("ENTER Last Name")) << session.Screen();
        Pace(session, {"D", "o", "e", "Enter", "J", "o", "F5"});
        ASSERT_TRUE(session.WaitFor("the correct date? (Y/N)")) << session.Screen();
        Pause();
        Pace(session, {"y"});
        ASSERT_TRUE(session.WaitFor("INPUT MENU")) << session.Screen();
        Pace(session, {"Enter"});  // ENTER RECURRENT EXPENSES: an empty list opens the form
        ASSERT_TRUE(session.WaitFor("ENTER A RECURRING EXPENSE")) << session.Screen();
        Pace(session, {"R", "e", "n", "t", "Enter", "1", "2", "Enter", "1", "Enter", "5", "0", "0", "0", "0", "F2"});
        ASSERT_TRUE(session.WaitFor("Rent           12    1     500.00")) << session.Screen();
        ::kill(ProgramPid(), SIGHUP);
        ASSERT_TRUE(session.WaitForExit()) << session.Screen();
        EXPECT_EQ(ExitStatus(), 128 + SIGHUP);
        EXPECT_TRUE(TerminalRestored());
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "data/BUDGETS/ABC2027D.REC"));
    std::filesystem::remove(dir / "after");
    TmuxSession session(Wrapped(DataArguments()));
    ASSERT_TRUE(session.WaitFor("Restore them? (Y/N)")) << session.Screen();
    EXPECT_NE(session.Screen().find("Unsaved changes to ABC2027D from "), std::string::npos) << session.Screen();
    Pace(session, {"y"});
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    EXPECT_FALSE(std::filesystem::exists(dir / "data/BUDGETS/ABC2027D.REC"));
    EXPECT_EQ(std::filesystem::file_size(dir / "data/BUDGETS/ABC2027D.BGT"), 120u + 24u) << "the item is back";
}

// A printer that never answers (a pipe nobody reads) does not hold the program: the
// retry-or-withdraw question comes, and a termination there keeps the unsaved item.
TEST_F(Terminal, APrinterThatNeverAnswersStillLetsTheChangesBeKept) {
    const std::string data = ShellQuote((dir / "data").string());
    const std::string csv = ShellQuote((dir / "items.csv").string());
    ASSERT_EQ(std::system((ShellQuote(Binary()) + " --data " + data + " export example > " + csv + " && " +
                           ShellQuote(Binary()) + " --data " + data + " import T1 " + csv +
                           " --year 2027 --owner 'Jo Doe' >/dev/null")
                              .c_str()),
              0);
    const std::filesystem::path printer = dir / "printer";
    ASSERT_EQ(mkfifo(printer.c_str(), 0600), 0);
    TmuxSession session(Wrapped(DataArguments() + " --lpt1 " + ShellQuote(printer.string())));
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    Pace(session, {"Space", "Up", "Enter"});
    ASSERT_TRUE(session.WaitFor("T1")) << session.Screen();
    Pace(session, {"Down", "Enter"});
    ASSERT_TRUE(session.WaitFor("ENTER INFORMATION.")) << session.Screen();
    Pace(session, {"Up", "Enter", "Enter", "F4"});
    ASSERT_TRUE(session.WaitFor("ENTER A RECURRING EXPENSE")) << session.Screen();
    Pace(session, {"Z", "o", "o", "Enter", "1", "2", "Enter", "1", "Enter", "7", "7", "Enter", "F2", "F5", "F5"});
    ASSERT_TRUE(session.WaitFor("INPUT MENU")) << session.Screen();
    Pace(session, {"Up", "Enter"});
    ASSERT_TRUE(session.WaitFor("RESULTS MENU")) << session.Screen();
    Pace(session, {"Down", "Down", "Enter"});
    ASSERT_TRUE(session.WaitFor("PRINTOUTS MENU")) << session.Screen();
    Pace(session, {"Enter"});
    ASSERT_TRUE(session.WaitFor("SAVE CHANGES (Y/N)")) << session.Screen();
    Pace(session, {"n"});
    ASSERT_TRUE(session.WaitFor("Press a key to continue.")) << session.Screen();
    Pace(session, {"Space"});
    ASSERT_TRUE(session.WaitFor("Continue (Y/N)")) << session.Screen();
    Pace(session, {"y"});
    ASSERT_TRUE(session.WaitFor("the correct date? (Y/N)")) << session.Screen();
    Pace(session, {"y"});
    ASSERT_TRUE(session.WaitFor("Press any key when printer LPT1 is ready.")) << session.Screen();
    Pace(session, {"Space"});
    ASSERT_TRUE(session.WaitFor("Unable to access the printer.")) << session.Screen();
    EXPECT_NE(session.Screen().find("Printer not selected."), std::string::npos) << session.Screen();
    ::kill(ProgramPid(), SIGTERM);
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(ExitStatus(), 128 + SIGTERM);
    EXPECT_TRUE(TerminalRestored());
    EXPECT_EQ(std::filesystem::file_size(dir / "data/BUDGETS/T1.REC"),
              std::filesystem::file_size(dir / "data/BUDGETS/T1.BGT") + 24u + 65u)
        << "the unsaved item is kept, with the machine's trailer";
}

TEST_F(Terminal, SmallTerminalAsksToEnlargeAndGoesOnAfterTheResize) {
    TmuxSession session(Wrapped("--data " + ShellQuote((dir / "data").string())), 60, 20);
    ASSERT_TRUE(session.WaitFor("enlarge")) << session.Screen();
    session.Resize(80, 25);
    EXPECT_TRUE(session.WaitFor("ZERO-BASE")) << session.Screen();
}

// The cursor shape set for the fields is the terminal's own default again on leaving
// (DECSCUSR 0), not the steady block xterm-256color's Se names.
TEST_F(Terminal, LeavingPutsBackTheTerminalsOwnCursorShape) {
    const std::string recorded = (dir / "output").string();
    TmuxSession session("sh -c " + ShellQuote("sleep 0.5; " + Wrapped(DataArguments())));
    session.RecordOutput(recorded);
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    Pause();
    ::kill(ProgramPid(), SIGTERM);
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    const std::string sent = ReadFile(recorded);
    const size_t style = sent.find("\033[1 q");
    ASSERT_NE(style, std::string::npos) << "the cursor style was set";
    EXPECT_NE(sent.find("\033[0 q", style), std::string::npos);
    EXPECT_EQ(sent.find("\033[2 q"), std::string::npos);
}

// tmux takes no request to resize: after R the notice says the terminal did not grow,
// and Q ends the program as a chosen quit, the terminal restored.
TEST_F(Terminal, TheSizeNoticeSaysWhenTheTerminalDidNotGrowAndQEndsIt) {
    TmuxSession session(Wrapped(DataArguments()), 80, 24);
    ASSERT_TRUE(session.WaitFor("Press Esc or Q to end the program.")) << session.Screen();
    Pace(session, {"R"});
    ASSERT_TRUE(session.WaitFor("did not grow when asked")) << session.Screen();
    EXPECT_NE(session.Screen().find("this one is 80 x 24"), std::string::npos) << session.Screen();
    Pace(session, {"q"});
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_TRUE(TerminalRestored());
}

// The first graphs of a run: curses draws them over a page our renderer drew, and
// must not take row 1 of the text page for blank. The terminal is the one tmux
// announces, which cannot erase in colour, so curses clears by writing blanks.
TEST_F(Terminal, TheSamplesGraphsHideTheWholeTextPage) {
    TmuxSession session("env TERM=screen " + Wrapped("--data " + ShellQuote((dir / "data").string())));
    ASSERT_TRUE(session.WaitFor("Press any key to continue.")) << session.Screen();
    Pause();
    session.SendKeys("Space");
    ASSERT_TRUE(session.WaitFor("MAIN MENU")) << session.Screen();
    Pause();
    session.SendKeys("Up");  // the first menu of a run starts on its second item
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("EXAMPLE")) << session.Screen();
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("SEE RESULTS.")) << session.Screen();
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("RESULTS MENU")) << session.Screen();
    for (int i = 0; i < 4; ++i) {
        Pause();
        session.SendKeys("Down");
    }
    Pause();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("BUDGET OVERVIEW.")) << session.Screen();
    Pause();
    EXPECT_EQ(session.Row(1), "") << session.Screen();
    session.SendKeys("F5");
    ASSERT_TRUE(session.WaitFor("RESULTS MENU")) << session.Screen();
    EXPECT_NE(session.Row(1).find("File EXAMPLE.BGT"), std::string::npos) << session.Screen();
}

}  // namespace
}  // namespace zb::test
