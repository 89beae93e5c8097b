#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "filing/screen_answers.h"
#include "help/help.h"
#include "main/main_loop.h"
#include "main/program.h"
#include "main/title.h"
#include "menus/menu.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "store/recovery.h"
#include "store/registry.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;

const std::string kEnd(1, '\xff');

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A fresh run over a small data directory: a registry (first display off) listing
// the sample, the sample budget and the usual folders.
struct Program {
    Headless h;
    Program() {
        auto registryBytes = NewRegistryBytes({"EXAMPLE"}, 0x90);
        registryBytes[kSettingsByteOffset] = 128 + 64 + 16 + 5;  // first display off
        h.WriteBytes("REGISTRY.BGT", registryBytes);
        h.WriteBytes("BACKUP/REGISTRY.BAK", registryBytes);
        h.WriteBytes("BUDGETS/EXAMPLE.BGT", Bytes("sample as shipped"));
    }
    static std::string Tail() { return kEnd + "budgets/" + kEnd + "backup/" + kEnd + "program/" + kEnd; }
};

TEST(CommandTail, FourTerminatedFieldsOnly) {
    const std::string longField(30, 'X');
    struct Case {
        std::string tail;
        bool legal;
        std::string second;  // the second field as stored
    } cases[] = {
        {kEnd + "B/" + kEnd + "C/" + kEnd + "D/" + kEnd, true, "B/"},
        {kEnd + kEnd + kEnd + kEnd, true, ""},
        {"A:" + kEnd + longField + kEnd + kEnd + kEnd, true, std::string(21, 'X')},
        {"", false, ""},
        {kEnd + kEnd + kEnd, false, ""},
        {kEnd + kEnd + kEnd + kEnd + kEnd, false, ""},
        {kEnd + kEnd + kEnd + kEnd + "MORE", false, ""},
        {kEnd + kEnd + kEnd + "NO END", false, ""},
        {"NO TERMINATOR", false, ""},
    };
    for (const Case& c : cases) {
        CommandTail parsed = ParseCommandTail(c.tail);
        EXPECT_EQ(parsed.legal, c.legal) << Utf8FromCp437(c.tail);
        if (c.legal) {
            EXPECT_EQ(TrimRight(parsed.fields[1]), c.second);
            for (const auto& field : parsed.fields) EXPECT_EQ(field.size(), 21u);
        }
    }
}

TEST(TitleAnimation, EveryCellOnceAndPausesOnlyAfterEmblemCells) {
    Headless h;
    // A poor random source: long runs of repeats and values near both ends.
    std::vector<double> times;
    unsigned step = 0;
    auto source = [&] {
        times.push_back(platform.virtualSeconds);
        ++step;
        unsigned k = (step / 3 * 37) % 76;
        return (k + (step % 2 ? 0.0 : 0.999)) / 76.0;
    };
    const double start = platform.virtualSeconds;
    const std::vector<int> order = RevealLogo(source);

    ASSERT_EQ(order.size(), 76u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 76u);
    EXPECT_NEAR(platform.virtualSeconds - start, 21 * 0.025, 1e-9);
    // Between two draws time passes only when the earlier draw showed a new emblem cell.
    std::set<int> shown;
    for (size_t j = 1; j < times.size(); ++j) {
        const int cell = static_cast<int>((((j - 1 + 1) / 3 * 37) % 76));
        const bool fresh = shown.insert(cell).second;
        EXPECT_NEAR(times[j] - times[j - 1], fresh && cell < 21 ? 0.025 : 0.0, 1e-9) << j;
    }

    // Every cell stands at its place in its colour.
    const auto lines = LogoLines();
    for (int cell = 0; cell < 76; ++cell) {
        const LogoCell place = LogoCellPlace(cell);
        std::string expected = lines[static_cast<size_t>(place.line - 1)].substr(
            static_cast<size_t>(place.position - 1), static_cast<size_t>(place.length));
        EXPECT_EQ(h.Text(place.row, place.column, static_cast<int>(expected.size())), Utf8FromCp437(expected));
        if (!expected.empty()) {
            EXPECT_EQ(h.Foreground(place.row, place.column), cell < 21 ? 6 : 13);
        }
    }
    EXPECT_EQ(LogoCellPlace(20).column, 46);
    EXPECT_EQ(LogoCellPlace(75).row, 19);
    EXPECT_EQ(LogoCellPlace(75).column, 62);
}

