#include "store/registry.h"

#include <algorithm>

#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/budget_file.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

Registry registry;

namespace {

constexpr int kMaxCount = 65535;

int CountIn(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kRegistryHeaderBytes) {
        // A short header is read as far as it goes, the rest as 0.
        int low = bytes.size() > kCountOffset ? bytes[kCountOffset] : 0;
        int high = bytes.size() > kCountOffset + 1 ? bytes[kCountOffset + 1] : 0;
        return low | (high << 8);
    }
    return bytes[kCountOffset] | (bytes[kCountOffset + 1] << 8);
}

void SetCount(std::vector<uint8_t>& bytes, int count) {
    bytes[kCountOffset] = static_cast<uint8_t>(count & 0xFF);
    bytes[kCountOffset + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
}

// Whole names the file holds after its header.
int NamesHeld(const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= kRegistryHeaderBytes) return 0;
    return static_cast<int>((bytes.size() - kRegistryHeaderBytes) / kRegistryNameBytes);
}

// The names in use: N as stored, but never more than the file holds.
int NamesListed(const std::vector<uint8_t>& bytes) { return std::min(CountIn(bytes), NamesHeld(bytes)); }

void PadHeader(std::vector<uint8_t>& bytes) {
    if (bytes.size() < kRegistryHeaderBytes) bytes.resize(kRegistryHeaderBytes, 0);
}

void KeepHeader(const std::vector<uint8_t>& bytes) {
    registry.header.fill(0);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kRegistryHeaderBytes), registry.header.begin());
}

std::string EightCharacters(std::string_view name) {
    std::string text(name.substr(0, kRegistryNameBytes));
    text.resize(kRegistryNameBytes, ' ');
    return text;
}

std::vector<std::string> NamesIn(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> names;
    for (int i = 0; i < NamesListed(bytes); ++i) {
        const auto start = bytes.begin() + kRegistryHeaderBytes + i * kRegistryNameBytes;
        names.emplace_back(start, start + kRegistryNameBytes);
    }
    return names;
}

// What the registry holds after this run read or wrote it.
void NoteRegistry(const std::vector<uint8_t>& bytes) {
    registry.known = SignatureOfBytes(bytes, 0);
    registry.knownNames = NamesIn(bytes);
}

// Written elsewhere since this run last saw it: the names this run knew that it no
// longer lists go back after its names, each only when its budget file is there (a
// budget deleted elsewhere has lost its file too). The number put back.
int ListKnownNamesAgain(std::vector<uint8_t>& bytes) {
    if (!registry.known.present || SameContents(SignatureOfBytes(bytes, 0), registry.known)) return 0;
    PadHeader(bytes);
    const std::vector<std::string> listed = NamesIn(bytes);
    int count = static_cast<int>(listed.size());
    int added = 0;
    for (const std::string& name : registry.knownNames) {
        if (std::find(listed.begin(), listed.end(), name) != listed.end() || count >= kMaxCount) continue;
        if (!BudgetNameIsSafe(TrimRight(name)) || !IsRegularFile(BudgetFilePath(TrimRight(name) + ".BGT"))) continue;
        bytes.insert(bytes.begin() + kRegistryHeaderBytes + count * kRegistryNameBytes, name.begin(), name.end());
        ++count;
        ++added;
    }
    if (added > 0) SetCount(bytes, count);
    return added;
}

// Reads the registry for this run: a list changed elsewhere gets back the names it
// dropped (stored at once, with its backup), and what it holds is noted.
int ReadRegistryFile(std::vector<uint8_t>& bytes, StorageAnswers& answers) {
    const int code = ReadWholeFile(RegistryPath(), bytes);
    if (code != kFileOk) return code;
    if (const int added = ListKnownNamesAgain(bytes); added > 0 && ReplaceFile(RegistryPath(), bytes) == kFileOk) {
        registry.mergedNames += added;
        CopyFileKeepingTime(RegistryPath(), RegistryBackupPath());
        answers.ListedAgain(added);
    }
    NoteRegistry(bytes);
    return kFileOk;
}

