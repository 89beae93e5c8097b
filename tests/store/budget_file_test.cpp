#include "store/budget_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "dates/system_date.h"
#include "filing/budget_storage.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "support/headless.h"
#include "user/identification.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::RunEnd;
using Bytes = std::vector<uint8_t>;

// Fixture files are written here byte by byte, independently of the program's packing.
void Le16(Bytes& b, int value) {
    b.push_back(static_cast<uint8_t>(value & 0xFF));
    b.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
void Text(Bytes& b, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : ' '));
}
Bytes Header(const std::string& name, int state, int year) {
    Bytes b;
    Text(b, name, 12);
    Le16(b, state);
    Le16(b, year);
    Text(b, "VELv3.03", 8);
    return b;
}
Bytes Identification96(const std::string& lastName) {
    Bytes b;
    Text(b, lastName, 12);
    Text(b, "Ann", 12);
    Text(b, "Springfield", 18);
    for (int i = 0; i < 6; ++i) b.push_back(0);  // zip base and dash
    Text(b, "12 Elm Street", 22);
    Text(b, "IL", 2);
    for (int i = 0; i < 12; ++i) b.push_back(0);  // phones
    Text(b, "Q", 1);
    Text(b, "MARKERMARKE", 11);
    return b;
}
void Record(Bytes& b, const std::string& purpose, int quantity, int first, int last, float cents, char kind) {
    Text(b, purpose, 13);
    Le16(b, quantity);
    Le16(b, first);
    Le16(b, last);
    uint32_t bits = std::bit_cast<uint32_t>(cents);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
    b.push_back(static_cast<uint8_t>(kind));
}
Bytes File(int state, int year = 2027) {
    Bytes b = Header("ABC2027A.BGT", state, year);
    Bytes id = Identification96("Smith");
    b.insert(b.end(), id.begin(), id.end());
    return b;
}

struct BudgetFileTest : ::testing::Test {
    Headless h;
    std::vector<std::string> bottomLines;
    BudgetFileTest() {
        systemDateState.dateConfirmed = true;
        h.atKeyWait = [this] { bottomLines.push_back(TrimRight(h.Row(25))); };
    }
    void Load(const Bytes& bytes) {
        h.WriteBytes("ABC2027A.BGT", bytes);
        budget.fileName = "ABC2027A.BGT";
        ASSERT_EQ(h.Run([] { LoadBudget("ABC2027A.BGT"); }), RunEnd::Returned);
    }
    // Puts an item into the open budget the way the item form does.
    void AddItem(int kind, const std::string& purpose, int quantity, int first, int last, float cents) {
        const int slot = SlotsUsed(kind) + 1;
        ExpenseItem& item = budget.items[kind][slot];
        StorePurpose(item, purpose);
        item.quantity = static_cast<int16_t>(quantity);
        item.firstWeek = static_cast<int16_t>(first);
        item.lastWeek = static_cast<int16_t>(last);
        item.amount = cents;
        budget.itemOrder[kind][slot].slot = static_cast<int16_t>(slot);
        SetSlotsUsed(kind, slot);
        SetLiveCount(kind, LiveCount(kind) + 1);
        ++budget.itemCount;
    }
    // A budget of rent opened and a tuition added, unsaved; the file's bytes.
    Bytes OpenRentAndAddTuition() {
        Bytes b = File(7);
        Record(b, "Rent", 12, 1, 0, 125000.0f, 'R');
        Load(b);
        AddItem(TERM, "Tuition", 4, 0, 20, 90000.0f);
        MarkBudgetChanged();
        return b;
    }
};

