#include "store/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "filing/registry_screens.h"
#include "filing/screen_answers.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::Headless;
using test::RunEnd;
using Bytes = std::vector<uint8_t>;

// A registry written byte by byte: the bytes the program does not interpret hold
// 0xE0 + their offset, so a test can see that they are kept.
Bytes RegistryFile(uint8_t settings, uint8_t display, int count, const std::vector<std::string>& names,
                   const std::string& tail = "") {
    Bytes bytes(kRegistryHeaderBytes);
    for (int i = 0; i < kRegistryHeaderBytes; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(0xE0 + i);
    bytes[3] = settings;
    bytes[11] = display;
    bytes[12] = static_cast<uint8_t>(count & 0xFF);
    bytes[13] = static_cast<uint8_t>(count >> 8);
    for (const auto& name : names) bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

struct RegistryTest : ::testing::Test {
    Headless h;
    std::vector<std::string> bottomLines;
    RegistryTest() {
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
        fs::create_directory("BACKUP");
        h.atKeyWait = [this] { bottomLines.push_back(TrimRight(h.Row(25))); };
    }
    void Install(const Bytes& bytes) {
        h.WriteBytes("REGISTRY.BGT", bytes);
        h.WriteBytes("BACKUP/REGISTRY.BAK", bytes);
    }
    Bytes RegistryBytes() const { return h.ReadBytes("REGISTRY.BGT"); }
    Bytes BackupBytes() const { return h.ReadBytes("BACKUP/REGISTRY.BAK"); }
};

TEST_F(RegistryTest, SettingsByteDecodesAndComposesBack) {
    struct Case {
        uint8_t stored;
        bool firstDisplay, chirp, graphics;
        int cursorLine;
        uint8_t writtenBack;
    } cases[] = {
        {0x00, true, false, true, 5, 149},  // below 128: the defaults
        {0x7F, true, false, true, 5, 149},
        {0xF5, false, true, true, 5, 0xF5},
        {0x80, true, false, false, 0, 0x80},
        {0xCF, false, false, false, 15, 0xCF},
        {0xA3, true, true, false, 3, 0xA3},
    };
    for (const auto& c : cases) {
        configuration.alertChirp = true;
        configuration.cursorStartLine = 9;
        StartWithSettingsOff();  // as at program start
        DecodeSettingsByte(c.stored);
        EXPECT_EQ(configuration.firstDisplay, c.firstDisplay) << int(c.stored);
        EXPECT_EQ(configuration.alertChirp, c.chirp) << int(c.stored);
        EXPECT_EQ(configuration.screenGraphics, c.graphics) << int(c.stored);
        EXPECT_EQ(configuration.cursorStartLine, c.cursorLine) << int(c.stored);
        EXPECT_EQ(ComposeSettingsByte(), c.writtenBack) << int(c.stored);
    }
}

TEST_F(RegistryTest, ClearSettingsBitsKeepTheSettingsInForce) {
    // Settings changed during the run and not stored: a later pass reads a byte with
    // every on/off bit clear and leaves them as they are.
    configuration.firstDisplay = false;
    configuration.alertChirp = true;
    configuration.screenGraphics = true;
    DecodeSettingsByte(0x80);
    EXPECT_FALSE(configuration.firstDisplay);
    EXPECT_TRUE(configuration.alertChirp);
    EXPECT_TRUE(configuration.screenGraphics);
    EXPECT_EQ(configuration.cursorStartLine, 0);

    // Set bits always give their setting.
    configuration.firstDisplay = true;
    configuration.alertChirp = false;
    configuration.screenGraphics = false;
    DecodeSettingsByte(0xF7);
    EXPECT_FALSE(configuration.firstDisplay);
    EXPECT_TRUE(configuration.alertChirp);
    EXPECT_TRUE(configuration.screenGraphics);
    EXPECT_EQ(configuration.cursorStartLine, 7);
}

TEST_F(RegistryTest, DisplayByteDecodes) {
    struct Case {
        uint8_t stored;
        int background;
        std::array<int, 4> printers;
    } cases[] = {
        {0x9A, 1, {1, 2, 1, 2}},
        {0x00, 0, {1, 1, 1, 1}},
        {0x7F, 7, {2, 2, 2, 2}},  // bit 7 is not tested
        {0xC5, 4, {2, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        DecodeDisplayByte(c.stored);
        EXPECT_EQ(configuration.fieldBackground, c.background) << int(c.stored);
        EXPECT_EQ(platform.monochrome, c.background == 0) << int(c.stored);
        EXPECT_EQ(configuration.printerSelections, c.printers) << int(c.stored);
    }
}

TEST_F(RegistryTest, DisplayByteComposition) {
    // No printer change: the new background, the stored printer bits.
    configuration.fieldBackground = 0;
    EXPECT_EQ(ComposeDisplayByte(0x9A), 128 + 0x0A);
    EXPECT_EQ(registry.pendingPrinterValue, 0x0A);
    configuration.fieldBackground = 6;
    EXPECT_EQ(ComposeDisplayByte(0x05), 128 + 0x60 + 0x05);

    // A pending printer change: the stored background, the new printer bits.
    registry.pendingPrinterValue = 16 + 0x09;
    EXPECT_EQ(ComposeDisplayByte(0x33), 128 + 0x30 + 0x09);
    EXPECT_EQ(registry.pendingPrinterValue, 0x09);
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{2, 1, 1, 2}));
}

TEST_F(RegistryTest, HeaderReadAsFarAsTheFileGoes) {
    Install(RegistryFile(0xF5, 0x9A, 3, {"AAA1990A", "BBB1991B", "CCC1992C"}));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_EQ(registry.registryCount, 3);
    EXPECT_EQ(registry.fileCount, 3);
    EXPECT_FALSE(configuration.firstDisplay);
    EXPECT_EQ(configuration.fieldBackground, 1);
    EXPECT_EQ(registry.header[0], 0xE0);
    EXPECT_EQ(registry.header[16], 0xF0);
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), (std::vector<std::string>{"AAA1990A", "BBB1991B", "CCC1992C"}));

    // A count of 300 in a file holding two names and part of a third.
    Install(RegistryFile(0x00, 0x90, 300, {"AAA1990A", "BBB1991B"}, "CCC"));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_EQ(registry.fileCount, 300);
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), (std::vector<std::string>{"AAA1990A", "BBB1991B"}));
    EXPECT_EQ(registry.fileCount, 2);

    // Shorter than its header: the settings byte is there, the count is not.
    h.WriteBytes("REGISTRY.BGT", {1, 2, 3, 0xE7, 5});
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_EQ(registry.fileCount, 0);
    EXPECT_EQ(configuration.cursorStartLine, 7);
    EXPECT_EQ(configuration.fieldBackground, 0);
    EXPECT_TRUE(ReadRegistryEntries(OnScreen()).empty());

    fs::remove("REGISTRY.BGT");
    EXPECT_FALSE(ReadRegistryHeader(OnScreen()));
}