// Reads the registry, asking whether to try again while it cannot be read. False when
// the answer was to give up.
bool ReadWithRetry(std::vector<uint8_t>& bytes, StorageAnswers& answers) {
    for (;;) {
        const int code = ReadRegistryFile(bytes, answers);
        if (code == kFileOk) return true;
        if (!answers.TryAgain({FileProblem::Work::Access, RegistryPath(), "", code})) return false;
    }
}

bool ReplaceWithRetry(const std::vector<uint8_t>& bytes, StorageAnswers& answers) {
    for (;;) {
        const int code = ReplaceFile(RegistryPath(), bytes);
        if (code == kFileOk) {
            NoteRegistry(bytes);
            return true;
        }
        if (!answers.TryAgain({FileProblem::Work::Access, RegistryPath(), "", code})) return false;
    }
}

}  // namespace

std::string RegistryPath() { return Path(run.registryDirectory, "REGISTRY.BGT"); }
std::string RegistryBackupPath() { return Path(run.backupDirectory, "REGISTRY.BAK"); }

// The three on/off settings are taken only from their set bits: a set bit 6 turns the
// first display off, a set bit 5 the chirp on, a set bit 4 screen graphics on. A clear
// bit leaves the setting as it stands, so a change made during the run that could not
// be stored stays in force when a later start-up pass reads the registry again.
void DecodeSettingsByte(uint8_t value) {
    if (value < 128) value = 149;
    if ((value & 64) != 0) configuration.firstDisplay = false;
    if ((value & 32) != 0) configuration.alertChirp = true;
    if ((value & 16) != 0) configuration.screenGraphics = true;
    configuration.cursorStartLine = value & 15;
}

void StartWithSettingsOff() {
    configuration.firstDisplay = true;
    configuration.alertChirp = false;
    configuration.screenGraphics = false;
}

void DecodeDisplayByte(uint8_t value) {
    for (int bit = 0; bit < 4; ++bit) {
        configuration.printerSelections[static_cast<size_t>(bit)] = ((value >> bit) & 1) + 1;
    }
    // A user who asked for no colour gets the monochrome look; the stored byte is kept.
    configuration.fieldBackground = platform.noColour ? 0 : (value >> 4) & 7;
    ApplyDisplayMode();
}

uint8_t ComposeSettingsByte() {
    int value = 128 + (configuration.firstDisplay ? 0 : 64) + (configuration.alertChirp ? 32 : 0) +
                (configuration.screenGraphics ? 16 : 0) + (configuration.cursorStartLine & 15);
    return static_cast<uint8_t>(value);
}

uint8_t ComposeDisplayByte(uint8_t stored) {
    int value;
    if (registry.pendingPrinterValue >= 16) {
        int bits = (registry.pendingPrinterValue - 16) & 15;
        value = 128 + (stored & 0x70) + bits;
        registry.pendingPrinterValue = bits;
        for (int bit = 0; bit < 4; ++bit) {
            configuration.printerSelections[static_cast<size_t>(bit)] = ((bits >> bit) & 1) + 1;
        }
    } else {
        value = 128 + 16 * (configuration.fieldBackground & 7) + (stored & 15);
        registry.pendingPrinterValue = stored & 15;
    }
    return static_cast<uint8_t>(value);
}

bool ReadRegistryHeader(StorageAnswers& answers) {
    std::vector<uint8_t> bytes;
    if (ReadRegistryFile(bytes, answers) != kFileOk) return false;
    KeepHeader(bytes);
    registry.registryCount = CountIn(bytes);
    registry.fileCount = registry.registryCount;
    DecodeSettingsByte(registry.header[kSettingsByteOffset]);
    DecodeDisplayByte(registry.header[kDisplayByteOffset]);
    return true;
}

std::vector<std::string> ReadRegistryEntries(StorageAnswers& answers) {
    std::vector<std::string> names;
    std::vector<uint8_t> bytes;
    const int merged = registry.mergedNames;
    if (ReadRegistryFile(bytes, answers) != kFileOk) return names;
    registry.fileCount += registry.mergedNames - merged;  // names listed again are listed here too
    int count = std::min(std::max(registry.fileCount, 0), NamesHeld(bytes));
    for (int i = 0; i < count; ++i) {
        auto start = bytes.begin() + kRegistryHeaderBytes + i * kRegistryNameBytes;
        names.emplace_back(start, start + kRegistryNameBytes);
    }
    registry.fileCount = count;
    return names;
}

