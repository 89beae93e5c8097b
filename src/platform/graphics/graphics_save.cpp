// Saving the graphics screen as a picture in the data directory's PRINTS folder.
#include "platform/system/files.h"
#include "platform/graphics/graphics_present.h"
#include "platform/system/prints_folder.h"

namespace zb {

namespace {

constexpr PixelSize kSavedSize{640, 480};  // rows repeated: the screen's 4:3 shape

// A budget's file name names the picture without its ".BGT".
std::string_view BudgetNamePart(std::string_view budgetName) {
    const size_t dot = budgetName.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        std::string_view extension = budgetName.substr(dot);
        if (extension == ".BGT" || extension == ".bgt") budgetName = budgetName.substr(0, dot);
    }
    return budgetName;
}

}  // namespace

std::vector<uint8_t> GraphicsPngBytes() { return EncodePng(graphicsFrame, kSavedSize); }

PrintsFile SaveGraphicsPng(std::string_view budgetName) {
    const std::vector<uint8_t> png = GraphicsPngBytes();
    if (png.empty()) return {"", "The picture could not be made"};
    return SaveInPrints(SafeFileName(BudgetNamePart(budgetName), "GRAPH"), "png", png);
}

}  // namespace zb
