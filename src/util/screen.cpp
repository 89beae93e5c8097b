#include "util/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "util/config.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

ScreenServices screen;

void ApplyDisplayMode() { platform.monochrome = !ColourDisplay(); }

// Keys pressed while the program was visibly busy never answer the question that
// follows; the rest of a burst of keys (a paste, a fast typist) is all taken.
Key WaitKey() {
    DiscardKeysPressedWhileBusy();
    std::string key;
    do {
        key = NextKey();
    } while (key.empty());
    const int code = static_cast<uint8_t>(key.back());
    return {std::move(key), code};
}

void ScreenStack(Stack command) {
    constexpr int kLastSlot = (kScreenStackSlots - 1) * kPageBytes;
    if (command == Stack::Put) {
        screen.stackOffset = std::min(screen.stackOffset, kLastSlot);
        std::memcpy(screen.savedScreens.data() + screen.stackOffset, platform.page.data(), kPageBytes);
        screen.stackOffset += kPageBytes;
    } else {
        if (screen.stackOffset > 0) screen.stackOffset -= kPageBytes;
        std::memcpy(platform.page.data(), screen.savedScreens.data() + screen.stackOffset, kPageBytes);
    }
}

void Chirp() {
    if (configuration.alertChirp) {
        PlayTune("MS o2 T240 L64 F G");
        Delay(0.1);
    } else {
        Delay(0.2);
    }
}

// The wait is a sleep of the requested length, so a delay across midnight lasts as
// long as any other and an idle program uses no processor time.
void Delay(double seconds) {
    FlushScreen();
    Sleep(std::fabs(seconds));
}

void ClearBottomLine() {
    UseColours(Role::Text);
    SetCursor(25, 1);
    WriteText(std::string(79, ' '), false);
}

void WriteAt(int row, int column, std::string_view text, bool endLine) {
    SetCursor(row, column);
    WriteText(text, endLine);
}

void ShowCursorAt(int row, int column) {
    SetCursor(row, column, 1, configuration.cursorStartLine);
}

void HideCursor() { SetCursor(0, 0, 0); }

}  // namespace zb