TEST(StartUp, IllegalCommandLineEndsAtOnce) {
    for (const std::string& tail : {std::string(""), kEnd + kEnd + kEnd, kEnd + kEnd + kEnd + kEnd + "X"}) {
        Program p;
        p.h.Press("x");
        int noticeColour = 0, explanationColour = 0;
        p.h.atKeyWait = [&] {
            noticeColour = p.h.Foreground(10, 19);
            explanationColour = p.h.Foreground(13, 14);
        };
        EXPECT_EQ(p.h.Run([&] { ProgramEntry(tail); }), RunEnd::ProgramEnded);
        ASSERT_FALSE(p.h.pagesAtWaits.empty());
        const std::string& page = p.h.pagesAtWaits.back();
        auto row = [&](int r) {
            size_t at = 0;
            for (int i = 1; i < r; ++i) at = page.find('\n', at) + 1;
            return page.substr(at, page.find('\n', at) - at);
        };
        EXPECT_EQ(row(10).substr(18, 44), "Illegal command line. Press any key to quit.");
        EXPECT_EQ(TrimRight(row(11)), "");
        EXPECT_EQ(TrimRight(row(12)), std::string(13, ' ') + "Start this program with the command zbudget, which finds its files");
        EXPECT_EQ(TrimRight(row(13)), std::string(13, ' ') + "by itself; zbudget --help tells how to choose the data directory.");
        EXPECT_EQ(noticeColour, 14);
        EXPECT_EQ(explanationColour, 11);
        EXPECT_EQ(platform.beepCount, 1);
        EXPECT_EQ(TrimRight(p.h.Row(10)), "") << "the screen is cleared after the key";
        EXPECT_FALSE(std::filesystem::exists(p.h.File("REGISTRY.LCK")));
        EXPECT_EQ(run.exitStatus, kExitUsage);
    }
}

TEST(StartUp, DeclinedQuitRepeatsTheRegistrySearchOnly) {
    Program p;
    // First pass: main menu on its first item; QUIT; N. Second pass: QUIT; Y.
    p.h.Press("Down Down Down Enter n Down Down Down Enter y");
    std::vector<std::string> searchRows;
    p.h.atKeyWait = [&] {
        if (p.h.Text(17, 29, 22) == "Quit for sure? (Y/N): ") {
            EXPECT_EQ(p.h.Text(9, 25, 31), Utf8FromCp437(GreetingLine()));
            EXPECT_EQ(p.h.Text(25, 7, static_cast<int>(NoticeLine().size())), NoticeLine());
        }
    };
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
    EXPECT_TRUE(run.quitRequested);
    EXPECT_EQ(run.budgetDirectory.substr(0, 9), "BUDGETS/ ") << "the tail is taken in upper case";
    EXPECT_EQ(run.registryDirectory, std::string(21, ' '));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(p.h.Row(row), std::string(80, ' '));
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/EXAMPLE.BGT"), Bytes("sample as shipped"))
        << "no sample was opened: nothing to restore";
}