TEST_F(RegistryTest, AppendKeepsTheHeaderAndBacksUp) {
    Install(RegistryFile(0xF5, 0x9A, 2, {"AAA1990A", "BBB1991B"}));
    ReadRegistryHeader(OnScreen());
    ASSERT_TRUE(AppendRegistryEntry("NEW1993X", OnScreen()));
    EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0x9A, 3, {"AAA1990A", "BBB1991B", "NEW1993X"}));
    EXPECT_EQ(BackupBytes(), RegistryBytes());
    EXPECT_EQ(registry.fileCount, 3);

    // An empty registry gets its first name.
    Install(NewRegistryBytes({}));
    ReadRegistryHeader(OnScreen());
    ASSERT_TRUE(AppendRegistryEntry("ABC", OnScreen()));
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), (std::vector<std::string>{"ABC     "}));
}

TEST_F(RegistryTest, AppendAfterTheNamesInUse) {
    // Bytes after the N names in use stay, after the new name, which is always listed.
    Install(RegistryFile(0x80, 0x80, 1, {"AAA1990A", "OLD1980Z"}));
    ReadRegistryHeader(OnScreen());
    ASSERT_TRUE(AppendRegistryEntry("NEW1993X", OnScreen()));
    EXPECT_EQ(RegistryBytes(), RegistryFile(0x80, 0x80, 2, {"AAA1990A", "NEW1993X", "OLD1980Z"}));
}

