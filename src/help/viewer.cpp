// The help viewer: one topic full screen (main, in, out) or in a window over the view
// that asked for it, paged by page-end lines.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "help/help.h"
#include "platform/platform.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

namespace {

struct Viewer {
    const HelpTopicLayout& layout;
    const std::vector<std::string>& lines;
    int count;   // N: lines of the topic
    int offset;  // S: lines scrolled off above the window
    int bottom;  // B: number of the last line drawn
};

bool IsPageEnd(const Viewer& v, int lineNumber) {
    return lineNumber >= 1 && lineNumber <= v.count &&
           static_cast<uint8_t>(v.lines[static_cast<size_t>(lineNumber - 1)][0]) == kPageEndCharacter;
}

void DrawFixedParts(const HelpTopicLayout& layout, int count) {
    const std::string arrows = Cp437("↓ ↑");
    if (layout.fullScreen) {
        UseColours(Role::Text);
        ClearScreen();
        UseColours(Role::Emphasis);
        WriteAt(25, 70, "Esc:EXIT");
        UseColours(Role::MenuFrame);
        DrawFrame(2, 5, 24, 76);
        WriteAt(1, layout.titleColumn, layout.title);
        if (count > layout.height) WriteAt(25, 24, "  PgDn   PgUp   " + arrows + "   End   Home  ");
    } else if (std::string_view(layout.name) == "expected" || std::string_view(layout.name) == "quarters") {
        const bool expected = std::string_view(layout.name) == "expected";
        UseColours(Role::MenuFrame);
        WriteAt(expected ? 25 : 19, expected ? 3 : 2,
                "   PgDn  PgUp   " + arrows + "   End  Home   F1:EXIT HELP   ");
    } else {  // recur, term: the legend in the item form's key area
        UseColours(Role::ActionKey);
        for (int row = 11; row <= 13; ++row) WriteAt(row, 2, std::string(27, ' '));
        WriteAt(11, 2, arrows + "  PgDn  PgUp   End  Home");
        WriteAt(13, 9, "F1:EXIT Help");
        UseColours(Role::MenuFrame);
    }
}

void DrawPage(Viewer& v) {
    const HelpTopicLayout& layout = v.layout;
    const size_t own = layout.fullScreen ? 0 : 1;  // where the line's own first character is
    for (int i = 0; i < layout.height; ++i) {
        const int k = v.offset + 1 + i;
        std::string text = (layout.fullScreen ? "" : " ") + v.lines[static_cast<size_t>(k - 1)];
        if (static_cast<uint8_t>(text[own]) == kPageEndCharacter) text[own] = ' ';
        WriteAt(layout.top + i, layout.column, text);
        v.bottom = k;
        if (k == v.count) {
            for (int j = i + 1; j < layout.height; ++j) {
                WriteAt(layout.top + j, layout.column, std::string(text.size(), ' '));
            }
            break;
        }
    }
}

// The offset that shows the last page: just after the last page-end line before the
// last line, or the last window-full when the topic has no such line.
int LastPageOffset(const Viewer& v) {
    for (int k = v.count - 1; k >= 1; --k) {
        if (IsPageEnd(v, k)) return k;
    }
    return std::max(0, v.count - v.layout.height);
}

// The offset after a paging key, or -1 when the key is not one of them.
int OffsetAfterKey(Viewer v, int code) {
    switch (code) {
        case scan::kDown:
            return v.bottom < v.count ? v.offset + 1 : v.offset;
        case scan::kUp:
            return v.offset >= 1 ? v.offset - 1 : v.offset;
        case scan::kPgDn:
            while (v.bottom != v.count) {
                ++v.bottom;
                ++v.offset;
                if (IsPageEnd(v, v.bottom)) break;
            }
            return v.bottom == v.count ? LastPageOffset(v) : v.offset;
        case scan::kPgUp:
            while (v.offset != 0) {
                --v.offset;
                if (IsPageEnd(v, v.offset)) break;
            }
            return v.offset;
        case scan::kEnd:
            return LastPageOffset(v);
        case scan::kHome:
            return 0;
        default:
            return -1;
    }
}

void ViewTopic(int topic) {
    Viewer v{kHelpTopics[static_cast<size_t>(topic)], help.lines[static_cast<size_t>(topic)],
             static_cast<int>(help.lines[static_cast<size_t>(topic)].size()), 0, 0};
    const bool paging = v.count > v.layout.height;
    HideCursor();
    DrawFixedParts(v.layout, v.count);
    DrawPage(v);
    for (;;) {
        const Key pressed = WaitKey();
        const int code = pressed.code;
        if (pressed.Ordinary() && code == key::kEsc) return;
        if (pressed.Extended() && (code == scan::kF1 || (v.layout.fullScreen && code == scan::kF5))) return;
        const int next = paging && pressed.Extended() ? OffsetAfterKey(v, code) : -1;
        if (next < 0) {
            Chirp();
        } else if (next != v.offset) {
            v.offset = next;
            DrawPage(v);
        }
    }
}

}  // namespace

void ShowHelp(std::string_view topicName) {
    if (!help.helpReady && !help.helpUnavailable) {
        ClearBottomLine();
        UseColours(Role::Prompt);
        WriteAt(25, 1, "Loading Help " + Cp437("∙∙∙∙∙∙∙∙"));
        PrepareHelp();
        if (help.helpReady) {
            ClearBottomLine();
        } else {
            help.helpUnavailable = true;
        }
    }
    const int topic = help.helpReady ? HelpTopicIndex(topicName) : -1;
    if (topic >= 0 && !help.lines[static_cast<size_t>(topic)].empty()) {
        ViewTopic(topic);
    } else {
        // No help file, or this topic is missing from it or damaged.
        ClearBottomLine();
        Chirp();
        UseColours(Role::Message);
        WriteAt(25, 10, "Help facility is not available.  Press any key to continue.");
        WaitKey();
        ClearBottomLine();
    }
    ScreenStack(Stack::Get);
}

}  // namespace zb
