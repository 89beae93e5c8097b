// Budget files: one file per budget in the budget directory, named by eight characters
// and ".BGT". Layout: a 24-byte header (the file's own name in 12 bytes, the state
// 3 or 7, the year, the version tag "VELv3.03"), the 96-byte user identification, then
// 24-byte item records (purpose 13, quantity, first week, last week, amount as a
// single-precision number of cents, kind letter "R" or "T"). Integers are 16-bit
// little-endian; texts are blank-padded code page 437 without terminators.
// This module packs and unpacks that layout byte by byte, reads a file into the open
// budget and makes the image a save writes, all without drawing; the screens that load,
// reset and save the budget as the user sees it are filing/budget_storage. Every save
// replaces the file atomically, so a failed write leaves the old file as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "store/storage_answers.h"
#include "platform/system/files.h"

namespace zb {

constexpr int kBudgetHeaderBytes = 24;
constexpr int kItemRecordBytes = 24;
constexpr int kFirstItemOffset = 120;  // header and identification
inline constexpr std::string_view kVersionTag = "VELv3.03";

struct BudgetFileHeader {
    std::string fileName;  // 12 bytes
    int16_t state = 3;
    int16_t year = 0;
    std::string versionTag{kVersionTag};  // 8 bytes
};

struct ItemRecord {
    std::string purpose;  // 13 bytes
    int16_t quantity = 0;
    int16_t firstWeek = 0;
    int16_t lastWeek = 0;
    float amount = 0.0f;
    char kindLetter = 'R';  // 'R' recurring, 'T' term
};

// A whole budget file in its parts.
struct BudgetFileImage {
    BudgetFileHeader header;
    std::array<uint8_t, kIdentificationLength> identification{};
    std::vector<ItemRecord> items;
};

void PackHeader(const BudgetFileHeader& header, std::vector<uint8_t>& bytes);  // at byte 0
BudgetFileHeader UnpackHeader(const uint8_t* bytes, size_t size);
void PackItemRecord(const ItemRecord& item, std::vector<uint8_t>& bytes, size_t at);
ItemRecord UnpackItemRecord(const uint8_t* bytes);  // 24 bytes
std::vector<uint8_t> BudgetFileBytes(const BudgetFileImage& image);

// What a read of a budget file's bytes found. Damaged files are read as far as they
// are sound: item records are read whatever the header's state says (the program
// writes them only behind a 7, so records behind another value mean a damaged
// header). A file shorter than the header and identification, a trailing partial
// record, records beyond the 300th of a kind and records whose numbers are out of
// range for the year are left out and counted in `skipped`. Records of an unknown
// kind and records whose purpose yields an empty sort key are left out silently, as
// files written by the program never hold them.
struct ParsedBudgetFile {
    BudgetFileImage image;
    size_t identificationSize = 0;  // identification bytes present (96 unless truncated)
    bool truncated = false;         // shorter than 120 bytes
    int skipped = 0;
};
ParsedBudgetFile ParseBudgetFile(const std::vector<uint8_t>& bytes);
// A read that left something out: too short for the header and identification, or a
// record skipped. (The program tells the user when it loads such a file.)
bool ReadsDamaged(const ParsedBudgetFile& parsed);
// True when the bytes are a budget file exactly as a save writes it: header,
// identification and whole records, every one of them read, behind the state (3 or 7)
// that the records call for.
bool ReadsWholeAsSaved(const std::vector<uint8_t>& bytes);
// True when the budget file at the path reads damaged while its backup reads sound:
// copying the budget over the backup would lose the last sound copy.
bool BackupIsLastSoundCopy(const std::string& budgetPath, const std::string& backupPath);

// The largest amount of one payment the item form takes, in cents ($99,999.99).
constexpr float kLargestItemAmount = 9999999.0f;

// True when the numbers of a record can be held for a year of `weeks` weeks: quantity
// 1 to weeks, both weeks 0 to weeks, an amount that is not 0 and whose size is at most
// kLargestItemAmount.
bool ItemRecordIsSound(const ItemRecord& item, int weeks);

// What this module keeps beside the open budget.
struct BudgetFileState {
    std::string loadedFileName;  // the budget whose items are in memory; empty after a reset
    // What its file held when it was read or last saved by this program: a save first
    // looks whether someone else has written it since.
    FileSignature known;
};

extern BudgetFileState budgetFile;

// A budget file changed on disk while the program had it open (a sync client, a second
// machine writing into a shared data directory: the run lock guards only this machine)
// is never overwritten silently. Before a save, when the file no longer holds what was
// read, it is copied to BUDGETS/NAME.CONFLICT (NAME.CONFLICT2, ... when that is taken),
// so both versions are kept: ours becomes the budget, theirs waits beside it.
// `aside` is the copy's path, empty when the file was not changed elsewhere; the code
// is that of the copy (the save must not go on when it failed).
int SetAsideChangedElsewhere(std::string_view fileName, std::string& aside);
// After this program wrote the file: what it holds now.
void NoteBudgetFileWritten(std::string_view fileName, const std::vector<uint8_t>& bytes);
std::string ConflictPath(std::string_view fileName, int number);
// The first of NAME.CONFLICT, NAME.CONFLICT2, ... that is free.
std::string NextConflictPath(std::string_view fileName);
// Copies the budget file as it is now to NextConflictPath; `aside` is the copy's path.
int KeepVersionAside(std::string_view fileName, std::string& aside);

// budgetDirectory + the file name, and its backup: backupDirectory + the name up to
// and including its "." + "BAK".
std::string BudgetFilePath(std::string_view fileName);
std::string BudgetBackupPath(std::string_view fileName);

// Reading a budget file into the open budget, with nothing drawn: what the read found
// (the file's parts, whether it could be read at all, what it held) and, once it is put
// into the open budget, how many items of each kind found a slot.
struct BudgetLoad {
    ParsedBudgetFile parsed;
    bool unreadable = false;
    FileSignature signature;  // not present when the file could not be read
    std::array<int, kItemKinds> loaded{};
};
// Reads and parses the named file; nothing else changes.
BudgetLoad ReadBudgetFile(std::string_view fileName);
// Puts a read's year, identification and items into the open budget (its state becomes
// 3 or 7 by the items loaded); loadedFileName becomes the name, and what the file held
// is noted for the next save. Sets load.loaded.
void OpenReadBudget(std::string_view fileName, BudgetLoad& load);
// The two in one.
BudgetLoad OpenBudgetFile(std::string_view fileName);
// Clears the item slots and loads an image's items into them in file order; the state
// becomes 7 when any was loaded, else 3. Returns the items loaded of each kind.
std::array<int, kItemKinds> LoadItemsOfImage(const BudgetFileImage& image);
void SetLoadedFileName(std::string_view name);

// The item in memory that a record of the file holds (its sort key is derived when it
// is stored in a slot), the record that holds an item of a kind, and a record's kind.
ExpenseItem ItemOfRecord(const ItemRecord& record);
ItemRecord RecordOfItem(int kind, const ExpenseItem& item);
int KindOfRecord(const ItemRecord& record);

// The header a rewrite of the budget file at the path keeps: the file's own (its name,
// year and version tag), or one made from the open budget when the file is missing or
// shorter than a header.
BudgetFileHeader HeaderForRewrite(const std::string& path, std::string_view fileName);

// The image of the open budget under the given header: the stored identification, the
// live recurring items in their sorted order, then the live term items in theirs.
BudgetFileImage ImageOfOpenBudget(const BudgetFileHeader& header);
// The same with the header's state what a save writes: 7 with items, else 3.
BudgetFileImage ImageToSave(const BudgetFileHeader& header);
// A new budget's first file: its name, state 3, its year and the stored identification.
BudgetFileImage NewBudgetImage();

// Saving, with nothing drawn: the answers are asked whether to try a failed write again.
// A new budget's first file and its backup; false when the file was not written (a
// backup given up leaves the file written).
bool WriteNewBudgetFile(std::string_view fileName, StorageAnswers& answers);
// The open budget's changes written over its file, under the header the file keeps; a
// file written elsewhere since it was read is first kept aside (SetAsideChangedElsewhere),
// and the save goes on only when that was done. Once written, the budget's state is what
// the file holds and its items count as saved.
struct ChangesSaved {
    bool written = false;
    std::string aside;  // where the version written elsewhere is kept; empty when none
};
ChangesSaved SaveChangesOfOpenBudget(std::string_view fileName, StorageAnswers& answers);

}  // namespace zb
