// The data directory's PRINTS folder, where printed pages (PDF) and saved graphics
// screens (PNG) are written, each named by its budget, the date and the time.
#pragma once

#include <string>
#include <string_view>

namespace zb {

constexpr const char* kPrintFolder = "PRINTS";

// The letters, digits, '-' and '_' of a budget's name: safe in a file name, and valid
// UTF-8 for titles; `fallback` when it has none.
std::string SafeFileName(std::string_view name, std::string_view fallback);

// A name for a new file: PRINTS/NAME-YYYYMMDD-HHMM.EXTENSION at the date and time the
// program sees, with -2, -3, ... before the extension when that name is taken.
std::string NewPrintsFile(std::string_view safeName, std::string_view extension);

}  // namespace zb
