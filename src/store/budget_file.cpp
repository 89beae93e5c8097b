#include "store/budget_file.h"

#include <cmath>

#include "dates/calendar.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "user/identification.h"
#include "util/bytes.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

// A purpose names something only when it holds a character the sort key keeps.
bool HasKeyCharacter(std::string_view purpose) {
    for (char c : purpose) {
        if (c == '#' || c == ',' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
            (c >= 'a' && c <= 'z')) {
            return true;
        }
    }
    return false;
}

// The stored identification into bytes 24 to 119 of an image.
void CopyStoredIdentification(BudgetFileImage& image) {
    for (size_t i = 0; i < image.identification.size() && i < budget.identification.size(); ++i) {
        image.identification[i] = static_cast<uint8_t>(budget.identification[i]);
    }
}

}  // namespace

void PackHeader(const BudgetFileHeader& header, std::vector<uint8_t>& bytes) {
    PutText(bytes, 0, 12, header.fileName);
    PutInt16(bytes, 12, header.state);
    PutInt16(bytes, 14, header.year);
    PutText(bytes, 16, 8, header.versionTag);
}

BudgetFileHeader UnpackHeader(const uint8_t* bytes, size_t size) {
    BudgetFileHeader header;
    header.fileName = GetText(bytes, size, 0, 12);
    header.state = GetInt16(bytes, size, 12);
    header.year = GetInt16(bytes, size, 14);
    header.versionTag = GetText(bytes, size, 16, 8);
    return header;
}

void PackItemRecord(const ItemRecord& item, std::vector<uint8_t>& bytes, size_t at) {
    PutText(bytes, at, kPurposeLength, item.purpose);
    PutInt16(bytes, at + 13, item.quantity);
    PutInt16(bytes, at + 15, item.firstWeek);
    PutInt16(bytes, at + 17, item.lastWeek);
    PutFloat(bytes, at + 19, item.amount);
    PutByte(bytes, at + 23, static_cast<uint8_t>(item.kindLetter));
}

ItemRecord UnpackItemRecord(const uint8_t* bytes) {
    ItemRecord item;
    item.purpose = GetText(bytes, kItemRecordBytes, 0, kPurposeLength);
    item.quantity = GetInt16(bytes, kItemRecordBytes, 13);
    item.firstWeek = GetInt16(bytes, kItemRecordBytes, 15);
    item.lastWeek = GetInt16(bytes, kItemRecordBytes, 17);
    item.amount = GetFloat(bytes, kItemRecordBytes, 19);
    item.kindLetter = static_cast<char>(bytes[23]);
    return item;
}

std::vector<uint8_t> BudgetFileBytes(const BudgetFileImage& image) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kFirstItemOffset + image.items.size() * kItemRecordBytes);
    PackHeader(image.header, bytes);
    bytes.insert(bytes.end(), image.identification.begin(), image.identification.end());
    for (size_t i = 0; i < image.items.size(); ++i) {
        PackItemRecord(image.items[i], bytes, kFirstItemOffset + i * kItemRecordBytes);
    }
    return bytes;
}

bool ItemRecordIsSound(const ItemRecord& item, int weeks) {
    return item.quantity >= 1 && item.quantity <= weeks && item.firstWeek >= 0 &&
           item.firstWeek <= weeks && item.lastWeek >= 0 && item.lastWeek <= weeks &&
           std::isfinite(item.amount) && item.amount != 0.0f &&
           std::fabs(item.amount) <= kLargestItemAmount;
}

ParsedBudgetFile ParseBudgetFile(const std::vector<uint8_t>& bytes) {
    ParsedBudgetFile parsed;
    const size_t size = bytes.size();
    parsed.image.header = UnpackHeader(bytes.data(), size);
    for (size_t i = 0; i < parsed.image.identification.size() && kBudgetHeaderBytes + i < size; ++i) {
        parsed.image.identification[i] = bytes[kBudgetHeaderBytes + i];
        parsed.identificationSize = i + 1;
    }
    if (size < static_cast<size_t>(kFirstItemOffset)) {
        parsed.truncated = true;
        return parsed;
    }
    // Files written by the program hold records only when the header says 7. Records
    // behind any other header value are read all the same: the header is damaged, and
    // leaving them out would lose them at the next save.

    const int year = parsed.image.header.year;
    const int weeks = year >= kFirstCalendarYear ? BasisOfYear(year).weeks : 53;
    int kept[2] = {0, 0};
    size_t at = kFirstItemOffset;
    for (; at + kItemRecordBytes <= size; at += kItemRecordBytes) {
        ItemRecord item = UnpackItemRecord(bytes.data() + at);
        if (item.kindLetter != 'R' && item.kindLetter != 'T') continue;
        if (!HasKeyCharacter(item.purpose)) continue;
        const int kind = KindOfRecord(item);
        if (!ItemRecordIsSound(item, weeks) || kept[kind] >= kItemSlots) {
            ++parsed.skipped;
            continue;
        }
        ++kept[kind];
        parsed.image.items.push_back(item);
    }
    if (at < size) ++parsed.skipped;  // a partial record at the end
    return parsed;
}