TEST_F(RegistryTest, AppendWithoutRegistryAsksAndIgnores) {
    h.Press("i");
    bool appended = true;
    EXPECT_EQ(h.Run([&] { appended = AppendRegistryEntry("NEW1993X", OnScreen()); }), RunEnd::Returned);
    EXPECT_FALSE(appended);
    EXPECT_EQ(bottomLines, (std::vector<std::string>{
                               "Unable to access REGISTRY.BGT.  <R> Retry   <I> Ignore   <Q> Quit"}));
    EXPECT_EQ(FileExists("REGISTRY.BGT"), kFileNotFound);
}

TEST_F(RegistryTest, RemoveRewritesWithoutTheEntry) {
    struct Case {
        const char* name;
        std::vector<std::string> left;
    } cases[] = {
        {"AAA1990A", {"BBB1991B", "CCC1992C"}},
        {"BBB1991B", {"AAA1990A", "CCC1992C"}},
        {"CCC1992C", {"AAA1990A", "BBB1991B"}},
    };
    for (const auto& c : cases) {
        Install(RegistryFile(0xF5, 0x9A, 3, {"AAA1990A", "BBB1991B", "CCC1992C"}, "\x01\x02"));
        ReadRegistryHeader(OnScreen());
        ASSERT_EQ(RemoveRegistryEntry(c.name, OnScreen()), RegistryChange::Changed) << c.name;
        EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0x9A, 2, c.left, "\x01\x02")) << c.name;
        EXPECT_EQ(BackupBytes(), RegistryBytes()) << c.name;
    }
}

TEST_F(RegistryTest, RemoveOfAnUnlistedNameChangesNothing) {
    // "OLD1980Z" lies past the N names in use: it is not listed either.
    const Bytes file = RegistryFile(0xF5, 0x9A, 2, {"AAA1990A", "BBB1991B", "OLD1980Z"});
    for (const char* name : {"XYZ1999Q", "OLD1980Z"}) {
        Install(file);
        h.Press("Enter");
        bool removed = true;
        EXPECT_EQ(h.Run([&] { removed = RemoveFromRegistry(name); }), RunEnd::Returned);
        EXPECT_FALSE(removed);
        EXPECT_EQ(TrimRight(h.Row(16)),
                  "        Unable to find the file in the registry. Press a key to abandon.");
        EXPECT_EQ(RegistryBytes(), file);
    }
}

TEST_F(RegistryTest, RemoveStopsWhenTheBackupIsIgnored) {
    const Bytes file = RegistryFile(0xF5, 0x9A, 2, {"AAA1990A", "BBB1991B"});
    Install(file);
    fileFaults.failWrites = -1;
    fileFaults.code = kDiskFull;
    fileFaults.pathContains = "REGISTRY.BAK";
    h.Press("i");
    bool removed = true;
    h.Run([&] { removed = RemoveFromRegistry("AAA1990A"); });
    EXPECT_FALSE(removed);
    EXPECT_EQ(bottomLines, (std::vector<std::string>{"Unable to copy REGISTRY.BGT. <R>:Retry  <I>:Ignore  <Q>:Quit"}));
    EXPECT_EQ(RegistryBytes(), file);
}

