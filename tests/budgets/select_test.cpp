#include "budgets/select_budget.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "filing/screen_answers.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "user/identification.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using Bytes = std::vector<uint8_t>;

// A budget file of the given year with one recurring item, written byte by byte.
Bytes BudgetBytes(const std::string& fileName, int year) {
    Bytes b;
    // Pads with blanks up to the width and cuts off what is longer, so later fields keep their
    // offsets whatever the text.
    auto text = [&](const std::string& t, size_t width) {
        for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(i < t.size() ? t[i] : ' '));
    };
    // Low byte first: 1990 is 0x07C6 and is stored as C6 07.
    auto le16 = [&](int v) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    // The header takes 12 + 2 + 2 + 8 + 96 = 120 bytes and the item 13 + 6 + 4 + 1 = 24, so the
    // file is 144 bytes long. Tests that damage a file count on these offsets.
    text(fileName, 12);
    le16(7);
    le16(year);
    text("VELv3.03", 8);
    text("Owner", 96);
    text("Rent", 13);
    le16(12);
    le16(1);
    le16(0);
    // The float's bits are written low byte first by shifting, whatever the byte order of the
    // machine: 125000 is 0x47F42400 and becomes 00 24 F4 47.
    uint32_t bits = std::bit_cast<uint32_t>(125000.0f);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    b.push_back('R');
    return b;
}

// The screen rows as code page 437 bytes, taken at every key wait.
using Snapshot = std::vector<std::string>;

struct SelectTest : ::testing::Test {
    Headless h;
    std::vector<Snapshot> snaps;
    // Text of row r from column c (length n) at the given key wait, as UTF-8.
    std::string At(size_t wait, int r, int c = 1, int n = 80) const {
        return Utf8FromCp437(snaps.at(wait).at(static_cast<size_t>(r)).substr(static_cast<size_t>(c - 1),
                                                                               static_cast<size_t>(n)));
    }
    SelectTest() {
        h.atKeyWait = [this] {
            Snapshot rows(26);
            for (int r = 1; r <= 25; ++r) {
                for (int c = 1; c <= 80; ++c) rows[r] += static_cast<char>(ScreenCharAt(r, c, CellPart::Character));
            }
            snaps.push_back(rows);
        };
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
        std::filesystem::create_directories(h.File("BUDGETS"));
        std::filesystem::create_directories(h.File("BACKUP"));
    }
    // A registry listing the names (each with its budget file unless told otherwise).
    void Install(const std::vector<std::string>& names, bool withFiles = true) {
        h.WriteBytes("REGISTRY.BGT", NewRegistryBytes(names));
        if (withFiles) {
            for (const auto& name : names) {
                h.WriteBytes("BUDGETS/" + TrimRight(name) + ".BGT", BudgetBytes(TrimRight(name) + ".BGT", 1990));
            }
        }
        ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    }
    bool Select() {
        bool opened = false;
        EXPECT_EQ(h.Run([&] { opened = SelectExistingBudget(); }), RunEnd::Returned);
        return opened;
    }
};

TEST(SortNames, OrdersByCharacterCodesOverEveryGap) {
    std::vector<std::string> names = {"", "ZED1990A", "abc1990a", "ABC1990B", "@XAMPLE ", "ABC1990A",
                                      "9AA1990A", "M       ", "ZZZ1990Z", "ABC1990A"};
    // The count 9 leaves out entry 0, as the names are held from index 1. Plain character codes
    // decide: 9 is 57, @ is 64, A is 65 and a is 97, so abc1990a comes last, and equal names both
    // stay.
    SortNames(names, 9);
    std::vector<std::string> expected = {"", "9AA1990A", "@XAMPLE ", "ABC1990A", "ABC1990A", "ABC1990B",
                                         "M       ", "ZED1990A", "ZZZ1990Z", "abc1990a"};
    EXPECT_EQ(names, expected);
}

