// The program's screen services on top of the platform: colour codes that serve colour
// and monochrome displays from one text, the key wait, the five-slot stack of saved
// screens, the alert chirp, the delay and the clearing of the bottom line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// Extended-key scan codes.
namespace scan {
constexpr int kShiftTab = 15;
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

// Key texts for key scripts and comparisons.
std::string ExtendedKey(int scanCode);
inline const std::string kEnterKey = "\r";
inline const std::string kEscKey = "\x1b";

void ApplyColourCode(std::string_view code);  // "AABBCCDD"
int WaitKey();                                // 1 ordinary key, 2 extended key
void ScreenStack(std::string_view command);   // "PUT" saves, "GET" restores
void Chirp();
void Delay(double seconds);
void ClearBottomLine();

// Shorthands used everywhere: write a text at a place, without ending the line unless asked.
void WriteAt(int row, int column, std::string_view text, bool endLine = false);
void ShowCursorAt(int row, int column);  // visible, with the configured scan line
void HideCursor();

}  // namespace zb
