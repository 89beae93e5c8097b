/*
 * Takes a print job through preparation, sending, failure and end on a headless platform. Keys are
 * queued before a run, the screen is captured at each wait for a key, and the bytes that reached
 * the emulated port are compared afterwards. The global printJob, platform and configuration carry
 * state between calls, so loops reset what they compare. The printGo flag links the stages: it is
 * raised before preparation, and a refusal or a withdrawal leaves it false. EndPrintJob then
 * closes whatever job the port was told about.
 */
#include "print/print_job.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "dates/system_date.h"
#include "platform/platform.h"
#include "platform/printer/printer_port.h"
#include "print/printouts.h"
#include "print_support.h"
#include "user/identification.h"
#include "util/config.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::Lpt1;
using test::RunEnd;

// The headless run is a member, so it exists before the constructor body opens the one-item 2027
// budget. Each test gets a new fixture.
struct Job : ::testing::Test {
    Headless h;
    Job() {
        test::OpenTestBudget(2027, {{RECUR, "Rent", 12, 1, 0, 100000.0f}});
        systemDateState.dateConfirmed = true;
    }
};

TEST_F(Job, PreparationShowsTheParametersAsksAndSendsResetAndSetUp) {
    struct Case {
        std::array<int, 4> selections;
        std::vector<std::string> shown;  // rows 4 to 7 from column 4
        int port;
        std::string setUp;
    };
    // The set-up strings contain NUL bytes, so each is built with an explicit length (21 and 24);
    // without it the string would stop at the first NUL. Some literals are split because a hex
    // escape would otherwise swallow a following hex digit, such as the 2 or the C after \x1b.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1},
         {"An Epson\xff" "printer.", "Printer port LPT1.", "Letter quality printing.", "10-pitch type style."},
         1,
         std::string("\x1b@\x1bO\x1b" "2\x1b" "C\0\x0b\x1bx\x01\x1bk\0\x1bP\x1bp\0", 21)},
        {{2, 2, 2, 2},
         {"An IBM Proprinter.", "Printer port LPT2.", "Draft quality printing.", "12-pitch type style."},
         2,
         std::string("\x1b@\x1bO\x1b" "A\x0c\x1b" "2\x1b" "C\0\x0b\x1bx\0\x1bk\0\x1bM\x1bp\0", 24)},
    };
    for (const Case& c : cases) {
        // New ports zero the job counters, which is why each case can expect exactly one job
        // begun.
        platform.ports = {};
        configuration.printerSelections = c.selections;
        printJob.printGo = true;
        h.pagesAtWaits.clear();
        // The y answers the confirmation and the x the printer-ready prompt, which accounts for
        // the two captured screens.
        h.Press("y x");
        ASSERT_EQ(h.Run([] { PreparePrinter(PrintKind::Compact); }), RunEnd::Returned);
        ASSERT_EQ(h.pagesAtWaits.size(), 2u);
        const std::string& asking = h.pagesAtWaits[0];
        EXPECT_NE(asking.find("Current printer parameters:-"), std::string::npos);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NE(asking.find(Utf8FromCp437(c.shown[i])), std::string::npos) << c.shown[i];
        }
        EXPECT_NE(asking.find(" Am about to print a compact budget from file TEST.BGT. Continue (Y/N): "),
                  std::string::npos);
        EXPECT_NE(h.pagesAtWaits[1].find(" Press any key when printer LPT" + std::to_string(c.port) + " is ready."),
                  std::string::npos);
        EXPECT_TRUE(printJob.printGo);
        EXPECT_EQ(platform.ports[static_cast<size_t>(c.port - 1)].bytes, c.setUp);
        EXPECT_EQ(platform.ports[static_cast<size_t>(c.port - 1)].jobsBegun, 1);
        EXPECT_EQ(printJob.pitchOffset, c.selections[3] == 2 ? 8 : 0);
        // The margin grows by the pitch offset: 7 columns stay 7 at 10 pitch and become 7 + 8 = 15
        // at 12 pitch.
        EXPECT_EQ(Margin(7).size(), c.selections[3] == 2 ? 15u : 7u);
        EXPECT_EQ(h.Row(3).find("Current printer parameters"), std::string::npos) << "the screen is put back";
        EndPrintJob();
    }
}