TEST_F(SelectTest, TheSampleComesFirstWithItsNoticeAndIsCopiedOncePerRun) {
    // Listed out of order on purpose, so that the rows below show both the sorting and the
    // sample's place at the top, where Enter finds it.
    Install({"ZED1990A", "EXAMPLE ", "ABC1990B"});
    h.Press("Enter");
    ASSERT_TRUE(Select());
    EXPECT_EQ(At(0, 3, 4, 8), "EXAMPLE ");
    EXPECT_EQ(At(0, 4, 4, 8), "ABC1990B");
    EXPECT_EQ(At(0, 5, 4, 8), "ZED1990A");
    EXPECT_EQ(At(0, 20), "║ The sample budget is processed like any other budget, with one exception: it ║");
    EXPECT_EQ(At(0, 19, 1, 3), "╟──");

    EXPECT_TRUE(budget.isSample);
    EXPECT_EQ(budget.fileName, "EXAMPLE.BGT");
    EXPECT_EQ(run.sampleTempName, "EXAMPLE.B@T");
    EXPECT_EQ(run.samplePath, "BUDGETS/EXAMPLE.BGT");
    EXPECT_EQ(h.ReadBytes("EXAMPLE.B@T"), h.ReadBytes("BUDGETS/EXAMPLE.BGT"));
    // The sample gets its copy under sampleTempName and none in the backup directory.
    EXPECT_FALSE(std::filesystem::exists(h.File("BACKUP/EXAMPLE.BAK")));
    EXPECT_EQ(LiveCount(RECUR), 1);
    EXPECT_EQ(TrimRight(h.Text(1, 64, 17)), "File EXAMPLE.BGT");

    // Revisions made during the run survive a second opening: no fresh copy is taken.
    Bytes shipped = h.ReadBytes("EXAMPLE.B@T");
    h.WriteBytes("BUDGETS/EXAMPLE.BGT", BudgetBytes("EXAMPLE.BGT", 1991));
    h.Press("Enter");
    ASSERT_TRUE(Select());
    EXPECT_EQ(h.ReadBytes("EXAMPLE.B@T"), shipped);
    // The year 1991 shows that the second opening read the file in BUDGETS, while EXAMPLE.B@T kept
    // the bytes of the first.
    EXPECT_EQ(budget.year, 1991);
}

TEST_F(SelectTest, AnOrdinaryBudgetIsBackedUpAndOpened) {
    Install({"ZED1990A", "ABC1990B"});
    h.WriteBytes("BUDGETS/ZED1990A.PAY", {'m', 'o', 'n', 't', 'h', 'l', 'y', ':', '9', '\n'});
    h.Press("Down Enter");
    ASSERT_TRUE(Select());
    EXPECT_EQ(h.ReadBytes("BACKUP/ZED1990A.PAY"), h.ReadBytes("BUDGETS/ZED1990A.PAY")) << "its pay schedule too";
    EXPECT_EQ(TrimRight(At(0, 20)), "") << "no sample, no notice";
    EXPECT_FALSE(budget.isSample);
    EXPECT_TRUE(run.sampleTempName.empty());
    EXPECT_EQ(budget.fileName, "ZED1990A.BGT");
    EXPECT_EQ(h.ReadBytes("BACKUP/ZED1990A.BAK"), h.ReadBytes("BUDGETS/ZED1990A.BGT"));
    EXPECT_EQ(budget.yearText, " 1990");
    EXPECT_EQ(budget.weeks, 52);
    EXPECT_EQ(TrimRight(h.Text(1, 64, 17)), "File ZED1990A.BGT");
}

// A budget file that reads damaged (cut short, or with a record the year cannot hold) is
// opened as far as it is sound, but never copied over a backup that reads sound; a backup
// that is damaged too, or missing, is made as always.
TEST_F(SelectTest, ADamagedBudgetNeverReplacesASoundBackup) {
    const Bytes sound = BudgetBytes("ABC1990B.BGT", 1990);
    Bytes badRecord = sound;
    // Offset 120 is the first item and its text takes 13 bytes, so this is the low byte of the
    // quantity. The high byte is 0, which makes the quantity 99 in a year of 52 weeks.
    badRecord[120 + 13] = 99;  // a quantity above the weeks of the year
    struct Case {
        const char* what;
        Bytes budget;
        bool backupThere;
        bool kept;
    } cases[] = {
        {"cut short", Bytes(sound.begin(), sound.begin() + 60), true, true},
        {"a damaged record", badRecord, true, true},
        {"sound", sound, true, false},
        {"cut short, no backup", Bytes(sound.begin(), sound.begin() + 60), false, false},
    };
    for (const Case& c : cases) {
        Install({"ABC1990B"});
        h.WriteBytes("BUDGETS/ABC1990B.BGT", c.budget);
        // The year 1991 makes the old backup differ from every budget written here, so the
        // comparison can tell a kept backup from a replaced one.
        const Bytes oldBackup = BudgetBytes("ABC1990B.BGT", 1991);
        // Clears what the round before left; a missing file is no error for remove.
        std::filesystem::remove(h.File("BACKUP/ABC1990B.BAK"));
        if (c.backupThere) h.WriteBytes("BACKUP/ABC1990B.BAK", oldBackup);
        snaps.clear();
        // The damaged budgets bring up notices that each need a key; the sound one opens on Enter
        // alone.
        h.Press(c.kept || c.budget.size() < 120 ? "Enter x x" : "Enter");
        Select();
        EXPECT_EQ(h.ReadBytes("BACKUP/ABC1990B.BAK"), c.kept ? oldBackup : c.budget) << c.what;
        EXPECT_EQ(h.ReadBytes("BUDGETS/ABC1990B.BGT"), c.budget) << c.what << ": opening changes no file";
        // The notice about the kept backup is looked for at every wait, as its position among the
        // other notices is not what is tested.
        bool told = false;
        for (size_t wait = 0; wait < snaps.size(); ++wait) {
            told = told || At(wait, 25).starts_with("BACKUP/ABC1990B.BAK holds the last sound copy: it is kept.");
        }
        EXPECT_EQ(told, c.kept) << c.what;
        test::ResetModuleStates();
        // The constructor runs once per test and not once per round, so after the reset the
        // directories have to be set here again.
        run.budgetDirectory = "BUDGETS/" + std::string(13, ' ');
        run.backupDirectory = "BACKUP/" + std::string(14, ' ');
    }
}

