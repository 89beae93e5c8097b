#include "platform/system/prints_folder.h"

#include <cstdio>

#include "platform/system/files.h"
#include "platform/platform.h"

namespace zb {

namespace {

// Why PRINTS cannot take a print, in words that name it.
std::string FolderProblem(int code) {
    const std::string folder = kPrintFolder;
    if (code == kPathNotFound && IsSymbolicLink(folder)) {
        return folder + " is a link, not a folder of the data directory: nothing was written";
    }
    if (code == kPathNotFound && EntryExists(folder) == kFileOk) {
        return folder + " is not a folder: nothing was written";
    }
    return "Unable to make the folder " + folder + ": " + ResultText(code);
}

// NAME-YYYYMMDD-HHMM.EXTENSION, or with -2, -3, ... when the folder has that name.
std::string FreeName(const FolderHandle& folder, std::string_view safeName, std::string_view extension) {
    const CalendarDate date = SystemDate();
    const long minutes = static_cast<long>(SecondsSinceMidnight() / 60);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02ld%02ld", date.year, date.month, date.day,
                  minutes / 60 % 24, minutes % 60);
    const std::string stem = std::string(safeName) + stamp;
    const std::string dotExtension = "." + std::string(extension);
    std::string name = stem + dotExtension;
    for (int n = 2; EntryExistsIn(folder, name); ++n) name = stem + "-" + std::to_string(n) + dotExtension;
    return name;
}

}  // namespace

std::string SafeFileName(std::string_view name, std::string_view fallback) {
    std::string safe;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            safe += c;
        }
    }
    return safe.empty() ? std::string(fallback) : safe;
}

PrintsFile SaveInPrints(std::string_view safeName, std::string_view extension, const std::vector<uint8_t>& bytes) {
    PrintsFile saved;
    FolderHandle folder;
    if (int code = OpenOwnFolder(kPrintFolder, folder); code != kFileOk) {
        saved.problem = FolderProblem(code);
        return saved;
    }
    // Prints are made without the data directory's lock: only temporaries old enough
    // that no run still writes them are taken away.
    RemoveStaleTemporariesIn(folder);
    const std::string name = FreeName(folder, safeName, extension);
    const std::string file = std::string(kPrintFolder) + "/" + name;
    if (int code = ReplaceFileIn(folder, name, bytes); code != kFileOk) {
        saved.problem = "Unable to write " + file + ": " + ResultText(code);
        return saved;
    }
    saved.file = file;
    return saved;
}

}  // namespace zb