bool ReadsDamaged(const ParsedBudgetFile& parsed) { return parsed.truncated || parsed.skipped > 0; }

bool ReadsWholeAsSaved(const std::vector<uint8_t>& bytes) {
    const ParsedBudgetFile parsed = ParseBudgetFile(bytes);
    const int16_t state = SavedStateFor(!parsed.image.items.empty());
    // Packing what was read again gives the bytes back only when nothing was passed over.
    return !ReadsDamaged(parsed) && parsed.image.header.state == state && BudgetFileBytes(parsed.image) == bytes;
}

bool BackupIsLastSoundCopy(const std::string& budgetPath, const std::string& backupPath) {
    std::vector<uint8_t> budgetBytes, backupBytes;
    if (ReadWholeFile(budgetPath, budgetBytes) != kFileOk || !ReadsDamaged(ParseBudgetFile(budgetBytes))) return false;
    return IsRegularFile(backupPath) && ReadWholeFile(backupPath, backupBytes) == kFileOk &&
           !ReadsDamaged(ParseBudgetFile(backupBytes));
}

BudgetFileState budgetFile;

std::string BudgetFilePath(std::string_view fileName) {
    return Path(run.budgetDirectory, std::string(fileName));
}

std::string BudgetBackupPath(std::string_view fileName) {
    std::string name(fileName);
    size_t dot = name.find('.');
    name = dot == std::string::npos ? TrimRight(name) + "." : name.substr(0, dot + 1);
    return Path(run.backupDirectory, name + "BAK");
}

int KindOfRecord(const ItemRecord& record) { return record.kindLetter == 'R' ? RECUR : TERM; }

// The two carry the same five numbers and texts; the item's sort key is derived when it
// takes a slot, the record's kind letter is the kind's.
ExpenseItem ItemOfRecord(const ItemRecord& record) {
    return {record.purpose, record.quantity, record.firstWeek, record.lastWeek, record.amount};
}

ItemRecord RecordOfItem(int kind, const ExpenseItem& item) {
    return {item.purpose, item.quantity, item.firstWeek, item.lastWeek, item.amount, kind == RECUR ? 'R' : 'T'};
}

BudgetFileHeader HeaderForRewrite(const std::string& path, std::string_view fileName) {
    std::vector<uint8_t> old;
    BudgetFileHeader header;
    if (ReadWholeFile(path, old) == kFileOk && old.size() >= static_cast<size_t>(kBudgetHeaderBytes)) {
        header = UnpackHeader(old.data(), old.size());
    } else {
        header.fileName = std::string(fileName);
        header.year = budget.year;
    }
    return header;
}

BudgetFileImage ImageOfOpenBudget(const BudgetFileHeader& header) {
    BudgetFileImage image;
    image.header = header;
    CopyStoredIdentification(image);
    for (int kind = RECUR; kind <= TERM; ++kind) {
        for (int position = 1; position <= SlotsUsed(kind); ++position) {
            const ExpenseItem& item = ItemAt(kind, position);
            if (!IsDeletedKey(item.sortKey)) image.items.push_back(RecordOfItem(kind, item));
        }
    }
    return image;
}

BudgetFileImage ImageToSave(const BudgetFileHeader& header) {
    BudgetFileImage image = ImageOfOpenBudget(header);
    image.header.state = SavedStateFor(!image.items.empty());
    return image;
}

BudgetFileImage NewBudgetImage() {
    BudgetFileImage image;
    image.header.fileName = budget.fileName;
    image.header.state = kStateSavedEmpty;
    image.header.year = budget.year;
    CopyStoredIdentification(image);
    return image;
}

std::string ConflictPath(std::string_view fileName, int number) {
    const std::string name = TrimRight(fileName);
    return BudgetFilePath(name.substr(0, name.find('.')) + ".CONFLICT" + (number > 1 ? std::to_string(number) : ""));
}

int SetAsideChangedElsewhere(std::string_view fileName, std::string& aside) {
    aside.clear();
    if (!budgetFile.known.present) return kFileOk;  // nothing was read that could be lost
    const std::string path = BudgetFilePath(fileName);
    const FileSignature now = SignatureOfFile(path);
    if (!now.present || SameContents(now, budgetFile.known)) return kFileOk;
    return KeepVersionAside(fileName, aside);
}