TEST(BudgetFileLayout, PacksEveryFieldAtItsOffset) {
    BudgetFileImage image;
    image.header.fileName = "ABC2027A.BGT";
    image.header.state = 7;
    image.header.year = 2027;
    for (size_t i = 0; i < 96; ++i) image.identification[i] = static_cast<uint8_t>(i);
    image.items.push_back({"Rent", 12, 1, 0, 125000.0f, 'R'});
    image.items.push_back({"Car loan", 9, 0, 40, -1.5f, 'T'});
    Bytes expected = File(7);
    std::memcpy(expected.data(), Header("ABC2027A.BGT", 7, 2027).data(), 24);
    for (size_t i = 0; i < 96; ++i) expected[24 + i] = static_cast<uint8_t>(i);
    Record(expected, "Rent", 12, 1, 0, 125000.0f, 'R');
    Record(expected, "Car loan", 9, 0, 40, -1.5f, 'T');
    EXPECT_EQ(BudgetFileBytes(image), expected);

    ParsedBudgetFile parsed = ParseBudgetFile(expected);
    EXPECT_FALSE(parsed.truncated);
    EXPECT_EQ(parsed.skipped, 0);
    EXPECT_EQ(parsed.image.header.versionTag, "VELv3.03");
    ASSERT_EQ(parsed.image.items.size(), 2u);
    EXPECT_EQ(parsed.image.items[1].purpose, "Car loan     ");
    EXPECT_EQ(parsed.image.items[1].lastWeek, 40);
    EXPECT_EQ(parsed.image.items[1].amount, -1.5f);
    EXPECT_EQ(parsed.image.identification, image.identification);
}

TEST(BudgetFileLayout, DamagedRecordsAreCountedAndLeftOut) {
    // 2027 has 52 weeks.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Bytes b = File(7);
    Record(b, "Good", 1, 1, 0, 100.0f, 'R');
    Record(b, "Quantity 0", 0, 1, 0, 100.0f, 'R');
    Record(b, "Quantity 53", 53, 1, 0, 100.0f, 'R');
    Record(b, "Week -1", 2, -1, 0, 100.0f, 'T');
    Record(b, "Week 53", 2, 1, 53, 100.0f, 'T');
    Record(b, "Amount 0", 2, 1, 5, 0.0f, 'T');
    Record(b, "Amount NaN", 2, 1, 5, nan, 'T');
    Record(b, "Amount inf", 2, 1, 5, inf, 'R');
    Record(b, "Amount 1e30", 2, 1, 5, 1e30f, 'R');           // beyond $99,999.99
    Record(b, "Amount -1e7", 2, 1, 5, -10000000.0f, 'T');
    Record(b, "Largest", 2, 1, 5, 9999999.0f, 'T');          // $99,999.99 is sound
    Record(b, "Unknown kind", 2, 1, 5, 100.0f, 'X');  // silently left out
    Record(b, "---", 2, 1, 5, 100.0f, 'T');           // silently left out
    Record(b, "Also good", 52, 52, 0, 100.0f, 'R');
    b.insert(b.end(), {'P', 'a', 'r', 't'});          // a partial record
    ParsedBudgetFile parsed = ParseBudgetFile(b);
    EXPECT_EQ(parsed.skipped, 10);
    ASSERT_EQ(parsed.image.items.size(), 3u);
    EXPECT_EQ(TrimRight(parsed.image.items[0].purpose), "Good");
    EXPECT_EQ(TrimRight(parsed.image.items[1].purpose), "Largest");
    EXPECT_EQ(TrimRight(parsed.image.items[2].purpose), "Also good");

    // In a 53-week year week 53 and quantity 53 are sound (2025 has 53 weeks).
    Bytes b53 = File(7, 2025);
    Record(b53, "Week 53", 53, 53, 0, 100.0f, 'R');
    EXPECT_EQ(ParseBudgetFile(b53).skipped, 0);
}

TEST_F(BudgetFileTest, LoadsHeaderIdentificationAndItemsInFileOrder) {
    Bytes b = File(7);
    Record(b, "Rent", 12, 1, 0, 125000.0f, 'R');
    Record(b, "Tuition", 4, 0, 20, 90000.0f, 'T');
    Record(b, "Kind X", 2, 1, 0, 100.0f, 'X');
    Record(b, "---", 2, 1, 0, 100.0f, 'R');
    Record(b, "Water", 4, 3, 0, 4500.0f, 'R');
    Load(b);
    EXPECT_EQ(budget.state, 7);
    EXPECT_EQ(budget.year, 2027);
    EXPECT_EQ(budgetFile.loadedFileName, "ABC2027A.BGT");
    EXPECT_EQ(LiveCount(RECUR), 2);
    EXPECT_EQ(LiveCount(TERM), 1);
    EXPECT_EQ(budget.itemCount, 3);
    EXPECT_EQ(budget.items[RECUR][1].purpose, "Rent         ");
    EXPECT_EQ(budget.items[RECUR][1].sortKey, "RENT         ");
    EXPECT_EQ(budget.items[RECUR][2].purpose, "Water        ");
    EXPECT_EQ(budget.items[TERM][1].lastWeek, 20);
    EXPECT_EQ(StoredIdentification().lastName, "Smith       ");
    EXPECT_EQ(StoredIdentification().marker, "MARKERMARKE");
    EXPECT_EQ(h.Text(1, 1, 17), " AN ACTIVE FILE. ");
    EXPECT_EQ(TrimRight(h.Text(1, 64, 17)), "File ABC2027A.BGT");
    EXPECT_TRUE(bottomLines.empty()) << "a sound file shows no notice";

    // Loading the loaded budget again does nothing, even when the file changed.
    h.WriteBytes("ABC2027A.BGT", File(3));
    h.Run([] { LoadBudget("ABC2027A.BGT"); });
    EXPECT_EQ(LiveCount(RECUR), 2);
}