// Unasked, as the command line works: the result comes back as a value, and nothing is
// drawn or waited for, whatever fails.
TEST_F(RegistryTest, UnaskedWorkNeverWaitsAndSaysWhatHappened) {
    const Bytes file = RegistryFile(0xF5, 0x9A, 2, {"AAA1990A", "BBB1991B"});
    struct Case {
        const char* what;
        const char* faultOn;  // the path whose writes fail, none when empty
        std::function<bool()> work;
    } cases[] = {
        {"unlisted", "", [] { return RemoveRegistryEntry("XYZ1999Q", NoOneAsked()) == RegistryChange::NotListed; }},
        {"no backup", "REGISTRY.BAK",
         [] { return RemoveRegistryEntry("AAA1990A", NoOneAsked()) == RegistryChange::NotChanged; }},
        {"no registry write", "REGISTRY.BGT",
         [] { return RemoveRegistryEntry("AAA1990A", NoOneAsked()) == RegistryChange::NotChanged; }},
        {"append", "REGISTRY.BGT", [] { return !AppendRegistryEntry("NEW1993X", NoOneAsked()); }},
        {"rename", "REGISTRY.BGT", [] { return RenameRegistryEntry("AAA1990A", "NEW1993X", NoOneAsked()) == RegistryChange::NotChanged; }},
        {"settings", "REGISTRY.BGT", [] { return WriteRegistrySettings(true, true, NoOneAsked()); }},
    };
    for (const Case& c : cases) {
        Install(file);
        fileFaults = {};
        if (*c.faultOn != '\0') {
            fileFaults.failWrites = -1;
            fileFaults.code = kDiskFull;
            fileFaults.pathContains = c.faultOn;
        }
        int waits = 0;
        h.atKeyWait = [&] { ++waits; };
        const std::string page = h.Page();
        bool as = false;
        EXPECT_EQ(h.Run([&] { as = c.work(); }), RunEnd::Returned) << c.what;
        EXPECT_TRUE(as) << c.what;
        EXPECT_EQ(waits, 0) << c.what;
        EXPECT_EQ(h.Page(), page) << c.what;
        EXPECT_EQ(RegistryBytes(), file) << c.what;
    }
    fileFaults = {};
}

TEST_F(RegistryTest, WriteSettingsPatchesOnlyItsBytes) {
    Install(RegistryFile(0x00, 0x9A, 1, {"AAA1990A"}));
    configuration.firstDisplay = false;
    configuration.alertChirp = true;
    configuration.screenGraphics = true;
    configuration.cursorStartLine = 5;
    configuration.fieldBackground = 3;
    bool done = true;
    done = WriteRegistrySettings(true, false, OnScreen());
    EXPECT_TRUE(done);
    EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0x9A, 1, {"AAA1990A"}));
    done = WriteRegistrySettings(false, true, OnScreen());
    EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0x80 + 0x30 + 0x0A, 1, {"AAA1990A"}));
    registry.pendingPrinterValue = 16 + 0x01;
    done = WriteRegistrySettings(false, true, OnScreen());
    EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0x80 + 0x30 + 0x01, 1, {"AAA1990A"}));
    EXPECT_EQ(BackupBytes(), RegistryFile(0x00, 0x9A, 1, {"AAA1990A"}));  // settings are not backed up
}

TEST_F(RegistryTest, WriteSettingsWithoutRegistry) {
    struct Case {
        const char* keys;
        bool done;
    } cases[] = {{"r", false}, {"I", true}, {"q n", false}};
    for (const auto& c : cases) {
        bottomLines.clear();
        h.Press(c.keys);
        bool done = true;
        EXPECT_EQ(h.Run([&] { done = WriteRegistrySettings(true, true, OnScreen()); }), RunEnd::Returned) << c.keys;
        EXPECT_EQ(done, c.done) << c.keys;
        EXPECT_EQ(bottomLines[0], "Unable to access REGISTRY.BGT.  <R> Retry   <I> Ignore   <Q> Quit");
        EXPECT_EQ(FileExists("REGISTRY.BGT"), kFileNotFound);
    }
}

TEST_F(RegistryTest, FailedSettingsWriteKeepsFileAndPendingPrinter) {
    const Bytes file = RegistryFile(0x00, 0x9A, 1, {"AAA1990A"});
    Install(file);
    DecodeDisplayByte(0x9A);
    registry.pendingPrinterValue = 16 + 0x0F;
    fileFaults.failWrites = 1;
    fileFaults.code = kDiskFull;
    h.Press("r");
    bool done = true;
    h.Run([&] { done = WriteRegistrySettings(false, true, OnScreen()); });
    EXPECT_FALSE(done);
    EXPECT_EQ(RegistryBytes(), file);
    EXPECT_EQ(registry.pendingPrinterValue, 16 + 0x0F);
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 2, 1, 2}));
    done = true;
    done = WriteRegistrySettings(false, true, OnScreen());  // the second attempt stores the change
    EXPECT_TRUE(done);
    EXPECT_EQ(RegistryBytes()[11], 0x80 + 0x10 + 0x0F);
}