std::vector<std::string> RegistryNamesIn(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> names;
    for (const std::string& name : NamesIn(bytes)) names.push_back(TrimRight(name));
    return names;
}

bool ListedNames(std::vector<std::string>& names) {
    names.clear();
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(RegistryPath(), bytes) != kFileOk) return false;
    names = RegistryNamesIn(bytes);
    return true;
}

bool AppendRegistryEntry(std::string_view name, StorageAnswers& answers) {
    std::vector<uint8_t> bytes;
    if (!ReadWithRetry(bytes, answers)) return false;
    PadHeader(bytes);
    // The new name goes right after the names in use, so it is always one of them.
    int listed = NamesListed(bytes);
    if (listed >= kMaxCount) return false;
    std::string entry = EightCharacters(name);
    bytes.insert(bytes.begin() + kRegistryHeaderBytes + listed * kRegistryNameBytes, entry.begin(),
                 entry.end());
    SetCount(bytes, listed + 1);
    if (!ReplaceWithRetry(bytes, answers)) return false;
    KeepHeader(bytes);
    registry.registryCount = listed + 1;
    registry.fileCount = listed + 1;
    BackupRegistry(answers);
    return true;
}

bool AppendUnlistedEntries(const std::vector<std::string>& names, StorageAnswers& answers) {
    std::vector<uint8_t> bytes;
    if (ReadRegistryFile(bytes, answers) != kFileOk) return false;
    PadHeader(bytes);
    const std::vector<std::string> listed = NamesIn(bytes);
    int count = static_cast<int>(listed.size());
    for (const std::string& name : names) {
        const std::string entry = EightCharacters(name);
        if (std::find(listed.begin(), listed.end(), entry) != listed.end() || count >= kMaxCount) continue;
        bytes.insert(bytes.begin() + kRegistryHeaderBytes + count * kRegistryNameBytes, entry.begin(), entry.end());
        ++count;
    }
    if (count == static_cast<int>(listed.size())) return true;
    SetCount(bytes, count);
    if (ReplaceFile(RegistryPath(), bytes) != kFileOk) return false;
    NoteRegistry(bytes);
    KeepHeader(bytes);
    registry.registryCount = count;
    registry.fileCount = count;
    return CopyFileKeepingTime(RegistryPath(), RegistryBackupPath()) == kFileOk;
}

RegistryChange RemoveRegistryEntry(std::string_view name, StorageAnswers& answers) {
    std::vector<uint8_t> current;
    ReadRegistryFile(current, answers);  // the backup made next holds any name listed again
    if (!BackupRegistry(answers)) return RegistryChange::NotChanged;
    std::vector<uint8_t> backup;
    int found = -1;
    if (ReadWholeFile(RegistryBackupPath(), backup) == kFileOk) {
        std::string wanted = EightCharacters(name);
        int listed = NamesListed(backup);
        for (int i = 0; i < listed && found < 0; ++i) {
            auto start = backup.begin() + kRegistryHeaderBytes + i * kRegistryNameBytes;
            if (std::equal(start, start + kRegistryNameBytes, wanted.begin())) found = i;
        }
    }
    if (found < 0) return RegistryChange::NotListed;
    std::vector<uint8_t> bytes = backup;
    auto start = bytes.begin() + kRegistryHeaderBytes + found * kRegistryNameBytes;
    bytes.erase(start, start + kRegistryNameBytes);
    SetCount(bytes, CountIn(backup) - 1);
    if (!ReplaceWithRetry(bytes, answers)) return RegistryChange::NotChanged;
    KeepHeader(bytes);
    registry.registryCount = CountIn(bytes);
    return BackupRegistry(answers) ? RegistryChange::Changed : RegistryChange::ChangedWithoutBackup;
}

RegistryChange RenameRegistryEntry(std::string_view from, std::string_view to, StorageAnswers& answers) {
    std::vector<uint8_t> bytes;
    if (!ReadWithRetry(bytes, answers)) return RegistryChange::NotChanged;
    const std::string wanted = EightCharacters(from);
    const std::string entry = EightCharacters(to);
    const int listed = NamesListed(bytes);
    for (int i = 0; i < listed; ++i) {
        auto start = bytes.begin() + kRegistryHeaderBytes + i * kRegistryNameBytes;
        if (!std::equal(start, start + kRegistryNameBytes, wanted.begin())) continue;
        std::copy(entry.begin(), entry.end(), start);
        if (!ReplaceWithRetry(bytes, answers)) return RegistryChange::NotChanged;
        KeepHeader(bytes);
        return BackupRegistry(answers) ? RegistryChange::Changed : RegistryChange::ChangedWithoutBackup;
    }
    return RegistryChange::NotListed;
}