// Reading a file into the budget and making the image a save writes draw nothing: the
// page stays as it was, and what the messages need comes back in the result.
TEST_F(BudgetFileTest, ReadingAndImagingABudgetDrawNothing) {
    Bytes b = File(7);
    Record(b, "Rent", 12, 1, 0, 125000.0f, 'R');
    Record(b, "Tuition", 4, 0, 20, 90000.0f, 'T');
    Record(b, "Water", 4, 3, 0, 4500.0f, 'R');
    Record(b, "Bad weeks", 4, 60, 0, 4500.0f, 'R');
    h.WriteBytes("BUDGETS/ABC2027A.BGT", b);
    run.budgetDirectory = "BUDGETS/";
    const std::string pageBefore = h.Page();
    const int beepsBefore = platform.beepCount;

    // Reading alone changes nothing: the open budget is as it was until the read is put in.
    const int16_t stateBefore = budget.state;
    const BudgetLoad read = ReadBudgetFile("ABC2027A.BGT");
    EXPECT_EQ(read.parsed.image.items.size(), 3u);
    EXPECT_TRUE(SameContents(read.signature, SignatureOfBytes(b, 0)));
    EXPECT_EQ(budget.state, stateBefore);
    EXPECT_EQ(budgetFile.loadedFileName, "");
    EXPECT_FALSE(ReadBudgetFile("MISSING.BGT").signature.present);

    const BudgetLoad load = OpenBudgetFile("ABC2027A.BGT");
    EXPECT_TRUE(SameContents(budgetFile.known, read.signature));
    EXPECT_EQ(h.Page(), pageBefore);
    EXPECT_EQ(platform.beepCount, beepsBefore);
    EXPECT_FALSE(load.unreadable);
    EXPECT_EQ(load.parsed.skipped, 1);
    EXPECT_EQ(load.loaded, (std::array<int, kItemKinds>{2, 1}));
    EXPECT_EQ(budget.state, kStateSavedWithItems);
    EXPECT_EQ(budgetFile.loadedFileName, "ABC2027A.BGT");
    EXPECT_EQ(StoredIdentification().lastName, "Smith       ");

    // The sound records come back as a save writes them, recurring first.
    b.resize(b.size() - 24);
    std::rotate(b.end() - 48, b.end() - 24, b.end());
    EXPECT_EQ(BudgetFileBytes(ImageToSave(UnpackHeader(b.data(), b.size()))), b);
    EXPECT_EQ(h.Page(), pageBefore);

    budget.fileName = "XYZ2027B.BGT";
    const Bytes fresh = BudgetFileBytes(NewBudgetImage());
    EXPECT_EQ(Bytes(fresh.begin() + 24, fresh.end()), Bytes(b.begin() + 24, b.begin() + 120));
    EXPECT_EQ(UnpackHeader(fresh.data(), fresh.size()).state, kStateSavedEmpty);

    EXPECT_TRUE(OpenBudgetFile("MISSING.BGT").unreadable);
    EXPECT_EQ(budget.state, kStateSavedEmpty);
    EXPECT_EQ(h.Page(), pageBefore);
}