TEST_F(RegistryTest, RecoverFromTheBackup) {
    const Bytes file = RegistryFile(0xF5, 0x9A, 1, {"AAA1990A"});
    h.WriteBytes("BACKUP/REGISTRY.BAK", file);
    h.Press("x y");
    bool restored = false;
    EXPECT_EQ(h.Run([&] { restored = RecoverRegistry(); }), RunEnd::Returned);
    EXPECT_EQ(TrimRight(h.Text(2, 49, 32)), ":- Cannot find it!");
    EXPECT_EQ(h.Foreground(2, 49), 12);
    EXPECT_EQ(TrimRight(h.Row(3)), std::string(19, ' ') + "Looking for file REGISTRY.BAK:- Found it.");
    EXPECT_EQ(TrimRight(h.Row(5)), std::string(19, ' ') + "Restore the registry from its backup file? (Y/N)");
    EXPECT_EQ(h.Foreground(5, 20), 11);
    EXPECT_TRUE(restored);
    EXPECT_FALSE(run.quitRequested);
    EXPECT_EQ(RegistryBytes(), file);
}

TEST_F(RegistryTest, SeriousFaultNotice) {
    // No backup and no budget file to rebuild from, or a refused restore: the notice
    // says what the user can do.
    struct Case {
        bool backupThere;
        int firstRow;  // of "This is a serious fault."
        int colour;
        std::string advice;  // its first line
    } cases[] = {
        {false, 6, 12, "No budget file was found to rebuild the registry from. Put back"},
        {true, 7, 11, "The registry lists your budgets. Start the program again and answer Y"},
    };
    for (const auto& c : cases) {
        h.Run(ClearScreen);
        run.quitRequested = false;
        run.exitStatus = kExitQuit;
        fs::remove("BACKUP/REGISTRY.BAK");
        if (c.backupThere) h.WriteBytes("BACKUP/REGISTRY.BAK", {1});
        h.Press(c.backupThere ? "n Enter" : "Enter");
        int beeps = platform.beepCount;
        bool restored = true;
        EXPECT_EQ(h.Run([&] { restored = RecoverRegistry(); }), RunEnd::Returned);
        EXPECT_TRUE(run.quitRequested);
        EXPECT_FALSE(restored);
        EXPECT_EQ(run.exitStatus, kExitFault);
        EXPECT_GE(platform.beepCount - beeps, 2);
        const int r = c.firstRow;
        EXPECT_EQ(TrimRight(h.Text(3, 49, 32)), c.backupThere ? ":- Found it." : ":- Cannot find it!");
        EXPECT_EQ(TrimRight(h.Row(r)), std::string(28, ' ') + "This is a serious fault.");
        EXPECT_EQ(h.Foreground(r, 29), c.colour);
        EXPECT_EQ(TrimRight(h.Row(r + 2)), std::string(7, ' ') + c.advice);
        EXPECT_EQ(h.Foreground(r + 2, 8), 7);
        EXPECT_EQ(TrimRight(h.Row(r + 6)), std::string(30, ' ') + "Press any key to quit.");
        EXPECT_EQ(h.Foreground(r + 6, 31), 11);
        EXPECT_EQ(FileExists("REGISTRY.BGT"), kFileNotFound);
    }
}

TEST_F(RegistryTest, OnlySafeNamesBuildPaths) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"AAA1990A", true},   {"EXAMPLE ", true},   {"J-K 1990", true},
        {"../../ET", false},  {"AB/CD   ", false},  {"AB\\CD   ", false},
        {"AB..CD  ", false},  {"AB\tCD   ", false}, {std::string("AB\0CDEFG", 8), false},
        {"", false},          {"\x1b[2J    ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BudgetNameIsSafe(c.name), c.safe) << c.name;

    h.Press("Enter");
    h.Run([] { ShowUnsafeNameNotice("../../ET"); });
    EXPECT_EQ(bottomLines[0], "The registry name \"../../ET\" cannot be used as a file name. Press any key.");
}