TEST(StartUp, SettingsStartOffAndClearBitsKeepThemOverANewPass) {
    Program p;  // the registry's settings byte has the chirp bit clear
    configuration.alertChirp = true;
    configuration.screenGraphics = false;
    // First pass: QUIT, N; second pass: QUIT, Y.
    p.h.Press("Down Down Down Enter n Down Down Down Enter y");
    std::vector<bool> chirpAtWaits;
    p.h.atKeyWait = [&] {
        chirpAtWaits.push_back(configuration.alertChirp);
        // Turned on during the run and never stored.
        if (p.h.Text(17, 29, 22) == "Quit for sure? (Y/N): ") configuration.alertChirp = true;
    };
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
    ASSERT_EQ(chirpAtWaits.size(), 10u);
    EXPECT_FALSE(chirpAtWaits[0]) << "the program starts with the chirp off";
    EXPECT_TRUE(chirpAtWaits[5]) << "the second pass keeps the chirp that was turned on";
    EXPECT_TRUE(configuration.screenGraphics) << "its bit is set";
}

TEST(StartUp, TheFirstTitleLineTakesTheDisplayModeOfTheRegistry) {
    for (const bool monochrome : {true, false}) {
        SCOPED_TRACE(monochrome);
        Program p;
        auto registryBytes = NewRegistryBytes({"EXAMPLE"}, monochrome ? 0x80 : 0x90);
        registryBytes[kSettingsByteOffset] = 128 + 64 + 16 + 5;  // first display off
        p.h.WriteBytes("REGISTRY.BGT", registryBytes);
        int titleAttribute = -1;
        p.h.atKeyWait = [&] {
            if (titleAttribute < 0) titleAttribute = p.h.Attribute(1, 22);
        };
        p.h.Press("Down Down Down Enter y");
        EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
        EXPECT_EQ(titleAttribute, monochrome ? 0x70 : 0x78) << "colour code 00070807";
    }
}

TEST(StartUp, CommandTailIsCheckedOnTheFirstPassOnly) {
    Program p;
    // StartUpPass alone, twice: the command tail is checked only the first time.
    program.commandTail = UpperCase(Program::Tail());
    bool found = false;
    p.h.Run([&] { found = StartUpPass(); });
    EXPECT_TRUE(found);
    EXPECT_EQ(p.h.Text(2, 20, 41), "Looking for file REGISTRY.BGT:- Found it.");
    EXPECT_FALSE(configuration.firstDisplay);
    program.commandTail = "not a tail";
    ClearScreen();
    found = false;
    EXPECT_EQ(p.h.Run([&] { found = StartUpPass(); }), RunEnd::Returned);
    EXPECT_TRUE(found);
    EXPECT_EQ(p.h.Text(2, 49, 12), ":- Found it.");
}

TEST(StartUp, FirstDisplayPreparesTheHelpAndGoesOnWithoutIt) {
    Program p;
    auto registryBytes = p.h.ReadBytes("REGISTRY.BGT");
    registryBytes[kSettingsByteOffset] = 0;  // unwritten: first display on
    p.h.WriteBytes("REGISTRY.BGT", registryBytes);
    p.h.WriteBytes("A:GO.BAT", Bytes("echo"));
    program.commandTail = kEnd + "BUDGETS/" + kEnd + "BACKUP/" + kEnd + "A:" + kEnd;
    int cursorColumn = 0;
    p.h.atKeyWait = [&] { cursorColumn = CursorColumn(); };
    p.h.Press("x");
    EXPECT_EQ(p.h.Run([] { StartUpPass(); }), RunEnd::Returned);
    ASSERT_EQ(p.h.pagesAtWaits.size(), 1u);
    const std::string& notice = p.h.pagesAtWaits[0];
    EXPECT_NE(notice.find("Initializing a help facility:-"), std::string::npos);
    EXPECT_NE(notice.find("Help facility not found.  Press any key to continue. "), std::string::npos);
    EXPECT_NE(notice.find("(This program can work without it.)"), std::string::npos);
    EXPECT_EQ(cursorColumn, 15 + 53);
    EXPECT_EQ(p.h.Page().find("Help facility"), std::string::npos) << "the screen is put back";
    EXPECT_FALSE(std::filesystem::exists(p.h.File("A:GO.BAT")));

    // Later passes do not try again.
    p.h.Run([] { StartUpPass(); });
    EXPECT_EQ(p.h.pagesAtWaits.size(), 1u);
}

