#include "store/pay_schedule_file.h"

#include <algorithm>
#include <vector>

#include "platform/system/files.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kSuffix = ".PAY";
constexpr size_t kLongestFile = 64;  // the longest schedule text is 22 bytes

int RemoveIfThere(const std::string& path) {
    if (EntryExists(path) != kFileOk) return kFileOk;
    return RemoveFile(path);
}

// `path`'s file copied over `destination`, or `destination` removed when there is none.
int Mirror(const std::string& path, const std::string& destination) {
    if (EntryExists(path) != kFileOk) return RemoveIfThere(destination);
    return CopyFileKeepingTime(path, destination);
}

}  // namespace

std::string PayScheduleFilePath(std::string_view budgetName) {
    return Path(run.budgetDirectory, TrimRight(std::string(budgetName)) + std::string(kSuffix));
}

std::string PayScheduleBackupPath(std::string_view budgetName) {
    return Path(run.backupDirectory, TrimRight(std::string(budgetName)) + std::string(kSuffix));
}

bool ReadPaySchedule(std::string_view budgetName, PaySchedule& schedule, std::string& problem) {
    schedule = PaySchedule{};
    const std::string path = PayScheduleFilePath(budgetName);
    if (EntryExists(path) != kFileOk) return true;
    std::vector<uint8_t> bytes;
    if (int code = ReadWholeFile(path, bytes); code != kFileOk) {
        problem = "cannot read " + path + ": " + ResultText(code) + "; paydays taken as weekly";
        return false;
    }
    std::string text(bytes.begin(), bytes.begin() + static_cast<long>(std::min(bytes.size(), kLongestFile)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    PaySchedule read;
    std::string why;
    if (bytes.size() > kLongestFile || !ParsePaySchedule(text, read, why)) {
        problem = path + " holds no pay schedule; paydays taken as weekly";
        return false;
    }
    schedule = read;
    return true;
}

int StorePaySchedule(std::string_view budgetName, const PaySchedule& schedule) {
    const std::string path = PayScheduleFilePath(budgetName);
    if (schedule.kind == PayKind::Weekly) return RemoveIfThere(path);
    const std::string text = PayScheduleText(schedule) + "\n";
    return ReplaceFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

int BackUpPaySchedule(std::string_view budgetName) {
    return Mirror(PayScheduleFilePath(budgetName), PayScheduleBackupPath(budgetName));
}

int CopyPaySchedule(std::string_view from, std::string_view to) {
    if (int code = Mirror(PayScheduleFilePath(from), PayScheduleFilePath(to)); code != kFileOk) return code;
    return Mirror(PayScheduleBackupPath(from), PayScheduleBackupPath(to));
}

int MovePaySchedule(std::string_view from, std::string_view to) {
    if (int code = CopyPaySchedule(from, to); code != kFileOk) return code;
    return ForgetPaySchedule(from);
}

int ForgetPaySchedule(std::string_view budgetName) {
    const int file = RemoveIfThere(PayScheduleFilePath(budgetName));
    const int backup = RemoveIfThere(PayScheduleBackupPath(budgetName));
    return file != kFileOk ? file : backup;
}

}  // namespace zb
