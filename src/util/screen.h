// The program's screen services on top of the platform: colour codes that serve colour
// and monochrome displays from one text, the key wait, the five-slot stack of saved
// screens, the alert chirp, the delay and the clearing of the bottom line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/keys.h"
#include "platform/platform.h"

namespace zb {

constexpr int kScreenStackSlots = 5;

struct ScreenServices {
    std::string lastKeyText;  // one byte, or byte 0 and a scan code
    int lastKeyCode = 0;      // the code of the key text's last byte
    std::array<uint8_t, kScreenStackSlots * kPageBytes> savedScreens{};
    int stackOffset = 0;
};

extern ScreenServices screen;

int WaitKey();                                // 1 ordinary key, 2 extended key
// The stack of saved screens: Put saves the page (over the top slot when all five are
// taken), Get restores the one saved last.
enum class Stack { Put, Get };
void ScreenStack(Stack command);
void Chirp();
void Delay(double seconds);
void ClearBottomLine();

// Shorthands used everywhere: write a text at a place, without ending the line unless asked.
void WriteAt(int row, int column, std::string_view text, bool endLine = false);
void ShowCursorAt(int row, int column);  // visible, with the configured scan line
void HideCursor();

}  // namespace zb