bool WriteRegistrySettings(bool settingsByte, bool displayByte, StorageAnswers& answers) {
    const std::string path = RegistryPath();
    std::vector<uint8_t> bytes;
    const int pending = registry.pendingPrinterValue;
    const auto selections = configuration.printerSelections;
    int code = FileExists(path);
    if (code == kFileOk) code = ReadRegistryFile(bytes, answers);
    if (code == kFileOk) {
        PadHeader(bytes);
        if (settingsByte) bytes[kSettingsByteOffset] = ComposeSettingsByte();
        if (displayByte) bytes[kDisplayByteOffset] = ComposeDisplayByte(bytes[kDisplayByteOffset]);
        code = ReplaceFile(path, bytes);
        if (code == kFileOk) NoteRegistry(bytes);
    }
    if (code != kFileOk) {
        // Nothing was stored: the settings stay in effect for this run only, and a
        // printer change stays pending for the next attempt.
        registry.pendingPrinterValue = pending;
        configuration.printerSelections = selections;
        return !answers.TryAgain({FileProblem::Work::Access, path, "", code});
    }
    KeepHeader(bytes);
    return true;
}

void StoreRegistrySettings(bool settingsByte, bool displayByte, StorageAnswers& answers) {
    while (!WriteRegistrySettings(settingsByte, displayByte, answers)) {
    }
}

bool BackupRegistry(StorageAnswers& answers) {
    return CopyAsking(RegistryPath(), RegistryBackupPath(), answers);
}

int ReadRegistryByte(int offset, uint8_t& value) {
    value = 0;
    std::vector<uint8_t> bytes;
    int code = ReadWholeFile(RegistryPath(), bytes);
    if (code != kFileOk) return code;
    if (offset >= 0 && static_cast<size_t>(offset) < bytes.size()) value = bytes[static_cast<size_t>(offset)];
    return kFileOk;
}

int WriteRegistryByte(int offset, uint8_t value, StorageAnswers& answers) {
    if (offset < 0 || offset >= kRegistryHeaderBytes) return kAccessDenied;
    std::vector<uint8_t> bytes;
    int code = ReadRegistryFile(bytes, answers);
    if (code != kFileOk) return code;
    PadHeader(bytes);
    bytes[static_cast<size_t>(offset)] = value;
    code = ReplaceFile(RegistryPath(), bytes);
    if (code == kFileOk) {
        KeepHeader(bytes);
        NoteRegistry(bytes);
    }
    return code;
}

bool BudgetNameIsReserved(std::string_view name) {
    const std::string stem = UpperCase(TrimRight(name));
    for (const std::string& own : {std::string("REGISTRY.BGT"), std::string("REGISTRY.BAK")}) {
        if (stem + ".BGT" == own || stem + ".BAK" == own) return true;
    }
    return false;
}

bool BudgetNameIsSafe(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos || BudgetNameIsReserved(name)) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<uint8_t>(c);
        return byte < 32 || c == '/' || c == '\\';
    });
}

std::vector<uint8_t> NewRegistryBytes(const std::vector<std::string>& names, uint8_t displayByte) {
    std::vector<uint8_t> bytes(kRegistryHeaderBytes, 0);
    bytes[kSettingsByteOffset] = 0;  // below 128: read as the defaults
    bytes[kDisplayByteOffset] = displayByte;
    int count = static_cast<int>(std::min<size_t>(names.size(), kMaxCount));
    SetCount(bytes, count);
    for (int i = 0; i < count; ++i) {
        std::string entry = EightCharacters(names[static_cast<size_t>(i)]);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

int WriteNewRegistry(const std::string& path, const std::vector<std::string>& names, uint8_t displayByte) {
    return ReplaceFile(path, NewRegistryBytes(names, displayByte));
}

}  // namespace zb