TEST(StartUp, MissingRegistryWithoutBackupEndsAfterTheNotice) {
    Program p;
    std::filesystem::remove(p.h.File("REGISTRY.BGT"));
    std::filesystem::remove(p.h.File("BACKUP/REGISTRY.BAK"));
    p.h.Press("x");
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
    EXPECT_TRUE(run.quitRequested);
    EXPECT_NE(p.h.pagesAtWaits.back().find("This is a serious fault."), std::string::npos);
    EXPECT_EQ(p.h.pagesAtWaits.back().find("Quit for sure?"), std::string::npos);
}

TEST(StartUp, RestoredRegistryGoesStraightToANewPass) {
    Program p;
    std::filesystem::remove(p.h.File("REGISTRY.BGT"));
    // Restore: Y; then the main menu of the new pass: QUIT, Y.
    p.h.Press("y Down Down Down Enter y");
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
    EXPECT_TRUE(std::filesystem::exists(p.h.File("REGISTRY.BGT")));
    int quitQuestions = 0;
    for (const auto& page : p.h.pagesAtWaits) quitQuestions += page.find("Quit for sure?") != std::string::npos;
    EXPECT_EQ(quitQuestions, 1);
}

TEST(StartUp, SampleLeftByAnUnfinishedRunIsPutBack) {
    Program p;
    p.h.WriteBytes("BUDGETS/EXAMPLE.BGT", Bytes("revised during a run that crashed"));
    p.h.WriteBytes("EXAMPLE.B@T", Bytes("sample as shipped"));
    program.commandTail = UpperCase(Program::Tail());
    EXPECT_EQ(p.h.Run([] { StartUpPass(); }), RunEnd::Returned);
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/EXAMPLE.BGT"), Bytes("sample as shipped"));
    EXPECT_FALSE(std::filesystem::exists(p.h.File("EXAMPLE.B@T")));
}

TEST(QuitStep, RestoresTheSampleFromItsTemporaryCopy) {
    Program p;
    p.h.WriteBytes("BUDGETS/EXAMPLE.BGT", Bytes("revised"));
    p.h.WriteBytes("EXAMPLE.B@T", Bytes("sample as shipped"));
    run.sampleTempName = "EXAMPLE.B@T";
    run.samplePath = "BUDGETS/EXAMPLE.BGT";
    p.h.Press("Enter y");  // a refused key, then yes
    EXPECT_EQ(p.h.Run([] { QuitStep(); }), RunEnd::Returned);
    EXPECT_TRUE(run.quitRequested);
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/EXAMPLE.BGT"), Bytes("sample as shipped"));
    EXPECT_FALSE(std::filesystem::exists(p.h.File("EXAMPLE.B@T")));
    EXPECT_TRUE(run.sampleTempName.empty());
    EXPECT_EQ(p.h.Text(17, 27, 26), "RESTORING THE SAMPLE FILE.");
}

TEST(QuitStep, IgnoredRestoreFailureKeepsTheTemporaryCopy) {
    Program p;
    run.sampleTempName = "EXAMPLE.B@T";  // the temporary copy has vanished
    run.samplePath = "BUDGETS/EXAMPLE.BGT";
    p.h.Press("y i x");
    EXPECT_EQ(p.h.Run([] { QuitStep(); }), RunEnd::Returned);
    const std::string& notice = p.h.pagesAtWaits.back();
    EXPECT_NE(notice.find("Unable to restore file BUDGETS/EXAMPLE.BGT from its temporary file."), std::string::npos);
    EXPECT_NE(notice.find("Press any key to quit."), std::string::npos);
    EXPECT_NE(notice.find("The sample stays as it is now; no other budget is affected."), std::string::npos);
    EXPECT_TRUE(run.quitRequested);
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/EXAMPLE.BGT"), Bytes("sample as shipped"));

    // A copy that could not be put back stays for the next start, which puts it back.
    p.h.WriteBytes("EXAMPLE.B@T", Bytes("the sample at the start of the run"));
    run.sampleTempName = "EXAMPLE.B@T";
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "EXAMPLE.BGT";
    p.h.Press("y i x");
    EXPECT_EQ(p.h.Run([] { QuitStep(); }), RunEnd::Returned);
    fileFaults = {};
    EXPECT_NE(p.h.pagesAtWaits.back().find("Its copy EXAMPLE.B@T is kept and put back at the next start."),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(p.h.File("EXAMPLE.B@T")));
    run.startedBefore = false;
    program.commandTail = UpperCase(Program::Tail());
    p.h.Run([] { StartUpPass(); });
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/EXAMPLE.BGT"), Bytes("the sample at the start of the run"));
    EXPECT_FALSE(std::filesystem::exists(p.h.File("EXAMPLE.B@T")));
}