TEST_F(BudgetFileTest, FilesWithoutItemsLoadUnactivatedOrDropToThree) {
    Load(File(3));
    EXPECT_EQ(budget.state, 3);
    EXPECT_EQ(h.Text(1, 1, 20), "An unactivated file.");
    EXPECT_EQ(budget.itemCount, 0);

    ResetBudget();
    Load(File(7));  // says it holds items but holds none
    EXPECT_EQ(budget.state, 3);
    EXPECT_EQ(h.Text(1, 1, 17), " AN ACTIVE FILE. ");
}

TEST_F(BudgetFileTest, RecordsBehindADamagedHeaderStateAreLoadedAndSavedAgain) {
    // The program writes records only behind a 7; any other value there is damage, and
    // dropping the records would lose them at the next save.
    for (int state : {3, 0, 1, -1, 99}) {
        SCOPED_TRACE(state);
        ResetBudget();
        Bytes b = File(state);
        Record(b, "Rent", 12, 1, 0, 125000.0f, 'R');
        Record(b, "Tuition", 4, 0, 20, 90000.0f, 'T');
        Load(b);
        EXPECT_EQ(budget.state, 7);
        EXPECT_EQ(budget.itemCount, 2);
        EXPECT_TRUE(bottomLines.empty());

        budget.state = 15 + kStateSaveWithoutAsking;
        h.Run([] { SaveBudget(); });
        Bytes saved = h.ReadBytes("ABC2027A.BGT");
        ASSERT_EQ(saved.size(), 120u + 2 * 24u);
        EXPECT_EQ(saved[12], 7);
        EXPECT_TRUE(std::equal(b.begin() + 14, b.end(), saved.begin() + 14));
    }
}

TEST_F(BudgetFileTest, DamagedFilesLoadAsFarAsSoundAndSaySoOnce) {
    struct Case {
        const char* name;
        Bytes bytes;
        int recurring;
        const char* notice;
    };
    Bytes partial = File(7);
    Record(partial, "Rent", 12, 1, 0, 125000.0f, 'R');
    partial.insert(partial.end(), 10, 'x');
    Bytes tooMany = File(7);
    for (int i = 0; i < 302; ++i) Record(tooMany, "Item " + std::to_string(i), 1, 1, 0, 100.0f, 'R');
    Bytes shortFile = File(7);
    shortFile.resize(60);
    std::vector<Case> cases = {
        {"partial record", partial, 1, "1 damaged record of file ABC2027A.BGT skipped. Press any key to continue."},
        {"302 records", tooMany, 300, "2 damaged records of file ABC2027A.BGT skipped. Press any key to continue."},
        {"60 bytes", shortFile, 0, "File ABC2027A.BGT is incomplete: read as far as it goes. Press any key."},
        {"5 bytes", Bytes{'A', 'B', 'C', '2', '0'}, 0,
         "File ABC2027A.BGT is incomplete: read as far as it goes. Press any key."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBudget();
        bottomLines.clear();
        h.Keys({"x"});
        Load(c.bytes);
        EXPECT_EQ(LiveCount(RECUR), c.recurring);
        ASSERT_EQ(bottomLines.size(), 1u);
        EXPECT_EQ(bottomLines[0], c.notice);
        EXPECT_TRUE(budget.state == 3 || budget.state == 7);
    }
    // The identification of the short file keeps the bytes it has; the rest is blank.
    EXPECT_EQ(StoredIdentification().lastName, "            ");
}

TEST_F(BudgetFileTest, SaveWritesLiveRecurringThenTermItemsAndKeepsTheHeader) {
    Bytes original = File(3);
    std::memcpy(original.data() + 16, "VELv9.99", 8);  // a later save keeps the tag it finds
    Load(original);
    AddItem(RECUR, "Rent", 12, 1, 0, 125000.0f);
    AddItem(RECUR, "Gym", 12, 2, 0, 3000.0f);
    AddItem(TERM, "Tuition", 4, 0, 20, 90000.0f);
    AddItem(TERM, "Car loan", 9, 1, 9, 31000.5f);
    AddItem(TERM, "Braces", 6, 10, 30, 12000.0f);
    MarkItemDeleted(budget.items[RECUR][1]);
    SetLiveCount(RECUR, 1);
    MarkBudgetChanged();
    budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);  // 27

    ASSERT_EQ(h.Run([] { EXPECT_TRUE(SaveBudget()); }), RunEnd::Returned);
    EXPECT_EQ(budget.state, 7);
    EXPECT_FALSE(budget.itemsChanged);
    Bytes expected = Header("ABC2027A.BGT", 7, 2027);
    std::memcpy(expected.data() + 16, "VELv9.99", 8);
    Bytes id = Identification96("Smith");
    expected.insert(expected.end(), id.begin(), id.end());
    Record(expected, "Gym", 12, 2, 0, 3000.0f, 'R');
    Record(expected, "Tuition", 4, 0, 20, 90000.0f, 'T');
    Record(expected, "Car loan", 9, 1, 9, 31000.5f, 'T');
    Record(expected, "Braces", 6, 10, 30, 12000.0f, 'T');
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), expected);

    // All items deleted: the header says 3 and nothing follows the identification.
    MarkItemDeleted(budget.items[RECUR][2]);
    for (int slot = 1; slot <= 3; ++slot) MarkItemDeleted(budget.items[TERM][slot]);
    budget.state = 15 + kStateSaveWithoutAsking;
    h.Run([] { SaveBudget(); });
    EXPECT_EQ(budget.state, 3);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT").size(), 120u);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT")[12], 3);
}