std::string NextConflictPath(std::string_view fileName) {
    int number = 1;
    while (EntryExists(ConflictPath(fileName, number)) == kFileOk) ++number;
    return ConflictPath(fileName, number);
}

int KeepVersionAside(std::string_view fileName, std::string& aside) {
    const std::string target = NextConflictPath(fileName);
    const int code = CopyFileKeepingTime(BudgetFilePath(fileName), target);
    if (code == kFileOk) aside = target;
    return code;
}

void NoteBudgetFileWritten(std::string_view fileName, const std::vector<uint8_t>& bytes) {
    int64_t modified = 0;
    FileModificationTime(BudgetFilePath(fileName), modified);
    budgetFile.known = SignatureOfBytes(bytes, modified);
}

void SetLoadedFileName(std::string_view name) {
    if (name.empty()) budgetFile.known = FileSignature{};
    budgetFile.loadedFileName = std::string(name);
    budget.itemsLoadedFor = budgetFile.loadedFileName;
}

std::array<int, kItemKinds> LoadItemsOfImage(const BudgetFileImage& image) {
    std::array<int, kItemKinds> loaded{};
    BeginItemLoad();
    for (const ItemRecord& record : image.items) {
        const int kind = KindOfRecord(record);
        if (LoadItem(kind, ItemOfRecord(record))) ++loaded[static_cast<size_t>(kind)];
    }
    EndItemLoad();
    budget.state = SavedStateFor(budget.itemCount > 0);
    return loaded;
}

BudgetLoad ReadBudgetFile(std::string_view fileName) {
    BudgetLoad load;
    std::vector<uint8_t> bytes;
    const std::string path = BudgetFilePath(fileName);
    int64_t modified = 0;
    FileModificationTime(path, modified);
    load.unreadable = ReadWholeFile(path, bytes) != kFileOk;
    if (!load.unreadable) load.signature = SignatureOfBytes(bytes, modified);
    load.parsed = ParseBudgetFile(bytes);
    return load;
}

BudgetLoad OpenBudgetFile(std::string_view fileName) {
    BudgetLoad load = ReadBudgetFile(fileName);
    OpenReadBudget(fileName, load);
    return load;
}

void OpenReadBudget(std::string_view fileName, BudgetLoad& load) {
    SetLoadedFileName(fileName);
    budgetFile.known = load.signature;
    const ParsedBudgetFile& parsed = load.parsed;
    budget.year = parsed.image.header.year;
    StoreIdentification(UnpackIdentification(parsed.image.identification.data(), parsed.identificationSize));
    if (parsed.identificationSize == static_cast<size_t>(kIdentificationLength)) {
        budget.identification.assign(parsed.image.identification.begin(), parsed.image.identification.end());
    }
    // A file is only ever written with state 3 or 7; any other value in a header is
    // read as the one its items call for, so that a damaged header cannot turn the
    // budget into a new one (whose save would drop the items) or into none at all.
    load.loaded = LoadItemsOfImage(parsed.image);
}

namespace {

bool WriteAsking(const std::string& path, const std::vector<uint8_t>& bytes, StorageAnswers& answers) {
    for (;;) {
        const int code = ReplaceFile(path, bytes);
        if (code == kFileOk) return true;
        if (!answers.TryAgain({FileProblem::Work::Write, path, "", code})) return false;
    }
}

}  // namespace

bool WriteNewBudgetFile(std::string_view fileName, StorageAnswers& answers) {
    const std::string path = BudgetFilePath(fileName);
    const std::vector<uint8_t> bytes = BudgetFileBytes(NewBudgetImage());
    if (!WriteAsking(path, bytes, answers)) return false;
    NoteBudgetFileWritten(fileName, bytes);
    CopyAsking(path, BudgetBackupPath(fileName), answers);
    return true;
}

ChangesSaved SaveChangesOfOpenBudget(std::string_view fileName, StorageAnswers& answers) {
    ChangesSaved saved;
    const std::string path = BudgetFilePath(fileName);
    const BudgetFileImage image = ImageToSave(HeaderForRewrite(path, fileName));
    const std::vector<uint8_t> bytes = BudgetFileBytes(image);
    for (int code; (code = SetAsideChangedElsewhere(fileName, saved.aside)) != kFileOk;) {
        if (!answers.TryAgain({FileProblem::Work::Write, ConflictPath(fileName, 1), "", code})) return saved;
    }
    if (!WriteAsking(path, bytes, answers)) return saved;
    NoteBudgetFileWritten(fileName, bytes);
    budget.state = image.header.state;
    budget.itemsChanged = false;
    saved.written = true;
    return saved;
}

}  // namespace zb