// A "y" pressed during the chirp that comes before the question does not answer it.
TEST(QuitStep, KeyPressedDuringTheChirpIsNotTheAnswer) {
    Program p;
    p.h.TypedAhead("y");
    p.h.Press("n");
    p.h.Run([] { QuitStep(); });
    EXPECT_FALSE(run.quitRequested);
}

// A hang-up while a changed budget is open: its changes are kept, the program ends by
// the signal, and the next start offers them back.
TEST(StartUp, ChangesKeptOnAHangUpAreOfferedAtTheNextStart) {
    Program p;
    BudgetFileImage image;
    image.header = {"ABC2027D.BGT", kStateSavedWithItems, 2027};
    image.identification.fill(' ');
    image.items.push_back({"Rent", 12, 1, 0, 100000.0f, 'R'});
    p.h.WriteBytes("BUDGETS/ABC2027D.BGT", BudgetFileBytes(image));
    auto registryBytes = NewRegistryBytes({"EXAMPLE", "ABC2027D"}, 0x90);
    registryBytes[kSettingsByteOffset] = 128 + 64 + 16 + 5;
    p.h.WriteBytes("REGISTRY.BGT", registryBytes);
    bool changed = false;
    p.h.atKeyWait = [&] {  // at the main menu: the budget opened and changed, as by its forms
        if (changed) return;
        changed = true;
        LoadBudget("ABC2027D.BGT");
        budget.fileName = "ABC2027D.BGT";
        ItemAt(RECUR, 1).amount = 150000.0f;
        MarkBudgetChanged();
    };
    p.h.Signal(SIGHUP);
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::ProgramEnded);
    EXPECT_EQ(platform.endedBySignal, SIGHUP);
    image.items[0].amount = 150000.0f;
    EXPECT_EQ(ReadKeptChanges(p.h.ReadBytes("BUDGETS/ABC2027D.REC")).budgetBytes, BudgetFileBytes(image));

    test::ResetModuleStates();
    p.h.atKeyWait = nullptr;
    p.h.Press("y");
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::ScriptEnded);
    size_t offers = 0;
    for (const std::string& page : p.h.pagesAtWaits) offers += page.find("Unsaved changes to ABC2027D from ") != std::string::npos;
    EXPECT_EQ(offers, 1u);
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/ABC2027D.BGT"), BudgetFileBytes(image));
    EXPECT_FALSE(std::filesystem::exists(p.h.File("BUDGETS/ABC2027D.REC")));
}

TEST(QuitStep, NoResetsTheMenus) {
    Program p;
    p.h.Press("End Up Up Enter");  // QUIT, with the key legend shown
    p.h.Run([] { RunMenu(Menu::Main); });
    ASSERT_EQ(menu.highlight, Action::Quit);
    ASSERT_TRUE(menu.legendShown);
    p.h.Press("N");
    p.h.Run([] { QuitStep(); });
    EXPECT_FALSE(run.quitRequested);
    EXPECT_EQ(menu.highlight, Action::None);
    EXPECT_FALSE(menu.legendShown);
}

