// The whole program, headless, on a data directory made from the input: a registry
// (and its backup), the budget its first name points at, a help file, and a few hundred
// keys. Whatever the keys do, every budget file the program writes is whole.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "main/program.h"
#include "platform/platform.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "support/headless.h"
#include "support/monkey_keys.h"
#include "util/text.h"

using namespace zb;
using zb::fuzz::Require;

namespace {

constexpr size_t kMostKeys = 400;
constexpr int kMostRuns = 8;

// The input in pieces: three 16-bit lengths, the registry, the budget and the help file
// (each absent when its length is 0), then one key a byte.
struct Pieces {
    std::vector<uint8_t> registry, budget, help;
    std::vector<uint8_t> keys;
};

Pieces Split(const uint8_t* data, size_t size) {
    Pieces parts;
    size_t at = 0;
    auto length = [&] {
        size_t n = at + 1 < size ? data[at] | (data[at + 1] << 8) : 0;
        at += 2;
        return n;
    };
    const size_t lengths[3] = {length(), length(), length()};
    at = std::min(at, size);
    std::vector<uint8_t>* blobs[3] = {&parts.registry, &parts.budget, &parts.help};
    for (int i = 0; i < 3; ++i) {
        const size_t n = std::min(lengths[i], size - at);
        blobs[i]->assign(data + at, data + at + n);
        at += n;
    }
    parts.keys.assign(data + at, data + std::min(size, at + kMostKeys));
    return parts;
}

std::string BudgetName(const std::vector<uint8_t>& registry) {
    if (registry.size() < kRegistryHeaderBytes + kRegistryNameBytes) return "FUZZ";
    std::string name = TrimRight(std::string(registry.begin() + kRegistryHeaderBytes,
                                             registry.begin() + kRegistryHeaderBytes + kRegistryNameBytes));
    return BudgetNameIsSafe(name) ? name : "FUZZ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 128 * 1024) return -1;
    const Pieces parts = Split(data, size);
    test::Headless h;
    platform.onKeyWait = nullptr;  // no page kept at each key wait: the checks read the files
    const std::string budgetPath = "BUDGETS/" + BudgetName(parts.registry) + ".BGT";
    if (!parts.registry.empty()) {
        h.WriteBytes("REGISTRY.BGT", parts.registry);
        h.WriteBytes("BACKUP/REGISTRY.BAK", parts.registry);
    }
    if (!parts.budget.empty()) h.WriteBytes(budgetPath, parts.budget);
    if (!parts.help.empty()) h.WriteBytes("PROGRAM/VELHELP.TXT", parts.help);
    std::filesystem::create_directories(h.File("BUDGETS"));
    std::filesystem::create_directories(h.File("BACKUP"));

    for (uint8_t byte : parts.keys) h.Keys({test::MonkeyKeyOf(byte)});
    const std::string end(1, kFieldEnd);
    const std::string tail = end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
    // The program may end (quit, or a way out at once); it starts again while keys remain.
    for (int runs = 0; runs < kMostRuns && !platform.script.empty(); ++runs) {
        if (h.Run([&] { ProgramEntry(tail); }) == test::RunEnd::ScriptEnded) break;
        test::ResetModuleStates();
    }

    for (const auto& entry : std::filesystem::directory_iterator(h.File("BUDGETS"))) {
        const std::vector<uint8_t> bytes = h.ReadBytes("BUDGETS/" + entry.path().filename().string());
        if ("BUDGETS/" + entry.path().filename().string() == budgetPath && bytes == parts.budget) continue;
        if (entry.path().extension() != ".BGT") continue;
        Require(bytes.size() >= static_cast<size_t>(kFirstItemOffset) &&
                    (bytes.size() - kFirstItemOffset) % kItemRecordBytes == 0,
                "a budget file the program wrote is not whole: " + entry.path().filename().string());
    }
    return 0;
}
