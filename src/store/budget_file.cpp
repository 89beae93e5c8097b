#include "store/budget_file.h"

#include <cmath>

#include "dates/calendar.h"
#include "dates/system_date.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "user/identification.h"
#include "util/bytes.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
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
        int kind = item.kindLetter == 'R' ? 0 : 1;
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

namespace {

void SetLoadedFileName(std::string_view name) {
    budgetFile.loadedFileName = std::string(name);
    budget.itemsLoadedFor = budgetFile.loadedFileName;
}

// Tells the user once that a file was damaged, on the bottom line, and waits for a key.
void ShowDamageNotice(std::string_view fileName, const ParsedBudgetFile& parsed, bool unreadable) {
    std::string name = TrimRight(fileName);
    std::string message;
    if (unreadable) {
        message = "Unable to read file " + name + ". Press any key to continue.";
    } else if (parsed.truncated) {
        message = "File " + name + " is incomplete: read as far as it goes. Press any key.";
    } else if (parsed.skipped > 0) {
        message = std::to_string(parsed.skipped) + (parsed.skipped == 1 ? " damaged record" : " damaged records") +
                  " of file " + name + " skipped. Press any key to continue.";
    } else {
        return;
    }
    ClearBottomLine();
    SetColours(12, 0);
    Beep();
    WriteAt(25, 1, message.substr(0, 79));
    WaitKey();
    ClearBottomLine();
}

// Writes the file, offering the retry prompt while the write fails. False when the
// user chose Ignore: the old file is left as it was.
bool WriteWithRetry(const std::string& path, const std::vector<uint8_t>& bytes) {
    for (;;) {
        if (ReplaceFile(path, bytes) == kFileOk) return true;
        bool ignored = false;
        RetryPrompt("Unable to write " + path + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        if (ignored) return false;
    }
}

std::string SaveQuestionLabel() {
    if (budgetFile.loadedFileName.find("AMPL") != std::string::npos) return "EXAMPLE ";
    if (StateFiledWithItems(budget.state)) return "ACTIVE ";
    return "";
}

bool SaveNewBudget() {
    const int16_t previousState = budget.state;
    budget.state = kStateSavedEmpty;
    CheckSystemDate(false);
    ScreenStack(Stack::Put);
    ClearBottomLine();
    HideCursor();
    SetColours(11, 0);
    WriteAt(25, 28, "Saving user information.");
    BudgetFileHeader header;
    header.fileName = budget.fileName;
    header.state = kStateSavedEmpty;
    header.year = budget.year;
    BudgetFileImage image;
    image.header = header;
    for (size_t i = 0; i < image.identification.size() && i < budget.identification.size(); ++i) {
        image.identification[i] = static_cast<uint8_t>(budget.identification[i]);
    }
    std::string path = BudgetFilePath(budget.fileName);
    if (!WriteWithRetry(path, BudgetFileBytes(image))) {
        budget.state = previousState;
        ScreenStack(Stack::Get);
        return false;
    }
    CopyWithRetry(path, BudgetBackupPath(budget.fileName));
    ScreenStack(Stack::Get);
    return true;
}

bool SaveChangedBudget() {
    ScreenStack(Stack::Put);
    bool saving = true;
    if (!StateSaveRequested(budget.state)) {
        ClearBottomLine();
        SetColours(14, 0);
        SetCursor(25, 2);
        Beep();
        WriteText("DATA FOR " + SaveQuestionLabel() + "FILE \"" + budgetFile.loadedFileName +
                      "\" HAS BEEN CHANGED. SAVE CHANGES (Y/N) ? ",
                  false);
        saving = AskYesNo();
        ClearBottomLine();
    } else {
        budget.state = WithoutSaveRequest(budget.state);
    }
    bool written = false;
    if (saving) {
        const std::string path = BudgetFilePath(budgetFile.loadedFileName);
        bool ignored = false;
        while (!ignored && FileExists(path) != kFileOk) {
            RetryPrompt("Unable to find " + path + ".  <R> Retry   <I> Ignore   <Q> Quit", ignored);
        }
        if (!ignored) {
            CheckSystemDate(false);
            const BudgetFileHeader header = HeaderForRewrite(path, budgetFile.loadedFileName);
            ClearBottomLine();
            SetColours(11, 0);
            WriteAt(25, 30, "Saving the changes.");
            BudgetFileImage image = ImageOfOpenBudget(header);
            image.header.state = image.items.empty() ? kStateSavedEmpty : kStateSavedWithItems;
            if (WriteWithRetry(path, BudgetFileBytes(image))) {
                budget.state = image.header.state;
                budget.itemsChanged = false;
                written = true;
            }
            ClearBottomLine();
        }
    }
    ScreenStack(Stack::Get);
    return written;
}

}  // namespace

ExpenseItem ItemOfRecord(const ItemRecord& record) {
    ExpenseItem item;
    item.purpose = record.purpose;
    item.quantity = record.quantity;
    item.firstWeek = record.firstWeek;
    item.lastWeek = record.lastWeek;
    item.amount = record.amount;
    return item;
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
    for (size_t i = 0; i < image.identification.size() && i < budget.identification.size(); ++i) {
        image.identification[i] = static_cast<uint8_t>(budget.identification[i]);
    }
    for (int kind = RECUR; kind <= TERM; ++kind) {
        for (int position = 1; position <= SlotsUsed(kind); ++position) {
            const ExpenseItem& item = ItemAt(kind, position);
            if (IsDeletedKey(item.sortKey)) continue;
            ItemRecord record;
            record.purpose = item.purpose;
            record.quantity = item.quantity;
            record.firstWeek = item.firstWeek;
            record.lastWeek = item.lastWeek;
            record.amount = item.amount;
            record.kindLetter = kind == RECUR ? 'R' : 'T';
            image.items.push_back(record);
        }
    }
    return image;
}

void LoadBudget(std::string_view fileName) {
    if (budgetFile.loadedFileName == fileName) return;
    SetLoadedFileName(fileName);
    SetColours(7, 0);
    WriteAt(1, 1, std::string(kScreenColumns, ' '));
    WriteAt(1, 31, "Initializing tables.");
    BeginItemLoad();

    std::vector<uint8_t> bytes;
    const bool unreadable = ReadWholeFile(BudgetFilePath(fileName), bytes) != kFileOk;
    ParsedBudgetFile parsed = ParseBudgetFile(bytes);
    const BudgetFileHeader& header = parsed.image.header;
    budget.state = header.state;
    budget.year = header.year;

    ApplyColourCode("01000900");
    WriteAt(1, 1, StoredStateActive(budget.state) ? " AN ACTIVE FILE. " : "An unactivated file.");
    if (ColourDisplay()) SetColours(9, 0);
    WriteAt(1, 64, "File " + std::string(fileName));

    SetColours(7, 0);
    WriteAt(1, 31, "   Loading tables.  ");
    Identification id = UnpackIdentification(parsed.image.identification.data(), parsed.identificationSize);
    StoreIdentification(id);
    if (parsed.identificationSize == static_cast<size_t>(kIdentificationLength)) {
        budget.identification.assign(parsed.image.identification.begin(), parsed.image.identification.end());
    }

    if (StoredStateActive(budget.state) || !parsed.image.items.empty()) {
        DrawFrame(4, 33, 7, 48);
        int counts[2] = {0, 0};
        for (const ItemRecord& record : parsed.image.items) {
            const int kind = record.kindLetter == 'R' ? RECUR : TERM;
            WriteAt(5, 39, kind == RECUR ? "RECUR" : "TERM ");
            if (LoadItem(kind, ItemOfRecord(record))) ++counts[kind];
            WriteAt(6, 39, FormatText("###", {static_cast<double>(counts[kind])}));
        }
        SetColours(0, 0);
        DrawFrame(4, 33, 7, 48);
        SetColours(7, 0);
    }
    EndItemLoad();
    // A file is only ever written with state 3 or 7; any other value in a header is
    // read as the one its items call for, so that a damaged header cannot turn the
    // budget into a new one (whose save would drop the items) or into none at all.
    budget.state = budget.itemCount > 0 ? kStateSavedWithItems : kStateSavedEmpty;

    ShowDamageNotice(fileName, parsed, unreadable);
    SetColours(7, 0);
    WriteAt(1, 31, std::string(20, ' '));
}

void ResetBudget() {
    if (StateNeedsSaveOnLeaving(budget.state)) SaveBudget();
    CloseBudget();
    ClearIdentification(identification.working);
    SetLoadedFileName("");
    SetColours(7, 0);
}

bool SaveBudget() {
    bool done = true;
    const int16_t state = budget.state;
    if (StateIsNew(state)) {
        done = SaveNewBudget();
    } else if (StateChangedSinceFiled(state)) {
        done = SaveChangedBudget();
    }
    budget.state = WithoutSaveRequest(budget.state);
    return done;
}

}  // namespace zb
