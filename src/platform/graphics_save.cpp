// Saving the graphics screen as a picture in the data directory's PRINTS folder.
#include <cstdio>

#include "platform/files.h"
#include "platform/graphics_present.h"
#include "platform/platform.h"

namespace zb {

namespace {

const char* const kPicturesFolder = "PRINTS";
constexpr PixelSize kSavedSize{640, 480};  // rows repeated: the screen's 4:3 shape

// The budget's name as a file name: trailing blanks and a budget file's ".BGT" dropped,
// anything but letters, digits, '-' and '_' replaced, so no name can reach outside the folder.
std::string FileNamePart(std::string_view budgetName) {
    while (!budgetName.empty() && (budgetName.back() == ' ' || budgetName.back() == '\0')) {
        budgetName.remove_suffix(1);
    }
    if (budgetName.size() > 4 && (budgetName.ends_with(".BGT") || budgetName.ends_with(".bgt"))) {
        budgetName.remove_suffix(4);
    }
    std::string name;
    for (char c : budgetName) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name.empty() ? "GRAPH" : name;
}

std::string Stamp() {
    const CalendarDate date = SystemDate();
    const auto minutes = static_cast<int>(SecondsSinceMidnight() / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d", date.year, date.month, date.day,
                  minutes / 60 % 24, minutes % 60);
    return text;
}

}  // namespace

std::string SaveGraphicsPng(std::string_view budgetName) {
    if (MakeDirectory(kPicturesFolder) != kFileOk) return "";
    const std::vector<uint8_t> png = EncodePng(graphicsFrame, kSavedSize);
    if (png.empty()) return "";
    const std::string stem = std::string(kPicturesFolder) + "/" + FileNamePart(budgetName) + "-" + Stamp();
    std::string path = stem + ".png";
    for (int n = 2; EntryExists(path) == kFileOk; ++n) {
        if (n > 999) return "";
        path = stem + "-" + std::to_string(n) + ".png";
    }
    return ReplaceFile(path, png) == kFileOk ? path : "";
}

}  // namespace zb