TEST_F(BudgetFileTest, SaveQuestionCarriesItsLabelAndNoKeepsTheFile) {
    Bytes b = File(7);
    Record(b, "Rent", 12, 1, 0, 125000.0f, 'R');
    Load(b);
    MarkBudgetChanged();  // 15: an active file
    h.Keys({"n"});
    h.Run([] { EXPECT_FALSE(SaveBudget()); });
    ASSERT_EQ(bottomLines.size(), 1u);
    EXPECT_EQ(bottomLines[0],
              " DATA FOR ACTIVE FILE \"ABC2027A.BGT\" HAS BEEN CHANGED. SAVE CHANGES (Y/N) ?");
    EXPECT_EQ(budget.state, 15);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), b);

    // Nothing changed: no question and nothing written.
    budget.state = 7;
    bottomLines.clear();
    h.Run([] { EXPECT_TRUE(SaveBudget()); });
    EXPECT_TRUE(bottomLines.empty());

    // The sample carries its own label, and Y writes.
    ResetBudget();
    h.WriteBytes("EXAMPLE.BGT", File(3));
    budget.fileName = "EXAMPLE.BGT";
    h.Run([] { LoadBudget("EXAMPLE.BGT"); });
    MarkBudgetChanged();  // 11
    bottomLines.clear();
    h.Keys({"y"});
    h.Run([] { EXPECT_TRUE(SaveBudget()); });
    ASSERT_FALSE(bottomLines.empty());
    EXPECT_EQ(bottomLines[0],
              " DATA FOR EXAMPLE FILE \"EXAMPLE.BGT\" HAS BEEN CHANGED. SAVE CHANGES (Y/N) ?");
    EXPECT_EQ(budget.state, 3);
}

TEST_F(BudgetFileTest, AFailedSaveLeavesTheOldFileAndTheChangesInMemory) {
    const Bytes b = OpenRentAndAddTuition();
    budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);
    fileFaults.failWrites = -1;
    fileFaults.code = kDiskFull;
    h.Keys({"i"});
    h.Run([] { EXPECT_FALSE(SaveBudget()); });
    ASSERT_FALSE(bottomLines.empty());
    EXPECT_EQ(bottomLines.back(),
              "Unable to write ABC2027A.BGT.  <R> Retry   <I> Ignore   <Q> Quit");
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), b);
    EXPECT_EQ(budget.state, 15);
    EXPECT_TRUE(budget.itemsChanged);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(h.dir)) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";

    // Once the disk has room, R writes the file.
    fileFaults.failWrites = 1;
    budget.state = 15 + kStateSaveWithoutAsking;
    h.Keys({"r"});
    h.Run([] { EXPECT_TRUE(SaveBudget()); });
    EXPECT_EQ(budget.state, 7);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT").size(), 120u + 2 * 24u);
}

