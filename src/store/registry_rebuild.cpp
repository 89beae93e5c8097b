#include "store/registry_rebuild.h"

#include <algorithm>
#include <cstdint>

#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

const std::string kBudgetSuffix = ".BGT";

// A file the program wrote for the budget of that name: its header says so.
bool NamesItself(const std::string& path, const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != kFileOk || bytes.size() < kBudgetHeaderBytes) return false;
    const BudgetFileHeader header = UnpackHeader(bytes.data(), bytes.size());
    return header.versionTag == kVersionTag && TrimRight(header.fileName) == fileName;
}

}  // namespace

std::vector<std::string> BudgetNamesOnDisk(const std::string& folder) {
    std::vector<std::string> names;
    std::vector<std::string> entries;
    if (ListDirectory(folder.empty() ? "." : folder, entries) != kFileOk) return names;
    for (const std::string& entry : entries) {
        if (!entry.ends_with(kBudgetSuffix)) continue;
        const std::string name = entry.substr(0, entry.size() - kBudgetSuffix.size());
        if (name.empty() || name.size() > kRegistryNameBytes || !BudgetNameIsSafe(name)) continue;
        if (name != TrimRight(name) || name.find(' ') != std::string::npos) continue;
        const std::string path = folder + entry;
        if (IsRegularFile(path) && NamesItself(path, entry)) names.push_back(name);
    }
    return names;
}

bool HoldsUsersBudget(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return !IsSampleName(name); });
}

int RebuildRegistry(StorageAnswers& answers) {
    const std::vector<std::string> names = BudgetNamesOnDisk(TrimRight(run.budgetDirectory));
    if (names.empty()) return 0;
    for (int code; (code = WriteNewRegistry(RegistryPath(), names)) != kFileOk;) {
        if (!answers.TryAgain({FileProblem::Work::Write, RegistryPath(), "", code})) return -1;
    }
    BackupRegistry(answers);
    return static_cast<int>(names.size());
}

}  // namespace zb