TEST_F(Job, DeclinedConfirmationSendsNothingAndBeginsNoJob) {
    printJob.printGo = true;
    h.Press("n");
    ASSERT_EQ(h.Run([] { PreparePrinter(PrintKind::Verbose); }), RunEnd::Returned);
    EXPECT_FALSE(printJob.printGo);
    EXPECT_TRUE(Lpt1().empty());
    EXPECT_EQ(platform.ports[0].jobsBegun, 0);
    // With no job begun, ending returns an empty text and the port's count of ended jobs stays at
    // zero.
    EXPECT_TRUE(EndPrintJob().empty());
    EXPECT_EQ(platform.ports[0].jobsEnded, 0);

    // Selected weeks ask their own question and never wait for the printer to be ready.
    h.pagesAtWaits.clear();
    // printGo is still false from the refusal above, so the yes has to raise it again. One key is
    // enough here, as the single captured screen confirms.
    h.Press("y");
    ASSERT_EQ(h.Run([] { PreparePrinter(PrintKind::SelectedWeeks); }), RunEnd::Returned);
    ASSERT_EQ(h.pagesAtWaits.size(), 1u);
    EXPECT_NE(h.pagesAtWaits[0].find("Am about to print selected weeks.  Continue?  (Y/N) "), std::string::npos);
    EXPECT_TRUE(printJob.printGo);
    EXPECT_EQ(Lpt1().substr(0, 2), "\x1b@");
}

TEST_F(Job, NameLineFromTheCleanedIdentification) {
    struct Case {
        std::string first, initial, last, printName;
    };
    // Outer blanks and the bytes \x01, \x02 and \xff drop out of the printed name. An initial left
    // empty by this loses its period too, so the last two cases both give "Jane Public".
    const std::vector<Case> cases = {
        {"  Jane", "Q", "Public  ", "Jane Q. Public"},
        {"Jane", " ", "Public", "Jane Public"},
        {"J\x01" "ane", "\x02", " Pub\xfflic", "Jane Public"},
    };
    for (const Case& c : cases) {
        test::Owner owner;
        owner.first = c.first;
        owner.initial = c.initial;
        owner.last = c.last;
        // The owner has to be set before the preparation, which is where the printed name is
        // formed.
        test::SetOwner(owner);
        test::PrepareTestJob(h);
        EXPECT_EQ(printJob.printName, c.printName);
        // Only the outer blanks leave the stored field: in the third case it still holds the \xff
        // that the printed name lacks.
        EXPECT_EQ(TrimRight(StoredIdentification().lastName), TrimLeft(TrimRight(c.last)))
            << "the field keeps its text without outer blanks";
        EndPrintJob();
    }
    EXPECT_EQ(printJob.printDate, "DEC 22, 2026");
    EXPECT_EQ(printJob.weekCount, 52);
}

// A text refused after k characters continues, after R, with character k + 1.
TEST_F(Job, RetryResendsExactlyWhatWasNotDelivered) {
    // Preparation sends its set-up bytes to the same port, so the bytes are cleared before each
    // text is compared.
    test::PrepareTestJob(h);
    const std::string text = "0123456789ABCDEF";
    // The values cover both ends of the 16 characters: 0 fails before anything is delivered, 15
    // with only the F left. At 7 the port holds "0123456" and the retry must add "789ABCDEF".
    for (long k : {0L, 1L, 7L, 15L}) {
        platform.ports[0].bytes.clear();
        platform.ports[0].failAfter = k;
        platform.ports[0].failStatus = kPortOutOfPaper | kPortAcknowledge | kPortSelected;
        h.pagesAtWaits.clear();
        h.Press("x R");
        ASSERT_EQ(h.Run([&] { PrintText(text); }), RunEnd::Returned);
        EXPECT_EQ(Lpt1(), text) << "failing at character " << k + 1;
        EXPECT_TRUE(printJob.printGo);
        ASSERT_EQ(h.pagesAtWaits.size(), 2u) << "a refused key waits again";
        EXPECT_NE(h.pagesAtWaits[0].find("Unable to access the printer.    <R>:RETRY    <W>:WITHDRAW"),
                  std::string::npos);
    }
    EXPECT_EQ(h.Row(25).find("Unable"), std::string::npos) << "the screen is put back";
}

