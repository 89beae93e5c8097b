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

// A key pressed, as the key wait returns it.
struct Key {
    std::string text;  // one byte, or byte 0 and a scan code
    int code = 0;      // the code of the text's last byte
    bool Ordinary() const { return text.size() == 1; }
    bool Extended() const { return text.size() == 2; }
    bool IsOrdinary(int c) const { return Ordinary() && code == c; }  // key:: codes
    bool IsScan(int c) const { return Extended() && code == c; }      // scan:: codes
};

struct ScreenServices {
    std::array<uint8_t, kScreenStackSlots * kPageBytes> savedScreens{};
    int stackOffset = 0;
};

extern ScreenServices screen;

Key WaitKey();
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