TEST_F(RegistryTest, NewRegistryLayout) {
    Bytes bytes = NewRegistryBytes({"EXAMPLE", "ABC1990A"});
    ASSERT_EQ(bytes.size(), 17u + 16u);
    EXPECT_LT(bytes[3], 128);
    EXPECT_EQ(bytes[11], 0xF0);
    EXPECT_EQ(bytes[12], 2);
    EXPECT_EQ(bytes[13], 0);
    EXPECT_EQ(std::string(bytes.begin() + 17, bytes.end()), "EXAMPLE ABC1990A");

    ASSERT_EQ(WriteNewRegistry("REGISTRY.BGT", {"EXAMPLE"}), kFileOk);
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    EXPECT_TRUE(configuration.firstDisplay);
    EXPECT_EQ(configuration.cursorStartLine, 5);
    EXPECT_EQ(configuration.fieldBackground, 7) << "input fields readable: blue on white";
    EXPECT_EQ(configuration.printerSelections, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(ReadRegistryEntries(OnScreen()), (std::vector<std::string>{"EXAMPLE "}));
}

TEST_F(RegistryTest, SingleBytesForOtherOwners) {
    Install(RegistryFile(0xF5, 0x45, 0, {}));
    uint8_t value = 0;
    EXPECT_EQ(ReadRegistryByte(11, value), kFileOk);
    EXPECT_EQ(value, 0x45);
    EXPECT_EQ(WriteRegistryByte(11, 0xD3, OnScreen()), kFileOk);
    EXPECT_EQ(RegistryBytes(), RegistryFile(0xF5, 0xD3, 0, {}));
    EXPECT_NE(WriteRegistryByte(40, 1, OnScreen()), kFileOk);  // never outside the header
    fs::remove("REGISTRY.BGT");
    EXPECT_EQ(ReadRegistryByte(11, value), kFileNotFound);
}

// A sync client or another machine writes the registry while this run knows it: the
// names it dropped come back when their budget files are there, its own names stay, and
// the user is told.
TEST_F(RegistryTest, ARegistryChangedElsewhereLosesNoBudgetOfEitherSide) {
    run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
    fs::create_directory("BUDGETS");
    for (const char* name : {"EXAMPLE", "OURS2027", "THEIRS27"}) h.WriteBytes(std::string("BUDGETS/") + name + ".BGT", {'x'});
    Install(NewRegistryBytes({"EXAMPLE", "OURS2027", "GONE2027"}));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    // Elsewhere: OURS2027 and GONE2027 (whose file is gone) dropped, THEIRS27 added.
    Install(NewRegistryBytes({"EXAMPLE", "THEIRS27"}));
    h.Keys({" "});
    ASSERT_EQ(h.Run([] { EXPECT_TRUE(AppendRegistryEntry("NEW2027", OnScreen())); }), RunEnd::Returned);
    ASSERT_FALSE(bottomLines.empty());
    EXPECT_EQ(bottomLines.front(), "Registry changed elsewhere: 1 of your budgets is listed again. Press a key.");
    const Bytes merged = NewRegistryBytes({"EXAMPLE", "THEIRS27", "OURS2027", "NEW2027"});
    EXPECT_EQ(RegistryBytes(), merged);
    EXPECT_EQ(BackupBytes(), merged);

    // Our own writes, and a rewrite of the same bytes elsewhere, are no change from elsewhere.
    bottomLines.clear();
    Install(merged);
    ASSERT_EQ(h.Run([] { EXPECT_TRUE(RemoveFromRegistry("NEW2027")); }), RunEnd::Returned);
    ASSERT_EQ(h.Run([] { EXPECT_TRUE(ReadRegistryHeader(OnScreen())); }), RunEnd::Returned);
    EXPECT_TRUE(bottomLines.empty());
    EXPECT_EQ(RegistryBytes(), NewRegistryBytes({"EXAMPLE", "THEIRS27", "OURS2027"}));
}

}  // namespace
}  // namespace zb