// Saving unasked, as storage works for anyone: a write that fails comes back as a value,
// nothing drawn or waited for, the file and the changes in memory as they were.
TEST_F(BudgetFileTest, SavingUnaskedSaysWhatCameOfItAndNeverWaits) {
    const Bytes b = OpenRentAndAddTuition();
    const int16_t changed = budget.state;
    fileFaults.failWrites = -1;
    fileFaults.code = kDiskFull;
    int waits = 0;
    h.atKeyWait = [&] { ++waits; };
    const std::string page = h.Page();
    ChangesSaved saved{true, "x"};
    ASSERT_EQ(h.Run([&] { saved = SaveChangesOfOpenBudget("ABC2027A.BGT", NoOneAsked()); }), RunEnd::Returned);
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(saved.aside, "");
    bool created = true;
    ASSERT_EQ(h.Run([&] { created = WriteNewBudgetFile("NEW2027A.BGT", NoOneAsked()); }), RunEnd::Returned);
    EXPECT_FALSE(created);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(h.Page(), page);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), b);
    EXPECT_FALSE(std::filesystem::exists(h.File("NEW2027A.BGT")));
    EXPECT_EQ(budget.state, changed);
    EXPECT_TRUE(budget.itemsChanged);

    fileFaults = FileFaults{};
    saved = SaveChangesOfOpenBudget("ABC2027A.BGT", NoOneAsked());
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(budget.state, 7);
    EXPECT_FALSE(budget.itemsChanged);
}

// Another machine or a sync client writes the file while it is open here: the save
// keeps both versions, ours as the budget and theirs beside it, and says so.
TEST_F(BudgetFileTest, AFileChangedElsewhereWhileOpenIsKeptBesideTheSave) {
    Bytes ours = File(7);
    Record(ours, "Rent", 12, 1, 0, 125000.0f, 'R');
    Load(ours);
    Bytes theirs = ours;
    Record(theirs, "Gym", 12, 2, 0, 3000.0f, 'R');
    h.WriteBytes("ABC2027A.BGT", theirs);
    auto saveAChange = [&](const std::string& purpose) {
        AddItem(TERM, purpose, 4, 0, 20, 90000.0f);
        MarkBudgetChanged();
        budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);
        h.Run([] { EXPECT_TRUE(SaveBudget()); });
    };
    h.Keys({" "});
    saveAChange("Tuition");
    EXPECT_EQ(h.ReadBytes("ABC2027A.CONFLICT"), theirs);
    Record(ours, "Tuition", 4, 0, 20, 90000.0f, 'T');
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), ours);
    ASSERT_FALSE(bottomLines.empty());
    EXPECT_EQ(bottomLines.back(), "ABC2027A.BGT changed elsewhere; kept as ABC2027A.CONFLICT. Press a key.");

    // Our own save is no change from elsewhere, nor is a rewrite of the same bytes.
    bottomLines.clear();
    h.WriteBytes("ABC2027A.BGT", h.ReadBytes("ABC2027A.BGT"));
    saveAChange("Books");
    EXPECT_TRUE(bottomLines.empty());
    EXPECT_FALSE(std::filesystem::exists(h.File("ABC2027A.CONFLICT2")));

    // A second change elsewhere does not replace the first one set aside.
    h.WriteBytes("ABC2027A.BGT", theirs);
    h.Keys({" "});
    saveAChange("Shoes");
    EXPECT_EQ(h.ReadBytes("ABC2027A.CONFLICT2"), theirs);
    EXPECT_EQ(h.ReadBytes("ABC2027A.CONFLICT"), theirs);
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT").size(), 120u + 4 * 24u);

    // When theirs cannot be set aside, ours is not written over it (Ignore: not saved).
    h.WriteBytes("ABC2027A.BGT", theirs);
    fileFaults.failWrites = -1;
    fileFaults.pathContains = "CONFLICT";
    h.Keys({"i"});
    AddItem(TERM, "Coat", 4, 0, 20, 90000.0f);
    MarkBudgetChanged();
    budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);
    h.Run([] { EXPECT_FALSE(SaveBudget()); });
    fileFaults = FileFaults{};
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), theirs);
    EXPECT_EQ(bottomLines.back(), "Unable to write ABC2027A.CONFLICT.  <R> Retry   <I> Ignore   <Q> Quit");
}

