// The keyboard's vocabulary. A key is a PC key text: one byte for an ordinary key, or
// byte 0 followed by the scan code for an extended key (function and cursor keys).
// Every part of the program, and the tests, name keys from here.
#pragma once

#include <string>

namespace zb {

// Codes of the ordinary keys the program gives a meaning.
namespace key {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
}  // namespace key

// Scan codes of the extended keys.
namespace scan {
constexpr int kShiftTab = 15;
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

// Key texts.
inline std::string ExtendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }
inline std::string FunctionKey(int n) { return ExtendedKey(scan::kF1 + n - 1); }  // F1 to F10
inline std::string OrdinaryKey(int code) { return std::string(1, static_cast<char>(code)); }
inline const std::string kEnterKey = OrdinaryKey(key::kEnter);
inline const std::string kEscKey = OrdinaryKey(key::kEsc);
inline const std::string kBackspaceKey = OrdinaryKey(key::kBackspace);
inline const std::string kTabKey = OrdinaryKey(key::kTab);

}  // namespace zb