// A listed name whose backup would be the registry's backup is never opened.
TEST_F(SelectTest, ANameOfTheProgramsOwnFilesIsNeverOpened) {
    // Install also writes BUDGETS/REGISTRY.BGT, so the refusal cannot come from a missing file.
    Install({"REGISTRY"});
    const Bytes registryBackup = {'k', 'e', 'p', 't'};
    h.WriteBytes("BACKUP/REGISTRY.BAK", registryBackup);
    h.Press("Enter x");
    EXPECT_FALSE(Select());
    EXPECT_EQ(h.ReadBytes("BACKUP/REGISTRY.BAK"), registryBackup);
    EXPECT_TRUE(budget.fileName.empty());
    // Case and trailing blanks make no difference, but the whole name must match: REGISTR and
    // REG2027A stay free.
    for (const char* name : {"REGISTRY", "registry", "REGISTRY  "}) EXPECT_TRUE(BudgetNameIsReserved(name)) << name;
    for (const char* name : {"REGISTR", "EXAMPLE", "REG2027A"}) EXPECT_FALSE(BudgetNameIsReserved(name)) << name;
}

TEST_F(SelectTest, AStoredYearWithoutACalendarIsRefusedOnceAndNothingOpens) {
    Install({"ABC1990B"});
    h.WriteBytes("BUDGETS/ABC1990B.BGT", BudgetBytes("ABC1990B.BGT", 1200));
    h.Press("Enter x");
    EXPECT_FALSE(Select());
    EXPECT_EQ(TrimRight(At(1, 25, 4)), " 1200 is too early. Must be later than 1582. Press a key to continue.");
    // One wait for the list and one for the refusal; showing the refusal again would need a third.
    EXPECT_EQ(snaps.size(), 2u) << "the refusal is shown once";
    EXPECT_TRUE(budget.fileName.empty());
    EXPECT_EQ(budget.state, 0);
}

TEST_F(SelectTest, EscAndF5LeaveWithoutOpeningAnything) {
    Install({"ABC1990B"});
    for (const char* key : {"Esc", "F5"}) {
        SCOPED_TRACE(key);
        h.Press(key);
        EXPECT_FALSE(Select());
        EXPECT_TRUE(budget.fileName.empty());
        // Having a name highlighted must not back it up; only opening it does.
        EXPECT_FALSE(std::filesystem::exists(h.File("BACKUP/ABC1990B.BAK")));
    }
}

TEST_F(SelectTest, NoNamesShowsTheNotice) {
    Install({});
    h.Press("x");
    EXPECT_FALSE(Select());
    EXPECT_EQ(TrimRight(At(0, 25)),
              " THERE ARE NO BUDGET FILES IN THIS DIRECTORY.  Press any key to exit.");
}

