// The registry file REGISTRY.BGT: the list of budget files the program knows and the
// program configuration (settings byte at offset 3, display-and-printer byte at
// offset 11). Layout: a 17-byte header whose bytes 12-13 hold the count N
// (little-endian), then N names of 8 bytes. Bytes the program does not interpret are
// kept as read. Its backup REGISTRY.BAK is refreshed after every change of the list.
// Every change replaces the file atomically.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/files.h"
#include "store/storage_answers.h"

namespace zb {

constexpr int kRegistryHeaderBytes = 17;
constexpr int kRegistryNameBytes = 8;
constexpr int kSettingsByteOffset = 3;
constexpr int kDisplayByteOffset = 11;
constexpr int kCountOffset = 12;

struct Registry {
    std::array<uint8_t, kRegistryHeaderBytes> header{};  // as last read
    int registryCount = 0;  // N as read
    int fileCount = 0;      // working count kept up to date by selection, creation, deletion
    // The printer configuration's pending value: 16 + selection bits while a new printer
    // selection waits to be stored, else the bare selection bits.
    int pendingPrinterValue = 0;
    // The registry as this run last read or wrote it. When the file holds something else
    // at the next read, someone else wrote it (a sync client, another machine on a shared
    // folder): the names it dropped that this run knew are listed again when their
    // budget files are there, so neither side's budgets go missing from the list.
    FileSignature known;
    std::vector<std::string> knownNames;
    int mergedNames = 0;  // names listed again this run
};

extern Registry registry;

std::string RegistryPath();        // registryDirectory + "REGISTRY.BGT"
std::string RegistryBackupPath();  // backupDirectory + "REGISTRY.BAK"

// Byte rules, usable on their own.
// Into configuration (below 128 read as 149): the cursor line always; first display,
// chirp and screen graphics only where their bit is set (a clear bit keeps the setting).
void DecodeSettingsByte(uint8_t value);
// The three on/off settings as the program starts, before any registry is read:
// first display on, chirp off, screen graphics off.
void StartWithSettingsOff();
void DecodeDisplayByte(uint8_t value);   // fieldBackground (+ ApplyDisplayMode), printers
uint8_t ComposeSettingsByte();           // from the current configuration
// The display-and-printer byte to write over `stored`; consumes a pending printer change.
uint8_t ComposeDisplayByte(uint8_t stored);

// Every function given `answers` tells them of the names a registry written elsewhere
// got back, and asks them whether to try again failed work it retries.

// Reads the header (a short file is read as far as it goes, the rest as 0), sets
// registryCount and fileCount and decodes the configuration. False when the file
// could not be read.
bool ReadRegistryHeader(StorageAnswers& answers);
// The names listed, at most fileCount and at most as many as the file holds;
// fileCount is lowered to the number actually read.
std::vector<std::string> ReadRegistryEntries(StorageAnswers& answers);
// The names the registry file lists (trailing blanks removed), read without changing the
// configuration or the counts in memory. False when the file cannot be read.
bool ListedNames(std::vector<std::string>& names);
// Appends an eight-character name (cut or blank-padded), updates the count and
// backs the registry up. False when the registry could not be changed.
bool AppendRegistryEntry(std::string_view name, StorageAnswers& answers);
// The names a registry file's bytes list (trailing blanks removed), as ListedNames reads them.
std::vector<std::string> RegistryNamesIn(const std::vector<uint8_t>& bytes);
// Appends the names the registry does not list yet, in one atomic write with its backup,
// never asking to try again (a start-up step and the subcommands use it before anything
// else is asked). False when the registry could not be read or written.
bool AppendUnlistedEntries(const std::vector<std::string>& names, StorageAnswers& answers);
// What a change of one entry came to.
enum class RegistryChange {
    Changed,               // and backed up
    ChangedWithoutBackup,  // the backup after the change could not be made: it holds the list before
    NotListed,             // no entry is the name: nothing changed
    NotChanged,            // the registry could not be read, backed up or written: nothing changed
};
inline bool Changed(RegistryChange change) {
    return change == RegistryChange::Changed || change == RegistryChange::ChangedWithoutBackup;
}
// Removes the first entry equal to the eight-character name, after backing the registry
// up. The caller then lowers fileCount.
RegistryChange RemoveRegistryEntry(std::string_view name, StorageAnswers& answers);
// Puts the eight-character name `to` in place of the first entry equal to `from`, the
// list's order kept, and backs the registry up.
RegistryChange RenameRegistryEntry(std::string_view from, std::string_view to, StorageAnswers& answers);
// Writes the chosen configuration bytes. False only when the registry could not be
// changed and the answer was to try again: the caller then tries again. After any
// failure the settings stay in effect for this run only.
bool WriteRegistrySettings(bool settingsByte, bool displayByte, StorageAnswers& answers);
// Writes them again for as long as the answer is to try again.
void StoreRegistrySettings(bool settingsByte, bool displayByte, StorageAnswers& answers);
// Copies the registry to its backup; false when that failed and was given up.
bool BackupRegistry(StorageAnswers& answers);

// One byte of the registry, read or changed in place (atomically) for callers that
// own a byte of their own (the printer selection). Codes of platform/system/files.h.
int ReadRegistryByte(int offset, uint8_t& value);
int WriteRegistryByte(int offset, uint8_t value, StorageAnswers& answers);

// A registry name may be used to build a file path only when this is true: no path
// separator, no "..", no byte below 32. Unsafe names are listed but never opened.
// Also false for a reserved name.
bool BudgetNameIsSafe(std::string_view name);
// True when a budget of that name (any case, trailing blanks aside) would have a file or
// a backup named as one of the program's own (REGISTRY.BGT, REGISTRY.BAK): opening it
// would overwrite the registry's backup. Such a name is no budget name.
bool BudgetNameIsReserved(std::string_view name);
// The display-and-printer byte of a new registry: colour, with input fields in blue on
// white (a field background of 1 would draw them blue on blue, unreadable), and the
// first choice of every printer parameter.
constexpr uint8_t kNewRegistryDisplayByte = 0xF0;

// A brand-new registry for the data-directory templates: settings byte below 128
// (read as the defaults), the given display-and-printer byte and names.
std::vector<uint8_t> NewRegistryBytes(const std::vector<std::string>& names,
                                      uint8_t displayByte = kNewRegistryDisplayByte);
int WriteNewRegistry(const std::string& path, const std::vector<std::string>& names,
                     uint8_t displayByte = kNewRegistryDisplayByte);

}  // namespace zb
