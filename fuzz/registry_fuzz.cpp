// A registry of any bytes: its header, its entries and the file list; a name appended
// and removed again (with the backups those changes make); the settings written; and
// the registry restored from its backup after it went missing.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "filing/registry_screens.h"
#include "filing/screen_answers.h"
#include "store/registry.h"
#include "support/headless.h"
#include "util/bytes.h"
#include "util/run_state.h"

using namespace zb;
using zb::fuzz::Require;
using zb::fuzz::RunWithKeys;

namespace {

constexpr size_t kHeader = kRegistryHeaderBytes, kName = kRegistryNameBytes;
const std::string kAdded = "FUZZNEW1";

int Count(const std::vector<uint8_t>& b) { return GetInt16(b.data(), b.size(), kCountOffset) & 0xFFFF; }
int Held(const std::vector<uint8_t>& b) { return b.size() <= kHeader ? 0 : static_cast<int>((b.size() - kHeader) / kName); }
int Listed(const std::vector<uint8_t>& b) { return std::min(Count(b), Held(b)); }
std::string NameAt(const std::vector<uint8_t>& b, int i) {
    return std::string(b.begin() + kHeader + i * kName, b.begin() + kHeader + (i + 1) * kName);
}


// The list with the new name after the names in use, the count raised to match, and
// every other byte kept.
std::vector<uint8_t> Appended(std::vector<uint8_t> bytes) {
    if (bytes.size() < kHeader) bytes.resize(kHeader, 0);
    const int listed = Listed(bytes);
    bytes.insert(bytes.begin() + kHeader + listed * kName, kAdded.begin(), kAdded.end());
    PutInt16(bytes, kCountOffset, static_cast<int16_t>(listed + 1));
    return bytes;
}

// The list without its first entry of that name, the count lowered by one.
std::vector<uint8_t> Removed(std::vector<uint8_t> bytes, const std::string& name) {
    const int listed = Listed(bytes);
    for (int i = 0; i < listed; ++i) {
        if (NameAt(bytes, i) == name) {
            bytes.erase(bytes.begin() + kHeader + i * kName, bytes.begin() + kHeader + (i + 1) * kName);
            PutInt16(bytes, kCountOffset, static_cast<int16_t>(Count(bytes) - 1));
            break;
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    test::Headless h;
    platform.onKeyWait = nullptr;  // no page kept at each key wait: the checks read the files
    const std::vector<uint8_t> input(data, data + size);
    h.WriteBytes("REGISTRY.BGT", input);
    h.WriteBytes("REGISTRY.BAK", input);

    bool read = false;
    RunWithKeys(h, {}, [&] { read = ReadRegistryHeader(OnScreen()); });
    Require(read, "a registry that exists could not be read");
    Require(registry.registryCount == Count(input), "the count read is not the count stored");
    std::vector<std::string> names;
    RunWithKeys(h, {}, [&] { names = ReadRegistryEntries(OnScreen()); });
    Require(static_cast<int>(names.size()) == Listed(input) && registry.fileCount == Listed(input),
            "the file list is not the names the file holds");
    for (int i = 0; i < Listed(input); ++i) Require(names[i] == NameAt(input, i), "a listed name was misread");
    if (Listed(input) >= 65535) return 0;  // full: nothing can be appended

    const std::vector<uint8_t> withName = Appended(input);
    bool appended = false;
    RunWithKeys(h, {"i", "i"}, [&] { appended = AppendRegistryEntry(kAdded, OnScreen()); });
    Require(appended, "the name was not appended");
    Require(h.ReadBytes("REGISTRY.BGT") == withName, "the appended registry is not the old one plus the name");
    Require(h.ReadBytes("REGISTRY.BAK") == withName, "the backup does not follow the appended registry");
    Require(registry.fileCount == Listed(input) + 1, "the file count did not grow by one");

    bool removed = false;
    RunWithKeys(h, {"x", "i", "i"}, [&] { removed = RemoveFromRegistry(kAdded); });
    Require(removed, "the appended name could not be removed");
    const std::vector<uint8_t> withoutName = Removed(withName, kAdded);
    Require(h.ReadBytes("REGISTRY.BGT") == withoutName, "the removal changed more than the name");
    Require(h.ReadBytes("REGISTRY.BAK") == withoutName, "the backup does not follow the removal");

    RunWithKeys(h, {"i", "i"}, [&] { WriteRegistrySettings(true, true, OnScreen()); });
    std::vector<uint8_t> settings = h.ReadBytes("REGISTRY.BGT");
    Require(settings.size() == withoutName.size(), "writing the settings changed the length");
    for (size_t i = 0; i < settings.size(); ++i) {
        if (i != kSettingsByteOffset && i != kDisplayByteOffset) {
            Require(settings[i] == withoutName[i], "writing the settings changed a byte not its own");
        }
    }
    Require(settings[kSettingsByteOffset] >= 128 && settings[kDisplayByteOffset] >= 128,
            "a settings byte was written below 128");

    std::filesystem::remove(h.File("REGISTRY.BGT"));
    bool restored = false;
    RunWithKeys(h, {"y", "i", "i"}, [&] { restored = RecoverRegistry(); });
    Require(restored, "the backup was not offered");
    Require(h.ReadBytes("REGISTRY.BGT") == h.ReadBytes("REGISTRY.BAK"), "the restored registry is not its backup");
    return 0;
}