TEST_F(SelectTest, AListedBudgetWhoseFileIsGoneCanBeTakenOffTheList) {
    for (const bool unlist : {false, true}) {
        SCOPED_TRACE(unlist);
        snaps.clear();
        Install({"ABC1990B"});
        Install({"ABC1990B", "GONE1990"}, false);
        h.Press(unlist ? "Down Enter i x y" : "Down Enter i n");
        EXPECT_FALSE(Select());
        EXPECT_EQ(TrimRight(At(2, 25)), "Unable to find BUDGETS/GONE1990.BGT. <R>:Retry  <I>:Ignore  <Q>:Quit");
        EXPECT_EQ(TrimRight(At(3, 25)), "BUDGETS/GONE1990.BGT is missing. Take GONE1990 off the list? (Y/N)");
        EXPECT_TRUE(budget.fileName.empty());
        EXPECT_EQ(budget.state, 0);
        ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
        const std::vector<std::string> left =
            unlist ? std::vector<std::string>{"ABC1990B"} : std::vector<std::string>{"ABC1990B", "GONE1990"};
        EXPECT_EQ(ReadRegistryEntries(OnScreen()), left);
        if (unlist) {
            EXPECT_EQ(h.ReadBytes("BACKUP/REGISTRY.BAK"), h.ReadBytes("REGISTRY.BGT"));
        }
        EXPECT_TRUE(std::filesystem::exists(h.File("BUDGETS/ABC1990B.BGT")));
    }
}

