// The data directory's PRINTS folder, where printed pages (PDF) and saved graphics
// screens (PNG) are written, each named by its budget, the date and the time. PRINTS
// must be a folder of the data directory itself: it is made when missing and written
// through a handle opened without following links, so a link planted in its place
// can never send a print out of the data directory; such a print is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

constexpr const char* kPrintFolder = "PRINTS";

// The letters, digits, '-' and '_' of a budget's name: safe in a file name, and valid
// UTF-8 for titles; `fallback` when it has none.
std::string SafeFileName(std::string_view name, std::string_view fallback);

// A new file written into PRINTS/: its path (PRINTS/NAME-YYYYMMDD-HHMM.EXTENSION at
// the date and time the program sees, with -2, -3, ... before the extension when that
// name is taken), or empty with the reason in `problem`, naming PRINTS or the file.
struct PrintsFile {
    std::string file;
    std::string problem;
};
PrintsFile SaveInPrints(std::string_view safeName, std::string_view extension, const std::vector<uint8_t>& bytes);

}  // namespace zb