TEST(StartUp, SecondCopyOnTheSameFilesSaysSoAndEnds) {
    Program p;
    const std::string directory = "LOCKED/";
    std::filesystem::create_directories(p.h.File("LOCKED"));
    const std::string lock = (p.h.dir / "LOCKED/REGISTRY.LCK").string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t other = fork();
    if (other == 0) {
        int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
        flock(fd, LOCK_EX);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    p.h.WriteBytes("LOCKED/.zbtmp-Ab12Cd", Bytes("the other copy's save under way"));
    p.h.Press("x");
    const RunEnd end = p.h.Run([&] { ProgramEntry(directory + kEnd + "BUDGETS/" + kEnd + "BACKUP/" + kEnd + kEnd); });
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    EXPECT_EQ(end, RunEnd::ProgramEnded);
    EXPECT_NE(p.h.pagesAtWaits.back().find("Another copy of this program is already working"), std::string::npos);
    EXPECT_EQ(p.h.pagesAtWaits.back().find("Looking for file"), std::string::npos);
    EXPECT_EQ(run.exitStatus, kExitFault);
    EXPECT_TRUE(std::filesystem::exists(p.h.File("LOCKED/.zbtmp-Ab12Cd")));
}

TEST(StartUp, ALinkInPlaceOfTheLockFileIsRefusedAndNeverFollowed) {
    Program p;
    std::filesystem::create_directories(p.h.File("outside"));
    std::filesystem::create_directories(p.h.File("LINKED"));
    std::filesystem::create_symlink(p.h.File("outside/planted"), p.h.File("LINKED/REGISTRY.LCK"));
    p.h.Press("x");
    EXPECT_EQ(p.h.Run([&] { ProgramEntry("LINKED/" + kEnd + "BUDGETS/" + kEnd + "BACKUP/" + kEnd + kEnd); }),
              RunEnd::ProgramEnded);
    EXPECT_NE(p.h.pagesAtWaits.back().find("LINKED/REGISTRY.LCK is not a plain file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(p.h.File("outside/planted")));
    EXPECT_EQ(run.exitStatus, kExitFault);
}

TEST(StartUp, TemporaryFilesOfInterruptedSavesGoAtStart) {
    Program p;
    const char* left[] = {".zbtmp-Ab12Cd", "BUDGETS/.zbtmp-Ab12Cd", "BACKUP/.zbtmp-x9Y8z7", "PROGRAM/.zbtmp-000000"};
    for (const char* name : left) {
        p.h.WriteBytes(name, Bytes("half a save"));
        // Ages by the clock the program reads (a run with the clock moved reads it too).
        std::filesystem::last_write_time(p.h.File(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }
    p.h.WriteBytes("BUDGETS/.zbtmp-keep", Bytes("not of that pattern"));
    p.h.WriteBytes("BUDGETS/.zbtmp-Fresh1", Bytes("a save under way elsewhere, brought by a sync tool"));
    std::filesystem::last_write_time(p.h.File("BUDGETS/.zbtmp-Fresh1"), std::filesystem::file_time_type::clock::now());
    p.h.Press("Down Down Down Enter y");
    EXPECT_EQ(p.h.Run([&] { ProgramEntry(Program::Tail()); }), RunEnd::Returned);
    for (const char* name : left) EXPECT_FALSE(std::filesystem::exists(p.h.File(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(p.h.File("BUDGETS/.zbtmp-keep")));
    EXPECT_TRUE(std::filesystem::exists(p.h.File("BUDGETS/.zbtmp-Fresh1"))) << "younger than an hour";
    EXPECT_EQ(run.exitStatus, kExitQuit) << "a chosen quit";
}

TEST(StartUp, QuittingAtARetryPromptEndsWithAFaultStatus) {
    Program p;
    p.h.Press("q y");
    bool ignored = false;
    EXPECT_EQ(p.h.Run([&] { RetryPrompt("Unable to find X.  <R> Retry   <I> Ignore   <Q> Quit", ignored); }),
              RunEnd::ProgramEnded);
    EXPECT_EQ(run.exitStatus, kExitFault);
}

TEST(StartUp, BudgetsAreListedAgainWhenBothRegistriesAreGone) {
    Program p;
    std::filesystem::remove(p.h.File("REGISTRY.BGT"));
    std::filesystem::remove(p.h.File("BACKUP/REGISTRY.BAK"));
    BudgetFileImage budget;
    budget.header.fileName = "ABC2027D.BGT";
    budget.header.year = 2027;
    p.h.WriteBytes("BUDGETS/ABC2027D.BGT", BudgetFileBytes(budget));
    p.h.Press("Enter");  // after the notice of the rebuild
    std::vector<std::string> pages;
    p.h.atKeyWait = [&] { pages.push_back(p.h.Page()); };
    p.h.Run([&] { ProgramEntry(Program::Tail()); });
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("The registry is rebuilt: 1 budget recovered."), std::string::npos) << pages[0];
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                            [](const std::string& page) { return page.find("MAIN MENU") != std::string::npos; }))
        << "and went on to the main menu";
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), std::vector<std::string>{"ABC2027D"});
}

// At the start, a budget that came in from elsewhere is told, one notice each, and the
// version a restore keeps aside becomes a budget of its own at once.
TEST(StartUp, BudgetsFromElsewhereAreToldAndListedBeforeAnythingElse) {
    Program p;
    setenv("ZBUDGET_MACHINE", "laptop-a", 1);
    auto withRent = [](float amount) {
        BudgetFileImage image;
        image.header = {"ABC2027D.BGT", kStateSavedWithItems, 2027};
        image.identification.fill(' ');
        image.items.push_back({"Rent", 12, 1, 0, amount, 'R'});
        return BudgetFileBytes(image);
    };
    const std::vector<uint8_t> theirs = withRent(120000.0f), ours = withRent(150000.0f);
    p.h.WriteBytes("BUDGETS/ABC2027D.BGT", theirs);  // made elsewhere, not listed here
    KeptChanges kept;
    kept.budgetBytes = ours;
    kept.marked = true;
    kept.machine = "laptop-a";
    kept.madeFrom = SignatureOfBytes(withRent(100000.0f), 0);
    p.h.WriteBytes("BUDGETS/ABC2027D.REC", KeptChangesBytes(kept));
    p.h.Press("x y x");
    std::vector<std::string> pages;
    p.h.atKeyWait = [&] { pages.push_back(p.h.Page()); };
    p.h.Run([&] { ProgramEntry(Program::Tail()); });
    unsetenv("ZBUDGET_MACHINE");
    ASSERT_GE(pages.size(), 3u);
    EXPECT_NE(pages[0].find("ABC2027D is listed again: it was changed elsewhere after it was deleted."), std::string::npos)
        << pages[0];
    EXPECT_NE(pages[1].find("ABC2027D changed since: restoring keeps that one as BUDGETS/ABC2027D.CONFLICT."),
              std::string::npos)
        << pages[1];
    EXPECT_NE(pages[2].find("ABC202C1 is a second version of ABC2027D made elsewhere, from"), std::string::npos)
        << pages[2];
    std::vector<std::string> names;
    ASSERT_TRUE(ListedNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"EXAMPLE", "ABC2027D", "ABC202C1"}));
    EXPECT_EQ(p.h.ReadBytes("BUDGETS/ABC2027D.BGT"), ours);
    const std::vector<uint8_t> version = p.h.ReadBytes("BUDGETS/ABC202C1.BGT");
    EXPECT_TRUE(std::equal(version.begin() + 12, version.end(), theirs.begin() + 12, theirs.end())) << "theirs";
    EXPECT_TRUE(std::filesystem::exists(p.h.File("BACKUP/ABC2027D.CONFLICT")));
}

}  // namespace
}  // namespace zb
