// zbudget graph: the graphic presentations of a budget saved as a picture, drawn by the
// program's own presentations. They run headless on keys of their own menus: F2 to the
// quarter asked for, F10 to hide the menu, and there the picture is taken, as F9 would
// take it.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/subcommands.h"
#include "graf/graf.h"
#include "model/model.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/graphics/graphics_present.h"
#include "platform/terminal/keys.h"
#include "platform/platform.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kCommand = "graph";

ScriptedKey Extended(int scanCode) { return {std::string(1, '\0') + static_cast<char>(scanCode), KeyArrival::AtWait, 0}; }

// Runs the presentations to the picture wanted (quarter 0: the year overview) and keeps
// the screen as it stands with the menu hidden.
bool DrawPicture(int quarter, GraphicsFrame& picture) {
    platform.script.clear();
    if (quarter > 0) {
        for (int q = 1; q <= quarter; ++q) platform.script.push_back(Extended(scan::kF2));
    }
    platform.script.push_back(Extended(scan::kF10));
    platform.script.push_back({" ", KeyArrival::AtWait, 0});  // the key that would show the menu again
    platform.script.push_back(Extended(scan::kF5));
    bool taken = false;
    platform.onKeyWait = [&] {
        if (!taken && platform.script.size() == 2) {  // waiting after F10: the menu is hidden
            picture = graphicsFrame;
            taken = true;
        }
    };
    GraphicPresentations();
    platform.onKeyWait = nullptr;
    return taken;
}

}  // namespace

int GraphCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 1) return UsageError(kCommand, "give one budget name");
    long quarter = 0;
    if (!arguments.NumberIn(Option::Quarter, 1, 4, quarter)) {
        return UsageError(kCommand, "--quarter is 1, 2, 3 or 4");
    }

    StoredBudget stored;
    if (!ReadNamedBudget(kCommand, arguments.positional[0], true, stored)) return kExitFailed;
    std::string problem;
    if (budget.itemCount == 0) return Failure(kCommand, stored.name + " has no items to draw");

    GraphicsFrame picture;
    if (!DrawPicture(static_cast<int>(quarter), picture)) return Failure(kCommand, "the graphs could not be drawn");
    graphicsFrame = picture;
    std::string path;
    if (arguments.Has(Option::Output)) {
        const std::vector<uint8_t> png = GraphicsPngBytes();
        if (png.empty()) return Failure(kCommand, "the picture could not be made");
        // A picture on standard output goes on without a word beside it.
        if (int status = WriteResult(kCommand, arguments, std::string(png.begin(), png.end())); status != kExitDone) {
            return status;
        }
        if (OutputIsStandard(arguments)) return kExitDone;
        path = arguments.Value(Option::Output);
    } else {
        const PrintsFile saved = SaveGraphicsPng(stored.fileName);
        if (saved.file.empty()) return Failure(kCommand, saved.problem);
        path = saved.file;
    }
    Report(kCommand, "Picture saved as " + path + "\n");
    return kExitDone;
}

}  // namespace zb