TEST_F(SelectTest, TheSampleComesFirstWhateverTheOtherNamesBeginWith) {
    // The characters #, $, -, . and 0 have lower codes than E, so sorting alone would put these
    // five names before the sample.
    Install({"0AB1990A", "EXAMPLE ", "#AB1990A", "-AB1990A", ".AB1990A", "$AB1990A", "ZED1990A"});
    h.Press("Enter");
    ASSERT_TRUE(Select());
    const char* expected[] = {"EXAMPLE ", "#AB1990A", "$AB1990A", "-AB1990A", ".AB1990A", "0AB1990A", "ZED1990A"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(At(0, 3 + i, 4, 8), expected[i]) << i;
    EXPECT_TRUE(budget.isSample);
    EXPECT_EQ(budget.fileName, "EXAMPLE.BGT");
}

TEST_F(SelectTest, ANameThatWouldLeaveTheBudgetDirectoryIsNeverOpened) {
    Install({"ABC1990B"}, false);  // no budget file: the registry below is the whole list
    h.WriteBytes("REGISTRY.BGT", NewRegistryBytes({"../ETC/X"}));
    ASSERT_TRUE(ReadRegistryHeader(OnScreen()));
    h.Press("Enter x");
    EXPECT_FALSE(Select());
    EXPECT_TRUE(budget.fileName.empty());
    EXPECT_TRUE(std::filesystem::is_empty(h.File("BACKUP")));
}

TEST_F(SelectTest, MoreThanOnePageScrollsByColumnsAndShowsTheStatusLine) {
    std::vector<std::string> names;
    // Zeros in front keep the sorted order equal to the numeric order, so name i stands at list
    // position i.
    for (int i = 1; i <= 113; ++i) names.push_back("N" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") +
                                                   std::to_string(i) + "1990");
    Install(names, false);
    std::string keys;
    for (int i = 0; i < 111; ++i) keys += "Down ";
    // 111 Downs reach name 112, the page's last cell; one more scrolls one column.
    h.Press(keys + "Down Home End Down Up Esc");
    EXPECT_FALSE(Select());
    auto row = [&](size_t wait, int r) { return At(wait, r); };
    EXPECT_EQ(TrimRight(row(0, 25)).substr(0, 20), "File 1 of 113 files.");
    EXPECT_EQ(TrimRight(row(111, 25)).substr(0, 22), "File 112 of 113 files.");
    // A page has 7 columns of 16 rows, 112 names. Name n stands in row 3 + (n - 1) % 16 and column
    // 4 + 11 * ((n - 1) / 16): for 112 that is row 18, column 70.
    EXPECT_EQ(At(111, 18, 70, 8), "N1121990");  // last cell of the first page
    // With the first column scrolled off, name 17 heads the page, and 113, alone in the eighth
    // column of the list, shows at column 70.
    EXPECT_EQ(At(112, 3, 4, 8), "N0171990") << "the page moved by one column";
    EXPECT_EQ(At(112, 3, 70, 8), "N1131990");
    EXPECT_EQ(TrimRight(row(112, 25)).substr(0, 22), "File 113 of 113 files.");
    EXPECT_EQ(At(113, 3, 4, 8), "N0011990") << "Home goes back to the first page";
    EXPECT_EQ(TrimRight(row(114, 25)).substr(0, 22), "File 113 of 113 files.") << "End";
    EXPECT_EQ(At(114, 3, 70, 8), "N1131990");
    EXPECT_EQ(TrimRight(row(115, 25)).substr(0, 20), "File 1 of 113 files.") << "Down on the last wraps";
    EXPECT_EQ(TrimRight(row(116, 25)).substr(0, 22), "File 113 of 113 files.") << "Up on the first wraps";
    // The rest of the second page's last column is blank.
    EXPECT_EQ(At(112, 4, 69, 10), std::string(10, ' '));
}

// The name drawn in the cursor's colours at this key wait (the one list cell whose
// colours no other cell has), the page showing names from `firstShown` on; 0 for none.
int HighlightedName(const Headless& h, int firstShown, int fileCount) {
    std::map<int, std::vector<int>> namesByColours;
    for (int k = firstShown; k < firstShown + 112 && k <= fileCount; ++k) {
        const int place = k - firstShown;
        namesByColours[h.Attribute(place % 16 + 3, place / 16 * 11 + 4)].push_back(k);
    }
    for (const auto& [colours, names] : namesByColours) {
        if (names.size() == 1 && namesByColours.size() == 2) return names[0];
    }
    return 0;
}

// The number N a name "Xnnn..." of these lists carries.
int NumberOf(const std::string& name, size_t digits) { return std::stoi(name.substr(1, digits)); }

TEST_F(SelectTest, RightFromThePagesLastColumnScrollsAndMovesOnlyBelowTheLastName) {
    std::vector<std::string> names;
    for (int i = 1; i <= 128; ++i) {
        std::string number = std::to_string(i);
        names.push_back("N" + std::string(3 - number.size(), '0') + number + "1990");
    }
    Install(names, false);
    std::vector<std::pair<int, int>> seen;  // the highlighted name and the page's first column at each wait
    auto snapshot = h.atKeyWait;
    h.atKeyWait = [&] {
        snapshot();
        const int first = NumberOf(h.Text(3, 4, 8), 3);
        seen.emplace_back(HighlightedName(h, first, 128), (first - 1) / 16);
    };
    std::string keys;
    for (int i = 0; i < 110; ++i) keys += "Down ";
    // Name 111 + 16 = 127 stays below the last name 128: the highlight moves and the
    // page scrolls. From name 112, 112 + 16 reaches the last name: only the page scrolls.
    keys += "Right Home ";
    for (int i = 0; i < 111; ++i) keys += "Down ";
    h.Press(keys + "Right Esc");
    EXPECT_FALSE(Select());
    ASSERT_EQ(seen.size(), 225u);
    EXPECT_EQ(seen[110], std::make_pair(111, 0));
    EXPECT_EQ(seen[111], std::make_pair(127, 1));
    EXPECT_EQ(seen[223], std::make_pair(112, 0));
    EXPECT_EQ(seen[224], std::make_pair(112, 1));
    EXPECT_EQ(At(224, 3, 4, 8), "N0171990") << "the page moved by one column";
    EXPECT_EQ(At(224, 18, 59, 8), "N1121990");
}

TEST_F(SelectTest, ArrowAndPageKeysOnOnePage) {
    std::vector<std::string> names;
    for (int i = 1; i <= 40; ++i) names.push_back("B" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "19900");
    Install(names, false);
    // Right twice: 1 -> 17 -> 33; Right again is refused (49 passes 40); Left: 17;
    // PgDn: the same row of the last column (33); PgUp: the first column (1);
    // Down x15 to 16, PgDn: row 16 of the last column would be 48, so one column back (32).
    std::string keys = "Right Right Right Left PgDn PgUp ";
    for (int i = 0; i < 15; ++i) keys += "Down ";
    std::vector<int> seen;  // the highlighted name at each wait
    auto snapshot = h.atKeyWait;
    h.atKeyWait = [&] {
        snapshot();
        if (const int name = HighlightedName(h, 1, 40); name != 0) seen.push_back(name);
    };
    h.Press(keys + "PgDn F1 Enter i n");
    EXPECT_FALSE(Select());
    std::vector<int> expected = {1, 17, 33, 33, 17, 33, 1};
    for (int i = 2; i <= 16; ++i) expected.push_back(i);
    expected.push_back(32);  // PgDn
    expected.push_back(32);  // F1 chirps; Enter takes B3219900, which has no file
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(TrimRight(At(snaps.size() - 2, 25)),
              "Unable to find BUDGETS/B3219900.BGT. <R>:Retry  <I>:Ignore  <Q>:Quit");
}

}  // namespace
}  // namespace zb