TEST_F(Job, FailureMessagesNameEveryCondition) {
    struct Case {
        int status;
        std::vector<std::pair<int, std::string>> lines;  // row, text from column 45
    };
    // Acknowledge and selected are reported when their bits are missing, the other conditions when
    // theirs are set. A bare time-out therefore gives three lines, and the other cases set both
    // bits to keep those two messages away.
    const std::vector<Case> cases = {
        {kPortTimeOut, {{3, "Printer doesn't acknowledge."}, {4, "   Printer not selected."}, {5, "   Printer timed out."}}},
        {kPortIoError | kPortSelected | kPortAcknowledge, {{3, "   Printer I/O error."}}},
        {kPortOutOfPaper | kPortBusy | kPortSelected | kPortAcknowledge,
         {{3, "   Printer is busy."}, {4, "   Printer is out of paper."}}},
    };
    test::PrepareTestJob(h);
    for (const Case& c : cases) {
        platform.ports[0].failAfter = 2;
        platform.ports[0].failStatus = c.status;
        h.pagesAtWaits.clear();
        std::vector<std::string> seen;
        // The messages are read during the wait, while they are still on the screen. The extra
        // read takes the row below the last expected message, to show that the list ends there.
        h.atKeyWait = [&] {
            for (const auto& [row, text] : c.lines) seen.push_back(h.Text(row, 45, static_cast<int>(text.size())));
            seen.push_back(h.Text(3 + static_cast<int>(c.lines.size()), 45, 30));
            EXPECT_EQ(h.Foreground(3, 48), 11);
        };
        h.Press("r");
        ASSERT_EQ(h.Run([] { PrintText("abcdef"); }), RunEnd::Returned);
        // Each wait adds one entry per expected line plus one, so this size also proves that the
        // prompt waited just once and that a lowercase r was accepted.
        ASSERT_EQ(seen.size(), c.lines.size() + 1);
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(seen[i], c.lines[i].second);
        EXPECT_EQ(TrimRight(seen.back()), "") << "no other condition is named";
    }
}

// Withdrawn during the set-up: nothing more is sent, no printout runs, no further prompt
// appears, and the port hears of the job's end once.
TEST_F(Job, WithdrawalDuringSetUpEndsTheWholeJob) {
    // Five bytes let two whole escape sequences through and cut the third after its escape
    // character.
    platform.ports[0].failAfter = 5;
    platform.ports[0].failStatus = kPortIoError;
    printJob.printGo = true;
    h.Press("y x w");
    ASSERT_EQ(h.Run([] {
        PreparePrinter(PrintKind::Compact);
        // The printouts are called although the job is withdrawn; they must find printGo false and
        // return without sending or asking. The three waits are the confirmation, the ready prompt
        // and the failure prompt.
        PrintCoverPage();
        PrintIncomeRequirements();
        PrintWeeklyBudget();
        PrintSourceInformation();
    }), RunEnd::Returned);
    EXPECT_FALSE(printJob.printGo);
    EXPECT_EQ(Lpt1(), "\x1b@\x1bO\x1b");
    EXPECT_EQ(h.pagesAtWaits.size(), 3u);
    EXPECT_EQ(platform.ports[0].jobsBegun, 1);
    EndPrintJob();
    // A second call must change nothing: the port's count of ended jobs stays at one.
    EndPrintJob();
    EXPECT_EQ(platform.ports[0].jobsEnded, 1);
}

}  // namespace
}  // namespace zb