TEST_F(BudgetFileTest, AMissingFileAtSaveOffersRetryAndIgnoreWritesNothing) {
    Load(File(3));
    std::filesystem::remove(h.File("ABC2027A.BGT"));
    MarkBudgetChanged();
    budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);
    h.Keys({"i"});
    h.Run([] { EXPECT_FALSE(SaveBudget()); });
    ASSERT_FALSE(bottomLines.empty());
    EXPECT_EQ(bottomLines[0], "Unable to find ABC2027A.BGT.  <R> Retry   <I> Ignore   <Q> Quit");
    EXPECT_FALSE(std::filesystem::exists(h.File("ABC2027A.BGT")));
    EXPECT_EQ(budget.state, 11);
}

TEST_F(BudgetFileTest, ANewBudgetIsCreatedWithItsBackup) {
    run.backupDirectory = "BACKUP/" + std::string(14, ' ');
    std::filesystem::create_directory(h.File("BACKUP"));
    budget.fileName = "ABC2027A.BGT";
    budget.year = 2027;
    budget.state = kStateNew + kStateChanged;
    Identification id;
    id.lastName = "Smith       ";
    StoreIdentification(id);
    h.Run([] { EXPECT_TRUE(SaveBudget()); });
    EXPECT_EQ(budget.state, 3);
    Bytes written = h.ReadBytes("ABC2027A.BGT");
    ASSERT_EQ(written.size(), 120u);
    Bytes header(written.begin(), written.begin() + 24);
    EXPECT_EQ(header, Header("ABC2027A.BGT", 3, 2027));
    EXPECT_EQ(std::string(written.begin() + 24, written.begin() + 36), "Smith       ");
    EXPECT_EQ(h.ReadBytes("BACKUP/ABC2027A.BAK"), written);
}

TEST_F(BudgetFileTest, ResetOffersTheSaveThenClosesAndForgetsTheLoadedName) {
    Load(File(3));
    MarkBudgetChanged();
    identification.working.lastName = "Jones       ";
    h.Keys({"n"});
    h.Run([] { ResetBudget(); });
    EXPECT_EQ(bottomLines.size(), 1u);
    EXPECT_EQ(budget.state, 0);
    EXPECT_TRUE(budgetFile.loadedFileName.empty());
    EXPECT_EQ(identification.working.lastName, "            ");
    // The same budget loads again from the file.
    h.Run([] { LoadBudget(budget.fileName); });
    EXPECT_EQ(budget.state, 3);
}

TEST_F(BudgetFileTest, TheShippedSampleLoadsWhole) {
    const std::string templates = std::string(ZB_BINARY_DIR) + "/templates/";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(templates + "BUDGETS/EXAMPLE.BGT", bytes), kFileOk);
    ParsedBudgetFile parsed = ParseBudgetFile(bytes);
    EXPECT_EQ(parsed.skipped, 0);
    EXPECT_EQ(parsed.image.header.year, 2027);
    EXPECT_EQ(TrimRight(parsed.image.header.fileName), "EXAMPLE.BGT");
    Load(bytes);
    EXPECT_EQ(budget.state, 7);
    EXPECT_GE(LiveCount(RECUR), 18);
    EXPECT_GE(LiveCount(TERM), 6);
    EXPECT_TRUE(bottomLines.empty());
    EXPECT_NE(TrimRight(StoredIdentification().lastName), "");
    EXPECT_NE(TrimRight(StoredIdentification().firstName), "");
    // A save of the loaded sample writes the same bytes back: it is in the program's order.
    budget.state = 15 + kStateSaveWithoutAsking;
    h.Run([] { SaveBudget(); });
    EXPECT_EQ(h.ReadBytes("ABC2027A.BGT"), bytes);

    std::vector<uint8_t> registryBytes, backupBytes;
    ASSERT_EQ(ReadWholeFile(templates + "REGISTRY.BGT", registryBytes), kFileOk);
    ASSERT_EQ(ReadWholeFile(templates + "BACKUP/REGISTRY.BAK", backupBytes), kFileOk);
    EXPECT_EQ(registryBytes, backupBytes);
    ASSERT_EQ(registryBytes.size(), 25u);
    EXPECT_LT(registryBytes[3], 128);
    EXPECT_EQ(registryBytes[12], 1);
    EXPECT_EQ(std::string(registryBytes.begin() + 17, registryBytes.end()), "EXAMPLE ");
}

}  // namespace
}  // namespace zb
