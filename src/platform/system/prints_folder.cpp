#include "platform/system/prints_folder.h"

#include <cstdio>

#include "platform/system/files.h"
#include "platform/platform.h"

namespace zb {

std::string SafeFileName(std::string_view name, std::string_view fallback) {
    std::string safe;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            safe += c;
        }
    }
    return safe.empty() ? std::string(fallback) : safe;
}

std::string NewPrintsFile(std::string_view safeName, std::string_view extension) {
    const CalendarDate date = SystemDate();
    const long minutes = static_cast<long>(SecondsSinceMidnight() / 60);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02ld%02ld", date.year, date.month, date.day,
                  minutes / 60 % 24, minutes % 60);
    const std::string stem = std::string(kPrintFolder) + "/" + std::string(safeName) + stamp;
    const std::string dotExtension = "." + std::string(extension);
    std::string file = stem + dotExtension;
    for (int n = 2; EntryExists(file) == kFileOk; ++n) file = stem + "-" + std::to_string(n) + dotExtension;
    return file;
}

}  // namespace zb
