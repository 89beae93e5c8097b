// A help file of any bytes: prepared, then every topic it yields paged with every key
// of the viewer. Every topic line is exactly as wide as its topic, every window row
// the viewer draws is one of those lines (or blank), and leaving gives the screen back.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "help/help.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "util/screen.h"

using namespace zb;
using zb::fuzz::Require;

namespace {

std::string RawText(int row, int column, size_t length) {
    std::string text;
    for (size_t c = 0; c < length && column + static_cast<int>(c) <= kScreenColumns; ++c) {
        text += static_cast<char>(ScreenCharAt(row, column + static_cast<int>(c), CellPart::Character));
    }
    return text;
}

// The rows a topic's window may show: each line as the viewer writes it, or blanks.
std::set<std::string> ShownForms(const HelpTopicLayout& layout, const std::vector<std::string>& lines) {
    std::set<std::string> forms;
    const size_t own = layout.fullScreen ? 0 : 1;
    for (const std::string& line : lines) {
        std::string text = std::string(own, ' ') + line;
        if (static_cast<uint8_t>(text[own]) == kPageEndCharacter) text[own] = ' ';
        forms.insert(text);
    }
    forms.insert(std::string(static_cast<size_t>(layout.width) + own, ' '));
    return forms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    test::Headless h;
    h.WriteBytes("VELHELP.TXT", std::vector<uint8_t>(data, data + size));
    h.Run([] { PrepareHelp(); });
    if (!help.helpReady) return 0;

    using namespace zb::test;
    const std::vector<std::string> viewerKeys = {kPgDn, kDown, kEnd, kUp, kPgUp, kHome, kPgDn, kPgDn,
                                                 kLeft, "x", kEnd, kPgUp, kDown, kDown};
    for (int t = 0; t < kHelpTopicCount; ++t) {
        const HelpTopicLayout& layout = kHelpTopics[static_cast<size_t>(t)];
        const std::vector<std::string>& lines = help.lines[static_cast<size_t>(t)];
        for (const std::string& line : lines) {
            Require(line.size() == static_cast<size_t>(layout.width), "a help line is not as wide as its topic");
        }
        if (lines.empty()) continue;

        const std::set<std::string> forms = ShownForms(layout, lines);
        const size_t shownWidth = *forms.begin() == "" ? 0 : forms.begin()->size();
        platform.onKeyWait = [&] {
            for (int row = layout.top; row < layout.top + layout.height; ++row) {
                Require(forms.count(RawText(row, layout.column, shownWidth)) == 1,
                        "the viewer drew a row that is no line of its topic");
            }
        };
        const std::string before = h.Page();
        platform.script.clear();
        h.Keys(viewerKeys);
        h.Keys({kEsc});
        Require(h.Run([&] {
                    ScreenStack(Stack::Put);
                    ShowHelp(layout.name);
                }) == RunEnd::Returned,
                "the viewer did not end on Esc");
        platform.onKeyWait = nullptr;
        Require(h.Page() == before, "leaving the help did not give the screen back");
    }
    return 0;
}
